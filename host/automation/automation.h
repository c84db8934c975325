#pragma once
// The automation protocol: a client (the web front end, an end-to-end test, a person at the
// console) sends one JSON message per line and receives one JSON answer per line. Messages
// execute the module's commands, describe the open windows as data, act as a person would
// (type, leave, press keys, click, focus rows and tabs, pick a row in a lookup window, answer
// a message box, close a window), read the host log and run read-only queries on the database.
// Each message is answered by its entry in the table of operations (operations.h);
// doc/automation.md lists the same table.
//
// A window shown modally keeps the answer of the message that opened it pending; meanwhile
// further messages are read and answered (the interactive platform pumps them), and an event
// line {"event":"modal",...} tells the client that a modal window is waiting.

#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "host/automation/interactive_platform.h"
#include "host/services/host_session.h"

namespace qm::host {

class AutomationProtocol {
public:
    explicit AutomationProtocol(HostSession& session);

    // Answers one message: {"ok":true, ...} or {"ok":false,"error":...}; the message's "id" is
    // echoed. Never raises.
    nlohmann::json Handle(const nlohmann::json& message);
    // Parses and answers one line; a line that is not a JSON object gets an error answer.
    nlohmann::json HandleLine(const std::string& line);

    // Set by the "quit" message; the host then ends its loops and shuts down.
    bool QuitRequested() const { return quit_; }

    // Receives event lines (a modal window waiting for an answer).
    std::function<void(const nlohmann::json&)> OnEvent;
    // Tells OnEvent about a window that starts its modal loop.
    void ModalShown(const ui::Form& form);

private:
    nlohmann::json Dispatch(const std::string& op, const nlohmann::json& message);

    HostSession& session_;
    bool quit_ = false;
};

// Reads message lines from a file descriptor and writes the answers and events as lines:
// the event source of the host's loops in automation mode.
class LineChannel : public EventSource {
public:
    // `translate` turns an input line into a message (nothing: the line was handled, as the
    // console's "help"); `write` prints an answer or event. Every message gets an answer, a
    // JSON null included.
    using Translate = std::function<std::optional<nlohmann::json>(const std::string& line)>;
    using Write = std::function<void(const nlohmann::json& answer)>;

    LineChannel(AutomationProtocol& protocol, int input_fd, Translate translate, Write write);

    Wait HandleNext(int timeout_ms) override;

private:
    bool TakeLine(std::string& line);
    void HandleLine(const std::string& line);

    AutomationProtocol& protocol_;
    int fd_;
    Translate translate_;
    Write write_;
    std::string buffer_;
    bool closed_ = false;
};

// The deepest nesting of arrays and objects a message may have: enough for any message, and a
// bound for everything that walks a message (echoing the id, writing the answer).
inline constexpr int kMessageMaxDepth = 64;

// A message line as JSON; raises (a text saying why) for text that is not JSON or nests deeper
// than kMessageMaxDepth.
nlohmann::json ParseMessage(const std::string& line);

// One answer or event as a JSON line (UTF-8 kept as it is, invalid bytes replaced).
std::string AnswerLine(const nlohmann::json& answer);

}  // namespace qm::host
