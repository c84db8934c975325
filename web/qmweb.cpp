// qmweb: the desks in a browser (doc/web.md). It signs users in against the host's users and
// gives each signed-in desk its own qmhost child over the shared data folder.

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "host/services/host_session.h"
#include "web/gateway.h"
#include "web/user_verifier.h"

namespace {

const char* const kUsage =
    "usage: qmweb [--listen ADDRESS] [--port N] [--data DIR] [--host PATH] [--module PATH]\n"
    "             [--idle-minutes N] [--cert FILE --key FILE] [--help]\n"
    "\n"
    "  --listen ADDRESS  the address to listen on (default 127.0.0.1: this machine only)\n"
    "  --port N          the port (default 8080; 0: any free port)\n"
    "  --data DIR        the data folder every desk's host opens (default: qmhost's)\n"
    "  --host PATH       the host program (default: qmhost beside qmweb, or in ../host)\n"
    "  --module PATH     the module library (default: the host's)\n"
    "  --idle-minutes N  a desk idle this long is signed out (default 30)\n"
    "  --cert FILE --key FILE\n"
    "                    serve HTTPS with this certificate and private key (PEM)\n"
    "\n"
    "The first line written to standard output is \"qmweb: listening on <address>\".\n";

// The whole text as a number from `low` to `high`; raises a message naming the option.
int NumberOption(const std::string& option, const std::string& text, int low, int high) {
    size_t used = 0;
    // Starting below the range lets a failed stoi fall through to the range check; "12x" stops
    // with used at 2 of 3 and is refused, and "70000" for the port is refused by value.
    int value = low - 1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (text.empty() || used != text.size() || value < low || value > high)
        throw std::runtime_error(option + " needs a number from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

std::string DefaultHostProgram() {
    namespace fs = std::filesystem;
    fs::path dir = qm::host::ProgramDir();
    // The host is looked for beside qmweb and then in ../host; when neither exists, the path
    // beside qmweb is returned anyway, so the option always holds a path.
    for (fs::path p : {dir / "qmhost", dir / ".." / "host" / "qmhost"})
        if (fs::exists(p)) return fs::weakly_canonical(p).string();
    return (dir / "qmhost").string();
}

qm::web::GatewayOptions Parse(int argc, char** argv, bool& help) {
    qm::web::GatewayOptions o;
    o.data_dir = qm::host::DefaultDataDir();
    o.host_program = DefaultHostProgram();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // value consumes the next argument by advancing i, so the loop skips it; an option that
        // comes last has no value and is refused.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--listen")
            o.listen = value();
        else if (a == "--port")
            o.port = NumberOption(a, value(), 0, 65535);
        else if (a == "--data")
            o.data_dir = value();
        else if (a == "--host")
            o.host_program = value();
        else if (a == "--module")
            o.module_path = value();
        else if (a == "--idle-minutes")
            o.idle_timeout = std::chrono::minutes(NumberOption(a, value(), 1, 24 * 60));
        else if (a == "--cert")
            o.cert_file = value();
        else if (a == "--key")
            o.key_file = value();
        else
            throw std::runtime_error("unknown argument " + a);
    }
    // A certificate without its key, or a key without its certificate, is refused; when both are
    // empty the gateway serves plain HTTP.
    if (o.cert_file.empty() != o.key_file.empty())
        throw std::runtime_error("--cert and --key go together");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    // The data folder holds patient data: what the gateway and its hosts create is theirs alone.
    ::umask(077);
    bool help = false;
    qm::web::GatewayOptions options;
    try {
        options = Parse(argc, argv, help);
    } catch (const std::exception& e) {
        std::cerr << "qmweb: " << e.what() << "\n\n" << kUsage;
        // Bad arguments exit with 2; a failure while starting or serving exits with 1 below.
        return 2;
    }
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    // A child that ends while it is written to must not end the gateway; SIGINT and SIGTERM
    // are taken by a thread of their own, which ends every desk cleanly.
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    try {
        std::filesystem::create_directories(options.data_dir);
        // The children's standard error files go to a Log folder inside the data folder, which is
        // created here.
        options.error_dir = (std::filesystem::path(options.data_dir) / "Log").string();
        std::filesystem::create_directories(options.error_dir);
        options.verify = qm::web::MakeUserVerifier(options.data_dir);
        qm::web::Gateway gateway(options);
        int port = gateway.Bind();
        std::string host = options.listen.find(':') != std::string::npos
                               ? "[" + options.listen + "]"
                               : options.listen;
        // std::endl flushes, so this first line reaches a reader on a pipe at once rather than
        // when the buffer fills.
        std::cout << "qmweb: listening on " << (gateway.Tls() ? "https://" : "http://") << host
                  << ":" << port << "/" << std::endl;
        std::thread signals([&] {
            int signal = 0;
            sigwait(&stop_signals, &signal);
            gateway.Stop();
        });
        // Detaching lets main return without joining a thread that may still be blocked in
        // sigwait.
        signals.detach();
        gateway.Run();
        // Stop also follows Run; it is idempotent, so a Stop already made by the signal thread
        // does not repeat.
        gateway.Stop();
    } catch (const std::exception& e) {
        std::cerr << "qmweb: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
