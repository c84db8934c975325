/*
 * Runs a program as a child process joined by a pipe to its standard input and one from its
 * standard output, with standard error sent to a file when one is named. SendLine writes whole
 * lines, and ReceiveLine gathers output in buffer_ until a newline or a deadline. Receive parses
 * one line as JSON within a fixed limit, and Call numbers a message and reads past other lines
 * until the reply with that number. Wait closes the input, waits for the exit, kills the child
 * after its limit and keeps the status, so later calls and the destructor return it without
 * waiting again.
 */
#include "tests/e2e/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/text/error.h"

namespace qm::testing {
namespace {

// Far beyond any answer of a working host, even under the sanitizers on a busy machine.
constexpr int kAnswerLimitMs = 120000;

}  // namespace

HostProcess::HostProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& error_file) {
    // A host that died must fail the test through an error, not end it by a signal on write.
    signal(SIGPIPE, SIG_IGN);
    // Index 0 of each pair is the read end and index 1 the write end.
    int to_host[2], from_host[2];
    // Close-on-exec: a second host started by the same test must not hold this one's pipes.
    if (pipe2(to_host, O_CLOEXEC) != 0 || pipe2(from_host, O_CLOEXEC) != 0)
        throw Error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw Error("fork failed");
    if (pid_ == 0) {
        // Copies made by dup2 do not carry close-on-exec, so the pipes survive as stdin and stdout
        // while the originals close at exec.
        dup2(to_host[0], STDIN_FILENO);
        dup2(from_host[1], STDOUT_FILENO);
        if (!error_file.empty()) {
            int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            // Exit code 126 for an unusable error file and 127 for a failed execv reach the test
            // through Wait.
            if (err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent keeps only its own ends; holding the child's write end would keep out_ from ever
    // seeing end of file.
    close(to_host[0]);
    close(from_host[1]);
    in_ = to_host[1];
    out_ = from_host[0];
}

HostProcess::~HostProcess() {
    // Reaps the host unless Wait already did; Wait also closes in_.
    if (status_ < 0 && pid_ > 0) Wait();
    if (out_ >= 0) close(out_);
}

void HostProcess::SendLine(const std::string& line) {
    if (in_ < 0) throw Error("the host's input is closed");
    std::string text = line + "\n";
    size_t done = 0;
    // write may take only part of the text, so the loop resumes where it stopped; with SIGPIPE
    // ignored, a closed pipe shows up as an error here.
    while (done < text.size()) {
        ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("the host does not read its input any more");
        done += static_cast<size_t>(n);
    }
}

void HostProcess::Send(const nlohmann::json& message) { SendLine(message.dump()); }

std::optional<std::string> HostProcess::ReceiveLine(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
        // One read can bring several lines; the first is returned and the rest wait in buffer_ for
        // the next call.
        size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        // The time left is measured against one deadline, so many small reads cannot stretch the
        // wait past timeout_ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{out_, POLLIN, 0};
        int ready = poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("the host closed its output");
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json HostProcess::Receive() {
    // A host that stopped answering fails the test instead of hanging the whole run.
    std::optional<std::string> line = ReceiveLine(kAnswerLimitMs);
    if (!line) throw Error("the host gave no answer (a message waiting for a modal window?)");
    return nlohmann::json::parse(*line);
}

nlohmann::json HostProcess::Call(nlohmann::json message, std::vector<nlohmann::json>* events) {
    int id = next_id_++;
    // Ids are numbers from next_id_, so string ids given to Send never match. Lines with other ids
    // or none are treated as events and kept only when events is given.
    message["id"] = id;
    Send(message);
    while (true) {
        nlohmann::json line = Receive();
        if (line.contains("id") && line["id"] == id) return line;
        if (events) events->push_back(line);
    }
}

int HostProcess::Wait(std::chrono::milliseconds limit) {
    if (status_ >= 0) return status_;
    // Closing the input first lets a host that reads until end of input stop on its own.
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) throw Error("waitpid failed");
        if (std::chrono::steady_clock::now() > deadline) {
            // A hung host must not hang the suite; its status tells the test it was killed.
            kill(pid_, SIGKILL);
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Exit 0 stays 0, while a host killed by SIGKILL gives 128 + 9 = 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    // Searches depth-first through children: the first node in that order with the name wins, and
    // null comes back when none has it.
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() && node.contains("children"))
        for (const nlohmann::json& child : node["children"])
            if (const nlohmann::json* found = FindNamed(child, name)) return found;
    return nullptr;
}

}  // namespace qm::testing
