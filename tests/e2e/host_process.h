#pragma once
// A qmhost process in automation mode, talked to through its standard input and output.

#include <sys/types.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qm::testing {

class HostProcess {
public:
    // Starts the program with the arguments; raises Error when it cannot be started. With
    // `error_file`, the host's standard error goes to that file (a sanitizer's report can then
    // be read); otherwise it shares the test's.
    HostProcess(const std::string& program, const std::vector<std::string>& args,
                const std::string& error_file = "");
    // Closes its input and waits for it to end (killing it after the time Wait allows).
    ~HostProcess();

    // Writes one message line; raises Error when the host no longer reads its input.
    void Send(const nlohmann::json& message);
    // Writes a line as it stands (malformed messages).
    void SendLine(const std::string& line);
    // The next line the host writes, parsed; raises Error when the host closed its output or
    // wrote nothing for two minutes.
    nlohmann::json Receive();
    // The next line the host writes, as it stands; empty when it wrote none within
    // `timeout_ms`; raises Error when the host closed its output.
    std::optional<std::string> ReceiveLine(int timeout_ms);
    // Sends the message and reads lines until the answer with the same id; the event lines met
    // on the way are kept in `events`.
    nlohmann::json Call(nlohmann::json message, std::vector<nlohmann::json>* events = nullptr);
    // Closes the host's input and answers its exit status (128 + the signal when a signal
    // ended it). A host still running after `limit` is killed.
    int Wait(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    pid_t pid_ = -1;
    int in_ = -1;   // the host's standard input
    int out_ = -1;  // the host's standard output
    std::string buffer_;
    int next_id_ = 1;
    int status_ = -1;
};

// The node of a window description (the answer of "windows") with the component name, searched
// depth first; null when there is none.
const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name);

}  // namespace qm::testing
