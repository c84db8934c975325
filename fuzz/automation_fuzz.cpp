// The automation protocol of the host with the module linked in: each line of the input is a
// message, as JSON (ParseMessage) or as a console command (ConsoleMessage), handled by the
// protocol against one host session on a demo database, and its answer written as the host
// writes it. A window shown modally takes the following lines while it waits, as in the host;
// when the input runs out it ends with Cancel. Malformed messages must be answered with an
// error, never crash the host.
//
// The session lives as long as the fuzzer: the windows an input opened are released after it,
// but what it stored in the database stays, as it would in a host that keeps running; the
// module is shut down when the fuzzer ends.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frame/TQmApplication.h"
#include "host/automation/automation.h"
#include "host/automation/console_commands.h"
#include "host/automation/interactive_platform.h"
#include "host/services/host_session.h"
#include "host/services/module_library.h"
#include "host/windows/host_windows.h"
#include "package/module_entry.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace {

using nlohmann::json;

int32_t CreateLinkedModule(qm::IQMExtention** result, qm::IQmApplication* app) {
    qm::TQmApplication& wrapper = qm::QmApplication();
    qm::StartModule(wrapper);
    return qm::CreateModuleInstance(result, app, wrapper);
}

int32_t ReleaseLinkedModule() {
    qm::QmApplication().SetHostApplication(qm::ComPtr<qm::IQmApplication>());
    return 0;
}

// The lines of one input, handed to the protocol whenever the host waits for a message.
class InputLines : public qm::host::EventSource {
public:
    void Start(qm::host::AutomationProtocol& protocol, std::string_view input) {
        protocol_ = &protocol;
        lines_.clear();
        size_t pos = 0;
        while (pos <= input.size()) {
            size_t end = input.find('\n', pos);
            if (end == std::string_view::npos) end = input.size();
            lines_.emplace_back(input.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    bool Done() const { return lines_.empty(); }

    Wait HandleNext(int) override {
        if (lines_.empty()) {
            // Nobody is left to answer: the innermost modal window ends with Cancel.
            if (qm::ui::Form* modal = qm::ui::App().TopModal())
                modal->ForceModalEnd(qm::ui::mr::Cancel);
            return Wait::Handled;
        }
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        Handle(line);
        return Wait::Handled;
    }

private:
    void Handle(const std::string& line) {
        try {
            qm::host::ParseMessage(line);
        } catch (const std::exception&) {
        }
        json message;
        try {
            message = qm::host::ConsoleMessage(line);
        } catch (const std::exception& e) {
            Write({{"ok", false}, {"error", std::string("malformed message: ") + e.what()}});
            return;
        }
        // "quit" ends the host's session, and with it the input.
        if (message.is_object() && message.value("op", json()) == "quit") {
            lines_.clear();
            return;
        }
        Write(protocol_->Handle(message));
    }

    static void Write(const json& answer) {
        qm::host::AnswerLine(answer);
        qm::host::ConsoleText(answer);
    }

    qm::host::AutomationProtocol* protocol_ = nullptr;
    std::deque<std::string> lines_;
};

struct Host {
    Host() : folder(MakeFolder()), session(Options(folder), qm::host::MakeWindowDialogs()) {
        platform.SetEventSource(&input);
        session.LoadModule(std::make_unique<qm::host::ModuleLibrary>(
            "(linked in)", CreateLinkedModule, ReleaseLinkedModule));
    }

    static std::string MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-host-XXXXXX");
        if (!mkdtemp(pattern.data())) abort();
        return pattern;
    }
    static qm::host::HostOptions Options(const std::string& folder) {
        qm::host::HostOptions options;
        options.DataDir = folder;
        return options;
    }

    std::string folder;
    qm::host::InteractivePlatform platform;
    qm::ui::Application application{platform};
    InputLines input;
    qm::host::HostSession session;
};

Host* TheHostIfMade = nullptr;

// The end of the host: the module is shut down before the static objects go, as qmhost does.
void EndHost() {
    TheHostIfMade->session.Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(TheHostIfMade->folder, ignored);
}

Host& TheHost() {
    if (!TheHostIfMade) {
        TheHostIfMade = new Host();  // lives until the process ends, as the host's session does
        std::atexit(EndHost);
    }
    return *TheHostIfMade;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host& host = TheHost();
    qm::host::AutomationProtocol protocol(host.session);
    protocol.OnEvent = [](const json& event) { qm::host::AnswerLine(event); };
    host.platform.OnModal = [&](const qm::ui::Form& form) { protocol.ModalShown(form); };
    host.input.Start(protocol, std::string_view(reinterpret_cast<const char*>(data), size));
    host.platform.Pump([&] { return host.input.Done(); });
    host.platform.OnModal = nullptr;
    // The next input starts without the windows of this one.
    const std::vector<qm::ui::Form*> forms = qm::ui::App().Forms();
    for (qm::ui::Form* form : forms)
        if (!form->Released()) form->Release();
    qm::ui::App().ProcessMessages();
    return 0;
}
