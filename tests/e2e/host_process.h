#pragma once
// A qmhost process in automation mode, talked to through its standard input and output.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qm::testing {

class HostProcess {
public:
    // Starts the program with the arguments; raises Error when it cannot be started.
    HostProcess(const std::string& program, const std::vector<std::string>& args);
    // Closes its input and waits for it to end.
    ~HostProcess();

    // Writes one message line.
    void Send(const nlohmann::json& message);
    // Writes a line as it stands (malformed messages).
    void SendLine(const std::string& line);
    // The next line the host writes, parsed; raises Error when the host closed its output or
    // wrote nothing for two minutes.
    nlohmann::json Receive();
    // Sends the message and reads lines until the answer with the same id; the event lines met
    // on the way are kept in `events`.
    nlohmann::json Call(nlohmann::json message, std::vector<nlohmann::json>* events = nullptr);
    // Closes the host's input and answers its exit status.
    int Wait();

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
