/*
 * Answers automation messages and reads them from a file descriptor. ParseMessage turns a line
 * into JSON under a depth bound, Handle checks "op" and runs it through Dispatch, and LineChannel
 * splits the descriptor's bytes into lines. Each line is turned into a message by translate, and
 * each answer is passed to write. The quit flag reaches every operation through the context
 * Dispatch builds.
 */
#include "host/automation/automation.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "host/automation/operations.h"
#include "host/automation/window_json.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/user_input.h"

namespace qm::host {

using nlohmann::json;

AutomationProtocol::AutomationProtocol(HostSession& session) : session_(session) {}

json ParseMessage(const std::string& line) {
    try {
        // The callback sees each value's nesting depth, and raising here stops the parse before a
        // deeper value is built. That Error is not a json::exception, so it passes the catch below
        // with its own text; any other parse failure becomes "not JSON".
        return json::parse(line, [](int depth, json::parse_event_t, json&) {
            if (depth > kMessageMaxDepth)
                throw Error("nested deeper than " + std::to_string(kMessageMaxDepth) + " levels");
            return true;
        });
    } catch (const json::exception&) {
        throw Error("not JSON");
    }
}

json AutomationProtocol::HandleLine(const std::string& line) {
    json message;
    try {
        message = ParseMessage(line);
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", std::string("malformed message: ") + e.what()}};
    }
    return Handle(message);
}

json AutomationProtocol::Handle(const json& message) {
    json answer;
    try {
        if (!message.is_object()) throw Error("malformed message: not a JSON object");
        auto op = message.find("op");
        if (op == message.end() || !op->is_string())
            throw Error("malformed message: \"op\" must be a text");
        answer = Dispatch(op->get<std::string>(), message);
        // This is set after the handler, so it overrides any "ok" the handler set. A null answer
        // becomes an object, and a non-object answer makes this raise, which the catch turns into
        // an error answer.
        answer["ok"] = true;
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    } catch (...) {
        answer = {{"ok", false}, {"error", "unknown failure"}};
    }
    // The id is echoed for failed messages too, so every answer can be matched; only an object can
    // carry one.
    if (message.is_object() && message.contains("id")) answer["id"] = message["id"];
    return answer;
}

void AutomationProtocol::ModalShown(const ui::Form& form) {
    if (OnEvent) OnEvent({{"event", "modal"}, {"window", WindowHeader(form)}});
}

json AutomationProtocol::Dispatch(const std::string& op, const json& message) {
    OperationHandler handle = FindOperation(op);
    if (!handle) throw Error("unknown op \"" + op + "\"");
    // A fresh UserInput is made for each message; the context gives the operation references to
    // the session and to quit_.
    ui::UserInput input(ui::App());
    OperationContext context{session_, input, quit_};
    return handle(context, message);
}

// ---- LineChannel

LineChannel::LineChannel(AutomationProtocol& protocol, int input_fd, Translate translate,
                         Write write)
    : protocol_(protocol),
      fd_(input_fd),
      translate_(std::move(translate)),
      write_(std::move(write)) {}

bool LineChannel::TakeLine(std::string& line) {
    size_t end = buffer_.find('\n');
    if (end == std::string::npos) return false;
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    // CRLF and LF clients get the same text: "a\r\nb" yields "a" and leaves "b" buffered.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void LineChannel::HandleLine(const std::string& line) {
    std::optional<json> message;
    try {
        message = translate_(line);
    } catch (const std::exception& e) {
        write_({{"ok", false}, {"error", std::string("malformed message: ") + e.what()}});
        return;
    }
    // An empty optional means translate dealt with the line itself, so no answer is written.
    if (message) write_(protocol_.Handle(*message));
}

EventSource::Wait LineChannel::HandleNext(int timeout_ms) {
    std::string line;
    // Buffered lines are answered first, one per call, so a chunk holding several lines needs no
    // further poll.
    if (TakeLine(line)) {
        HandleLine(line);
        return Wait::Handled;
    }
    if (!closed_) {
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, timeout_ms);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return Wait::TimedOut;
        char chunk[4096];
        ssize_t n = ready < 0 ? -1 : read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) return Wait::TimedOut;
        if (n > 0) {
            buffer_.append(chunk, static_cast<size_t>(n));
            // Part of a line without its break waits in buffer_ for the next read.
            if (!TakeLine(line)) return Wait::TimedOut;
            HandleLine(line);
            return Wait::Handled;
        }
        // End of input (read gives 0) or a failed poll or read closes the channel, and later calls
        // skip the descriptor.
        closed_ = true;
    }
    // A last line without its line break still counts.
    if (!buffer_.empty()) {
        line.swap(buffer_);
        buffer_.clear();
        HandleLine(line);
        return Wait::Handled;
    }
    return Wait::Closed;
}

// An indent of -1 writes a single line, and replace substitutes invalid UTF-8 instead of raising.
std::string AnswerLine(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace qm::host
