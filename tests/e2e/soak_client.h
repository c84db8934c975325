#pragma once
// The soak test's side of the automation protocol, checking everything the host writes: each
// line is a JSON object, either an event or an answer to a message still waiting for one; an
// answer echoes its message's id (a number, text, object or array: any JSON value) and carries
// "ok" with the fields of its operation; a message is answered, or waits behind a modal window
// that an event announced, within the time-out; and once no modal window is open, nothing waits.

#include <chrono>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/e2e/host_process.h"

namespace qm::testing {

// A fault of the host that the soak found.
class SoakFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoakClient {
public:
    SoakClient(HostProcess& host, std::chrono::milliseconds answer_limit);

    // Sends the message under an id of its own; answers its answer, or null when the message
    // waits behind a modal window it opened. Raises SoakFailure.
    nlohmann::json Exchange(nlohmann::json message);
    // Whether an event told of a modal window since the last call.
    bool TakeModalOpened();
    // Raises SoakFailure when a message sent before is still unanswered; `why` says why none
    // may be.
    void CheckNoneWaiting(const std::string& why) const;
    // Reads the host's output until it ends (after quit); the messages still waiting must all
    // be answered by then. Raises SoakFailure.
    void ReadToEnd(std::chrono::milliseconds limit);

    size_t Sent() const { return sent_; }
    // Per operation: messages sent, refused, and the time their answers took, one line each.
    std::string Tally() const;
    // The last messages sent, oldest first, one line each.
    std::string RecentMessages() const;

private:
    struct Waiting {
        std::string op;
        size_t number;
    };
    struct Count {
        size_t sent = 0;
        size_t refused = 0;
        std::chrono::milliseconds time{0};
    };
    // Reads and checks one line; answers the number of the message it answers (0: an event),
    // or nothing when the host wrote no line within the limit or ended its output.
    std::optional<size_t> ReadLine(std::chrono::milliseconds limit);
    nlohmann::json IdFor(size_t number) const;

    HostProcess& host_;
    std::chrono::milliseconds answer_limit_;
    size_t sent_ = 0;
    std::map<std::string, Waiting> waiting_;  // by the id's JSON text
    std::deque<std::string> recent_;
    bool modal_opened_ = false;
    bool ended_ = false;
    nlohmann::json last_answer_;
    std::map<std::string, Count> tally_;
};

}  // namespace qm::testing
