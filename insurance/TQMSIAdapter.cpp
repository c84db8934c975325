/*
 * Connects to the host's insurance component afresh for each request, runs the request, and drops
 * the component again when the request ends, whether it returns or raises. Callers go through
 * Connect and then Execute; Call does both. InsuranceCount and ReadSettings first check that the
 * component's library file is in the program folder, and they turn every failure into 0 or
 * nullptr. The settings reader keeps its table between calls, so the dictionary's field structure
 * is loaded from the database only once. The adapter lives as a shared instance that is created
 * and freed by lifecycle stage.
 */
#include "insurance/TQMSIAdapter.h"

#include <filesystem>

#include "data/TCoreDM.h"
#include "data/host_component.h"
#include "frame/TQmApplication.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"

namespace qm {
namespace {

constexpr const char* kComponentName = "Qm.Insurance";
constexpr int32_t kSettingsStructureScript = 2186;

}  // namespace

TQMSIAdapter::TQMSIAdapter() = default;

bool TQMSIAdapter::LibraryPresent() const {
    // An empty program folder counts as no library. The error_code overload turns a file system
    // failure into false instead of raising.
    const std::string folder = QmApplication().GetPathInfo().ProgramFolder;
    std::error_code ec;
    return !folder.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(folder) / kSILibraryFile, ec);
}

void TQMSIAdapter::Connect() {
    // Dropping the previous component and message first means a failed connect leaves neither
    // behind.
    component_.Reset();
    error_text_.clear();
    try {
        component_ = GetHostComponent(kComponentName);
    } catch (const std::exception&) {
        // The host's reason is not the desk's: the component did not start.
    }
    if (!component_) throw Error("启动组件Qm.Insurance失败！");
}

int32_t TQMSIAdapter::Execute(int32_t command, int32_t param, std::string& text) {
    // Resets component_ on every exit from Execute, including a raise, so each request needs its
    // own Connect.
    struct Release {
        ComPtr<IQMExtention>& c;
        ~Release() { c.Reset(); }
    } release{component_};
    int32_t result = kSINothing;
    CheckHostCall(component_->Execute(command, param, text, result), component_.Get());
    // A result of nothing or cancelled leaves the previous error text as it was.
    if (result == kSIDone) {
        error_text_.clear();
    } else if (result == kSIFailed) {
        std::string message;
        component_->GetLastError(message);
        error_text_ = message;
    }
    // The size check comes after the result is recorded, so an oversized reply has already updated
    // error_text_ before it raises.
    if (text.size() > kSIMaxReplyBytes) {
        text.clear();
        throw Error("医保接口返回的数据过大。");
    }
    return result;
}

int32_t TQMSIAdapter::Call(int32_t command, int32_t param, std::string& text) {
    Connect();
    return Execute(command, param, text);
}

int32_t TQMSIAdapter::InsuranceCount() {
    if (!LibraryPresent()) return 0;
    try {
        Connect();
        std::string text;
        Execute(kSICount, 0, text);
        ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
        if (document->LoadXML(text) != kOk) return 0;
        ComPtr<IQMXMLNode> node;
        if (document->SelectNode("ROOT/COUNT", node) != kOk || !node) return 0;
        std::string count;
        if (node->GetText(count) != kOk) return 0;
        return IntegerOfText(Trim(count), 0);
    } catch (const std::exception&) {
        return 0;
    }
}

TIAJ1Reader* TQMSIAdapter::ReadSettings(int32_t institution) {
    if (!LibraryPresent()) return nullptr;
    try {
        MemTable& table = settings_.Table();
        // The structure is fetched only while the table has no fields. A structure missing IAJ03,
        // IAJ04 or IAJ05 is cleared, so the next call fetches it again.
        if (table.FieldCount() == 0) {
            CoreDM().OpenScriptToTable(table, {Variant(-100)}, kSettingsStructureScript, false,
                                       true);
            if (!table.FindField("IAJ03") || !table.FindField("IAJ04") ||
                !table.FindField("IAJ05")) {
                table.Close();
                table.ClearFields();
                return nullptr;
            }
        }
        Connect();
        std::string text;
        const int32_t result = Execute(kSISettings, institution, text);
        if (result != kSIDone) return nullptr;
        ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
        CheckHostCall(document->LoadXML(text), document.Get());
        settings_.ReadXML(*document);
        return &settings_;
    } catch (const std::exception&) {
        return nullptr;
    }
}

int32_t TQMSIAdapter::DefaultInstitution(MemTable* institutions) {
    if (!institutions || !institutions->Active() || institutions->IsEmpty()) return 0;
    if (!institutions->FindField("ROWNR") || !institutions->FindField("IAA01")) return 0;
    institutions->SortOn("ROWNR");
    institutions->First();
    // After sorting, the first row holds the smallest ROWNR. With ROWNR values 0 and 2 that row is
    // 0, so the answer is 0 even though a positive row exists.
    if (institutions->FieldByName("ROWNR").AsInteger() <= 0) return 0;
    return institutions->FieldByName("IAA01").AsInteger();
}

TQMSIAdapter& SIAdapter() { return ExistingInstance<TQMSIAdapter>("SIAdapter"); }

bool SIAdapterExists() { return static_cast<bool>(SharedInstance<TQMSIAdapter>()); }

void SIAdapterLifecycle(int stage) {
    // Creates only when absent, so a repeated create stage keeps the existing adapter and its
    // loaded settings.
    if (stage == kStageCreate && !SharedInstance<TQMSIAdapter>())
        SharedInstance<TQMSIAdapter>() = std::make_unique<TQMSIAdapter>();
    else if (stage == kStageFree)
        SharedInstance<TQMSIAdapter>().reset();
}

}  // namespace qm
