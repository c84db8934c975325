/*
 * Drives the soak test's side of the exchange with the host and checks every line the host writes.
 * Exchange stamps a message with an id, records it in `waiting_` and in a bounded history, sends
 * it, then calls ReadLine until its own answer comes back, a modal event leaves it pending, or the
 * time-out passes. ReadLine parses each line and matches an answer to its waiting entry by the
 * id's JSON text, then vets its fields with FaultOf, so any malformed or unexpected line ends the
 * run with a SoakFailure. The modal flag is shared by Exchange, ReadLine and TakeModalOpened, and
 * `waiting_` outlives each call, so an answer that arrives only after a modal window closes is
 * still matched.
 */
#include "tests/e2e/soak_client.h"

#include "platform/text/error.h"

namespace qm::testing {

using nlohmann::json;

namespace {

// The history keeps the last 50 lines sent, each cut to at most 400 bytes plus a length note.
constexpr size_t kRecentKept = 50;
constexpr size_t kRecentLineMax = 400;

// A longer line keeps its first 400 bytes and states its full size, e.g. a 9000-byte line becomes
// 400 bytes followed by "... (9000 bytes)".
std::string Shortened(std::string text) {
    if (text.size() > kRecentLineMax)
        text = text.substr(0, kRecentLineMax) + "... (" + std::to_string(text.size()) + " bytes)";
    return text;
}

bool IsText(const json& j, const char* key) { return j.contains(key) && j[key].is_string(); }
bool IsInteger(const json& j, const char* key) {
    return j.contains(key) && j[key].is_number_integer();
}
bool IsArray(const json& j, const char* key) { return j.contains(key) && j[key].is_array(); }

// What is wrong with an answer of the operation; empty when nothing is.
std::string FaultOf(const json& answer, const std::string& op) {
    // A refusal passes only with a non-empty "error" text, and then none of its operation's fields
    // are checked.
    if (!answer.contains("ok") || !answer["ok"].is_boolean()) return "no \"ok\"";
    if (!answer["ok"].get<bool>())
        return IsText(answer, "error") && !answer["error"].get<std::string>().empty()
                   ? ""
                   : "a refusal without its reason";
    if (op == "execute" && !(IsInteger(answer, "result") && IsText(answer, "text")))
        return "no \"result\" or \"text\"";
    if (op == "windows") {
        // The answer either carries one "window" object or a "windows" array in which every
        // element has an integer handle and a text class.
        if (answer.contains("window")) return answer["window"].is_object() ? "" : "no window";
        if (!IsArray(answer, "windows")) return "no \"windows\"";
        for (const json& w : answer["windows"])
            if (!w.is_object() || !IsInteger(w, "handle") || !IsText(w, "class"))
                return "a window without handle or class";
    }
    if (op == "menu" && !IsArray(answer, "items")) return "no \"items\"";
    if (op == "log" && !(IsInteger(answer, "count") && IsArray(answer, "entries")))
        return "no \"count\" or \"entries\"";
    if (op == "query" && !(IsArray(answer, "columns") && IsArray(answer, "rows")))
        return "no \"columns\" or \"rows\"";
    if (op == "answer" && !IsInteger(answer, "result")) return "no \"result\"";
    if ((op == "focus" || op == "leave") &&
        !(answer.contains("moved") && answer["moved"].is_boolean()))
        return "no \"moved\"";
    return "";
}

}  // namespace

SoakClient::SoakClient(HostProcess& host, std::chrono::milliseconds answer_limit)
    : host_(host), answer_limit_(answer_limit) {}

// Cycles the id through each JSON shape so the echo is exercised with all of them: remainders 5, 6
// and 7 of 8 give the text "m13", an object holding an array with null and a fraction, and a
// one-element array; the other five give the bare number, e.g. 9 stays 9.
json SoakClient::IdFor(size_t number) const {
    // The host echoes any JSON value as the id.
    switch (number % 8) {
        case 5:
            return "m" + std::to_string(number);
        case 6:
            return {{"n", number}, {"tag", json::array({"soak", nullptr, 1.5})}};
        case 7:
            return json::array({number});
        default:
            return number;
    }
}

json SoakClient::Exchange(json message) {
    // Numbers start at 1, because ReadLine reserves 0 for events.
    const size_t number = ++sent_;
    const json id = IdFor(number);
    message["id"] = id;
    const std::string line = message.dump();
    recent_.push_back(Shortened(line));
    if (recent_.size() > kRecentKept) recent_.pop_front();
    // Registered before the line is sent, under the same dumped text ReadLine looks up, so an
    // answer read during a later Exchange still finds its entry.
    waiting_[id.dump()] = Waiting{message.value("op", ""), number};
    try {
        host_.SendLine(line);
    } catch (const Error& e) {
        throw SoakFailure(std::string("sending message ") + std::to_string(number) + ": " +
                          e.what());
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + answer_limit_;
    Count& count = tally_[message.value("op", "")];
    ++count.sent;
    // The flag is cleared to watch for a modal window opened while this message waits; a modal
    // event seen earlier and not yet taken is restored when the answer arrives.
    bool modal_before = modal_opened_;
    modal_opened_ = false;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A deadline already past is clamped to 0, so the last read only polls.
        std::optional<size_t> read = ReadLine(std::max(left, std::chrono::milliseconds(0)));
        if (ended_)
            throw SoakFailure("the host ended its output while message " + std::to_string(number) +
                              " waited: " + Shortened(line));
        if (!read)
            throw SoakFailure("message " + std::to_string(number) + " got no answer within " +
                              std::to_string(answer_limit_.count()) + " ms: " + Shortened(line));
        if (*read == number || *read == 0) {
            count.time += std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
        }
        // A refused answer is counted when its "ok" is false.
        if (*read == number) {
            if (!last_answer_.value("ok", false)) ++count.refused;
            modal_opened_ = modal_opened_ || modal_before;
            return last_answer_;
        }
        // Only an event line can end the wait without an answer, and only once a modal event has
        // been seen; the message stays in `waiting_` to be matched later, while answers to other
        // messages just continue the loop.
        if (*read == 0 && modal_opened_) {
            // A modal window opened: the message is answered when it closes.
            return nullptr;
        }
    }
}

std::optional<size_t> SoakClient::ReadLine(std::chrono::milliseconds limit) {
    std::optional<std::string> line;
    try {
        // A thrown Error is taken as the host closing its output and sets `ended_` for good; a
        // plain time-out returns nothing with `ended_` unchanged, which is how Exchange tells the
        // two apart.
        line = host_.ReceiveLine(static_cast<int>(limit.count()));
    } catch (const Error&) {
        ended_ = true;  // the host closed its output
        return std::nullopt;
    }
    if (!line) return std::nullopt;
    json j;
    try {
        j = json::parse(*line);
    } catch (const json::exception&) {
        throw SoakFailure("the host wrote a line that is no JSON: " + Shortened(*line));
    }
    if (!j.is_object()) throw SoakFailure("the host wrote no object: " + Shortened(*line));
    // Every event returns 0; only "modal" is checked further, needing a window object with an
    // integer handle.
    if (j.contains("event")) {
        if (!j["event"].is_string()) throw SoakFailure("an event without its name: " + *line);
        if (j["event"] == "modal") {
            if (!j.contains("window") || !j["window"].is_object() ||
                !IsInteger(j["window"], "handle"))
                throw SoakFailure("a modal event without its window: " + Shortened(*line));
            modal_opened_ = true;
        }
        return 0;
    }
    if (!j.contains("id"))
        throw SoakFailure("an answer without the message's id: " + Shortened(*line));
    // The entry is erased once matched, so a second answer with the same id fails as answering no
    // waiting message.
    auto it = waiting_.find(j["id"].dump());
    if (it == waiting_.end())
        throw SoakFailure("an answer to no message waiting for one: " + Shortened(*line));
    const Waiting waiting = it->second;
    waiting_.erase(it);
    if (std::string fault = FaultOf(j, waiting.op); !fault.empty())
        throw SoakFailure("the answer to message " + std::to_string(waiting.number) + " (" +
                          waiting.op + ") has " + fault + ": " + Shortened(*line));
    // Kept for Exchange, which returns it when the number read is its own.
    last_answer_ = std::move(j);
    return waiting.number;
}

bool SoakClient::TakeModalOpened() {
    bool opened = modal_opened_;
    modal_opened_ = false;
    return opened;
}

void SoakClient::CheckNoneWaiting(const std::string& why) const {
    if (waiting_.empty()) return;
    std::string numbers;
    for (const auto& [id, w] : waiting_)
        numbers += " " + std::to_string(w.number) + " (" + w.op + ")";
    throw SoakFailure(why + ", yet messages wait for their answers:" + numbers);
}

// Each read gets only the time left before the single deadline, and the loop stops as soon as the
// output has ended; answers still read in this loop clear their entries before the final check.
void SoakClient::ReadToEnd(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw SoakFailure("the host did not end its output after quit");
        ReadLine(left);
        if (ended_) break;
    }
    CheckNoneWaiting("the host ended its output");
}

std::string SoakClient::Tally() const {
    std::string text;
    for (const auto& [op, c] : tally_)
        text += "  " + op + ": " + std::to_string(c.sent) + " sent, " + std::to_string(c.refused) +
                " refused, " + std::to_string(c.time.count()) + " ms\n";
    return text;
}

std::string SoakClient::RecentMessages() const {
    std::string text;
    for (const std::string& line : recent_) text += "  " + line + "\n";
    return text;
}

}  // namespace qm::testing
