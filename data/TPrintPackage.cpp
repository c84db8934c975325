/*
 * Holds one connection to the host's print component and drives it. Connect creates the component
 * through the host's factory once and afterwards only resets it, and Reset also empties both
 * variable lists. SendVars pushes Vars to the printer before each preview, printout or design, and
 * RequirePrinter raises Error when no printer is held. FillReportList reads the report formats
 * through the data module's query, and the lifecycle functions create and free the shared
 * instance.
 */
#include "data/TPrintPackage.h"

#include <memory>

#include "data/TCommonPOS.h"
#include "data/TCoreDM.h"
#include "frame/TQmApplication.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/sql_text.h"
#include "platform/toolkit/choice_properties.h"

namespace qm {
namespace {

const char* const kComponent = "Qm.Print";
const char* const kNoPrinter = "打印接口Qm.Print访问失败.";

}  // namespace

void TPrintPackage::Connect() {
    TQmApplication& app = QmApplication();
    // Once a printer is held, later connects only reset it.
    if (print_) {
        print_->Reset();
        return;
    }
    // Without a library or host it returns silently and print_ stays empty.
    if (!app.HasLibrary() || !app.HasHost()) return;
    ComPtr<IQMFactory> factory;
    std::string error;
    if (Failed(app.HostApp()->GetComponentFactory(kComponent, error, factory)) || !factory) {
        // The factory's error text is appended after a line break.
        app.HostMessageBox(std::string(kNoPrinter) + "\r\n" + error, 0);
        return;
    }
    ComPtr<IInterface> object;
    int32_t result = 0;
    if (Succeeded(factory->CreateInstance(object, 1, kComponent, result)))
        print_ = object.As<IQMPrint>();
    if (!print_) {
        app.HostMessageBox(kNoPrinter, 0);
        return;
    }
    print_->Reset();
    // print2_ stays empty when the component does not offer the second interface.
    print2_ = print_.As<IQMPrint2>();
}

bool TPrintPackage::Reset(bool check_user) {
    Connect();
    vars_.clear();
    extra_vars_.clear();
    // The check is made only when a printer is held, and only a result of exactly 1 counts.
    // Otherwise the answer is just whether a printer is held, so a failed connection gives false.
    if (check_user && print_) {
        int32_t result = 0;
        return Succeeded(print_->Command(".CheckUser", result)) && result == 1;
    }
    return static_cast<bool>(print_);
}

void TPrintPackage::SetVar(const std::string& name, const std::string& value) {
    SetLine(vars_, name, value);
}

IQMPrint& TPrintPackage::RequirePrinter() {
    if (!print_) throw Error(kNoPrinter);
    return *print_;
}

bool TPrintPackage::LoadData(const std::string& dataset_code) {
    IQMPrint& printer = RequirePrinter();
    int32_t result = 0;
    CheckHostCall(printer.LoadData(dataset_code, LinesText(vars_), LinesText(extra_vars_), result),
                  &printer);
    // Returns true only when the printer answers 1; a failing host call raises instead of
    // returning.
    return result == 1;
}

void TPrintPackage::SendVars(bool with_enabled_print, bool enabled_print) {
    IQMPrint& printer = RequirePrinter();
    int32_t result = 0;
    CheckHostCall(printer.Command("SetVars " + LinesText(vars_), result), &printer);
    // Preview and Design send ".EnabledPrint", while a printout sends only the variables.
    if (with_enabled_print)
        CheckHostCall(
            printer.Command(std::string(".EnabledPrint ") + (enabled_print ? "1" : "0"), result),
            &printer);
}

bool TPrintPackage::Preview(int32_t report_no, int32_t flag, bool enabled_print) {
    // SendVars raises when no printer is held, so print_ is set by the time it is used below.
    SendVars(true, enabled_print);
    int32_t result = 0;
    CheckHostCall(print_->Preview(report_no, flag, result), print_.Get());
    return result == 1;
}

bool TPrintPackage::PrintOut(int32_t report_no, int32_t flag1, int32_t flag2) {
    SendVars(false, false);
    int32_t result = 0;
    CheckHostCall(print_->Print(report_no, flag1, flag2, result), print_.Get());
    return result == 1;
}

bool TPrintPackage::Design(int32_t report_no, bool enabled_print) {
    SendVars(true, enabled_print);
    int32_t result = 0;
    CheckHostCall(print_->Design(report_no, result), print_.Get());
    // Unlike Preview and PrintOut, any result other than 1 raises the printer's last error text,
    // so Design either returns true or throws.
    if (result != 1) {
        std::string text;
        print_->GetLastError(text);
        throw Error(text);
    }
    return true;
}

void TPrintPackage::FillReportList(ui::ImageComboBoxProperties& combo,
                                   const std::string& dataset_code, int32_t& default_id) {
    // Reset before the query, so a code with no flagged row leaves 0. When several rows have
    // xDefault 1, the last one read wins.
    default_id = 0;
    std::unique_ptr<Query> query = CoreDM().NewQuery(false);
    query->SetSQL(QmApplication().FormatScript(1485, {Variant(QuotedStr(dataset_code))}));
    // The standard run opens the connection when this is the first statement of the module.
    CoreDM().ExecuteQuery(*query, true, 0, "", false, false);
    for (query->First(); !query->Eof(); query->Next()) {
        const Variant& id = query->FieldByName("id");
        combo.AddItem(query->FieldByName("Name").AsText(), id);
        const Variant& is_default = query->FieldByName("xDefault");
        if (!is_default.IsNull() && is_default.AsInteger() == 1) default_id = id.AsInteger();
    }
}

TPrintPackage& PrintPackage() { return ExistingInstance<TPrintPackage>("PrintPackage"); }

bool PrintPackageExists() { return static_cast<bool>(SharedInstance<TPrintPackage>()); }

void PrintPackageLifecycle(int stage) {
    // A second create stage keeps the existing instance.
    if (stage == kStageCreate && !SharedInstance<TPrintPackage>()) {
        SharedInstance<TPrintPackage>() = std::make_unique<TPrintPackage>();
    } else if (stage == kStageFree) {
        SharedInstance<TPrintPackage>().reset();
        FreeCommonPOS();
    }
}

}  // namespace qm
