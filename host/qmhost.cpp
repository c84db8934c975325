// qmhost: the reference host. It opens the embedded database of a data folder, loads the
// module library, builds its menu and executes its commands, driven by automation messages
// (--automation) or by a person's commands at the console.

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "host/automation/automation.h"
#include "host/automation/console_commands.h"
#include "host/automation/interactive_platform.h"
#include "host/services/host_session.h"
#include "host/windows/host_windows.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"

namespace {

using nlohmann::json;

// Printed to stdout for --help, and to stderr after the message for a bad command line.
const char* const kUsage =
    "usage: qmhost [--automation] [--data DIR] [--module PATH] [--user CODE] [--no-demo]\n"
    "              [--help]\n"
    "\n"
    "  --automation   read JSON messages from standard input, one per line, and answer each\n"
    "                 with one JSON line on standard output (doc/automation.md)\n"
    "  --data DIR     the data folder: database qmhost.db, Log/, Work/, Config/\n"
    "                 (default: $XDG_DATA_HOME/qmhost or ~/.local/share/qmhost)\n"
    "  --module PATH  the module library (default: libqmpatient.so next to qmhost)\n"
    "  --user CODE    run as the user of CODE (default: the built-in administrator); an\n"
    "                 unknown or disabled user ends the host with status 2\n"
    "  --no-demo      a database created now stays without the demo records\n"
    "  --help         this text\n"
    "\n"
    "Without --automation the host prints its menu and takes commands typed at the console:\n"
    "a command number executes it; \"help\" lists the rest.\n";

// Flags that main handles itself, and options that are passed on to HostSession.
struct Arguments {
    bool automation = false;
    bool help = false;
    qm::host::HostOptions options;
};

// Raises a message for a bad command line.
Arguments Parse(int argc, char** argv) {
    // Defaults are filled in before the loop, so every flag given overrides them; a flag given
    // twice keeps its last value.
    Arguments args;
    args.options.ProgramDir = qm::host::ProgramDir();
    args.options.DataDir = qm::host::DefaultDataDir();
    args.options.ModulePath =
        (std::filesystem::path(args.options.ProgramDir) / "libqmpatient.so").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as this flag's value by advancing i, so the value is never
        // read as a flag; a flag at the end of the line raises an error.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--automation")
            args.automation = true;
        else if (a == "--help" || a == "-h")
            args.help = true;
        else if (a == "--data")
            args.options.DataDir = value();
        else if (a == "--module")
            args.options.ModulePath = value();
        else if (a == "--user") {
            args.options.UserCode = value();
            // An explicit empty code is refused here, and leaving out --user keeps the default
            // user.
            if (args.options.UserCode.empty()) throw std::runtime_error("--user needs a user code");
        } else if (a == "--no-demo")
            args.options.DemoData = false;
        else
            throw std::runtime_error("unknown argument " + a);
    }
    return args;
}

}  // namespace

// Exit status: 0 after help or a normal quit, 2 for a bad command line or a refused user, 1 for
// any other failure raised while the host runs.
int main(int argc, char** argv) {
    // The data folder holds patient data and secrets: the database, logs, settings and work
    // files the host creates are its owner's alone.
    ::umask(077);
    Arguments args;
    try {
        // Every argument is parsed before --help is checked, so "--help --bogus" still ends with
        // status 2.
        args = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "qmhost: " << e.what() << "\n\n" << kUsage;
        return 2;
    }
    if (args.help) {
        std::cout << kUsage;
        return 0;
    }
    // A client that goes away must not end the host in the middle of its shutdown.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared outside the try, so the platform and application outlive the session and protocol
    // that are built inside it.
    qm::host::InteractivePlatform platform;
    qm::ui::Application application(platform);
    application.SetTitle("Quillmere");
    try {
        qm::host::HostSession session(args.options, qm::host::MakeWindowDialogs());
        qm::host::AutomationProtocol protocol(session);

        // One output path for both modes: one JSON line per answer under automation, readable text
        // at the console. The flush lets a client see each answer as soon as it is written.
        auto write = [&](const json& answer) {
            if (args.automation)
                std::cout << qm::host::AnswerLine(answer) << '\n';
            else
                std::cout << qm::host::ConsoleText(answer);
            std::cout.flush();
        };
        auto translate = [&](const std::string& line) -> std::optional<json> {
            if (args.automation) return qm::host::ParseMessage(line);
            // At the console, "help" is answered here from the current menu and no message is
            // returned to the channel.
            if (qm::Trim(line) == "help") {
                std::cout << qm::host::ConsoleHelp(session.Menu()) << std::flush;
                return std::nullopt;
            }
            return qm::host::ConsoleMessage(line);
        };
        qm::host::LineChannel channel(protocol, STDIN_FILENO, translate, write);
        // Events from the protocol use the same writer as answers, so both reach stdout in the
        // same format.
        protocol.OnEvent = write;
        platform.SetEventSource(&channel);
        platform.OnModal = [&](const qm::ui::Form& form) { protocol.ModalShown(form); };

        // Loaded only after the channel, event writer and modal hook are in place.
        session.LoadModule();
        if (args.automation) {
            // Under automation this is the first line written; it names the module and database in
            // use.
            write({{"event", "ready"},
                   {"module", args.options.ModulePath},
                   {"database", session.DatabasePath()}});
        } else {
            std::cout << "qmhost: " << session.DatabasePath() << '\n'
                      << qm::host::ConsoleHelp(session.Menu()) << std::flush;
        }
        // Dispatches input and UI work until the protocol reports that a quit was requested;
        // Shutdown then runs while the session is still alive.
        platform.Pump([&] { return protocol.QuitRequested(); });
        session.Shutdown();
    } catch (const qm::host::UserRefused& e) {
        std::cerr << "qmhost: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "qmhost: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
