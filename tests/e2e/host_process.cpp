#include "tests/e2e/host_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/text/error.h"

namespace qm::testing {
namespace {

// Far beyond any answer of a working host, even under the sanitizers on a busy machine.
constexpr int kAnswerLimitMs = 120000;

}  // namespace

HostProcess::HostProcess(const std::string& program, const std::vector<std::string>& args) {
    int to_host[2], from_host[2];
    if (pipe(to_host) != 0 || pipe(from_host) != 0) throw Error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw Error("fork failed");
    if (pid_ == 0) {
        dup2(to_host[0], STDIN_FILENO);
        dup2(from_host[1], STDOUT_FILENO);
        close(to_host[0]);
        close(to_host[1]);
        close(from_host[0]);
        close(from_host[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(to_host[0]);
    close(from_host[1]);
    in_ = to_host[1];
    out_ = from_host[0];
}

HostProcess::~HostProcess() {
    if (status_ < 0 && pid_ > 0) Wait();
    if (out_ >= 0) close(out_);
}

void HostProcess::SendLine(const std::string& line) {
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("the host does not read its input any more");
        done += static_cast<size_t>(n);
    }
}

void HostProcess::Send(const nlohmann::json& message) { SendLine(message.dump()); }

nlohmann::json HostProcess::Receive() {
    while (true) {
        size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return nlohmann::json::parse(line);
        }
        // A host that stopped answering fails the test instead of hanging the whole run.
        pollfd fd{out_, POLLIN, 0};
        int ready = poll(&fd, 1, kAnswerLimitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0)
            throw Error("the host gave no answer (a message waiting for a modal window?)");
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error("the host closed its output");
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json HostProcess::Call(nlohmann::json message, std::vector<nlohmann::json>* events) {
    int id = next_id_++;
    message["id"] = id;
    Send(message);
    while (true) {
        nlohmann::json line = Receive();
        if (line.contains("id") && line["id"] == id) return line;
        if (events) events->push_back(line);
    }
}

int HostProcess::Wait() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() && node.contains("children"))
        for (const nlohmann::json& child : node["children"])
            if (const nlohmann::json* found = FindNamed(child, name)) return found;
    return nullptr;
}

}  // namespace qm::testing
