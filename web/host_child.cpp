/*
 * Starts a child program with pipes for its standard input and output, writes lines to it under a
 * mutex, and reads its output on a thread of its own. That reader splits the output into lines,
 * reaps the child and reports how it ended. Stop closes the input first, sends signals only to a
 * child that outlives the grace, and joins the reader; the destructor calls Stop, so the reader
 * never outlives the object.
 */
#include "web/host_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace qm::web {

namespace {

// A child ended by a signal maps above 128, so SIGTERM (15) gives 143; any other raw status gives
// -1.
int ExitStatus(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

// Pipes are opened close-on-exec, so that no other child inherits a session's ends: a child
// holding another's input open would keep that host from ever seeing its input close.
void OpenPipe(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
}

}  // namespace

HostChild::HostChild(const ChildCommand& command, LineHandler on_line, ExitHandler on_exit) {
    int in[2], out[2];
    OpenPipe(in);
    try {
        OpenPipe(out);
    } catch (...) {
        ::close(in[0]);
        ::close(in[1]);
        throw;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto descriptors 0 and 1 clears close-on-exec on the copies, so only these two ends
    // reach the program while the originals close at exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string error_file = command.error_file.empty() ? "/dev/null" : command.error_file;
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // The gateway ignores SIGPIPE; the host sets its own dispositions, but starts from the
    // defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& a : command.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, command.program.c_str(), &actions, &attributes, argv.data(),
                           environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    // The parent's copies of the child's ends are already closed above in either case; had out[1]
    // stayed open, the reader would never see end of output after the child exits.
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("cannot start " + command.program + ": " + std::strerror(rc));
    }
    in_ = in[1];
    // The reader owns out[0] and both handlers from here on; it starts only after posix_spawn has
    // set pid_, which it waits on.
    reader_ = std::thread(&HostChild::ReadOutput, this, out[0], std::move(on_line),
                          std::move(on_exit));
}

HostChild::~HostChild() { Stop(); }

bool HostChild::Send(const std::string& line) {
    std::lock_guard lock(in_mutex_);
    if (in_ < 0 || exited_) return false;
    std::string data = line + '\n';
    size_t done = 0;
    // write may take only part of the data, so the loop resumes from done until the whole line and
    // its newline are out.
    while (done < data.size()) {
        ssize_t n = ::write(in_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;  // EPIPE: the child closed its input or ended
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void HostChild::ReadOutput(int fd, LineHandler on_line, ExitHandler on_exit) {
    std::string buffer;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
        size_t start = 0;
        // Each complete line is handed on without its newline, and empty lines are skipped; a line
        // split across reads waits in buffer, e.g. "ab" then "c\nd" yields "abc" and keeps "d".
        for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1)
            if (nl > start) on_line(buffer.substr(start, nl - start));
        buffer.erase(0, start);
    }
    ::close(fd);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(exit_mutex_);
        exited_ = true;
    }
    exit_cv_.notify_all();
    // on_exit runs after exited_ is set, so any Send made from it or after it already returns
    // false.
    on_exit(ExitStatus(raw));
}

bool HostChild::WaitExited(std::chrono::milliseconds limit) {
    std::unique_lock lock(exit_mutex_);
    return exit_cv_.wait_for(lock, limit, [this] { return exited_.load(); });
}

void HostChild::Stop(std::chrono::milliseconds grace) {
    // Closing the input under in_mutex_ lets a Send in progress finish first; after in_ is -1,
    // later Sends return false.
    std::call_once(stopped_, [&] {
        {
            std::lock_guard lock(in_mutex_);
            if (in_ >= 0) ::close(in_);
            in_ = -1;
        }
        if (!WaitExited(grace)) {
            ::kill(pid_, SIGTERM);
            if (!WaitExited(std::chrono::seconds(2))) ::kill(pid_, SIGKILL);
        }
        // join returns only after the reader has reaped the child and run on_exit.
        if (reader_.joinable()) reader_.join();
    });
}

}  // namespace qm::web
