#pragma once
// One `qmhost --automation` process of a desk session: its standard input takes message lines,
// a reader thread hands each line it writes to the session and, when its output closes, the
// way it ended.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::web {

struct ChildCommand {
    std::string program;
    std::vector<std::string> args;
    std::string error_file;  // the child's standard error is appended here; empty: /dev/null
};

class HostChild {
public:
    using LineHandler = std::function<void(std::string line)>;
    // The exit status (128 + the signal when a signal ended it).
    using ExitHandler = std::function<void(int status)>;

    // Starts the program; raises std::runtime_error when it cannot be started. The handlers
    // run on the reader thread.
    HostChild(const ChildCommand& command, LineHandler on_line, ExitHandler on_exit);
    // Stops the child (Stop with its default grace).
    ~HostChild();
    HostChild(const HostChild&) = delete;
    HostChild& operator=(const HostChild&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() const { return !exited_; }

    // Writes one line (a newline is added); false when the child no longer reads.
    bool Send(const std::string& line);

    // Ends the child as a person closing the host would: its input closes, so open modal
    // windows end with Cancel and the host runs its close query and shuts down. A child still
    // running after `grace` gets SIGTERM, and SIGKILL two seconds later. Returns when the
    // child has ended and its reader has finished; calling it again does nothing.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(15));

private:
    void ReadOutput(int fd, LineHandler on_line, ExitHandler on_exit);
    bool WaitExited(std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int in_ = -1;
    std::mutex in_mutex_;
    std::atomic<bool> exited_{false};
    std::mutex exit_mutex_;
    std::condition_variable_any exit_cv_;
    std::thread reader_;
    std::once_flag stopped_;
};

}  // namespace qm::web
