#pragma once
// The gateway between the browsers at the desks and their hosts (doc/web.md): the page's
// files, sign-in and sign-out, one host child per session, the page's messages relayed to it
// and its answers and events streamed back.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "web/session_table.h"
#include "web/signin_throttle.h"

namespace httplib {
class Server;
}

namespace qm::web {

// The user of a code and password, when both are right and the user may sign in.
using UserVerifier =
    std::function<std::optional<DeskUser>(const std::string& code, const std::string& password)>;

struct GatewayOptions {
    std::string listen = "127.0.0.1";
    int port = 8080;                // 0: any free port
    std::string host_program;       // qmhost
    std::string module_path;        // empty: the host's default
    std::string data_dir;           // the shared data folder every child opens
    std::string error_dir;          // children's standard error files; empty: discarded
    std::chrono::seconds idle_timeout{30 * 60};
    std::string cert_file, key_file;  // both set: HTTPS
    UserVerifier verify;
};

class Gateway {
public:
    explicit Gateway(GatewayOptions options);
    ~Gateway();
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // Binds the listening socket; answers the port. Raises std::runtime_error when it cannot.
    int Bind();
    // Serves until Stop; call after Bind.
    void Run();
    // Ends every session cleanly and stops serving; idempotent.
    void Stop();

    bool Tls() const { return tls_; }
    SessionTable& Sessions() { return sessions_; }

private:
    void Routes();
    void ReapIdle();
    ChildCommand CommandFor(const DeskUser& user) const;

    GatewayOptions options_;
    bool tls_ = false;
    std::unique_ptr<httplib::Server> server_;
    SessionTable sessions_;
    SigninThrottle throttle_;
    std::mutex reaper_mutex_;
    std::condition_variable reaper_cv_;
    bool stopping_ = false;
    std::atomic<bool> bound_{false};    // Bind succeeded
    std::atomic<bool> served_{false};   // Run has returned
    std::thread reaper_;
};

}  // namespace qm::web
