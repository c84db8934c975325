#pragma once
// The module's side of the host's report printer (component "Qm.Print"): report variables,
// the report data of a data-set code, and preview, print and design of a report format.
// Windows print in the order Reset -> SetVar ... -> LoadData -> Preview, PrintOut or Design.

#include <cstdint>
#include <string>

#include "api/print.h"
#include "platform/text/name_value_lines.h"

namespace qm::ui {
class ImageComboBoxProperties;
}

namespace qm {

class TPrintPackage {
public:
    TPrintPackage() = default;
    TPrintPackage(const TPrintPackage&) = delete;
    TPrintPackage& operator=(const TPrintPackage&) = delete;

    // Connects to the printer, or resets the one held; empties Vars and ExtraVars. With
    // check_user and a printer, answers whether the printer accepts ".CheckUser" (result 1);
    // otherwise whether there is a printer. A printer the host cannot give is reported in the
    // host's message box.
    bool Reset(bool check_user);
    // Sets the line name=value of Vars (a later value replaces an earlier one of that name).
    void SetVar(const std::string& name, const std::string& value);
    // Asks the printer to prepare the data of a data-set code ("HIS.S.0000099") with the texts
    // of Vars and ExtraVars; answers whether it did. A failing call raises the printer's text.
    bool LoadData(const std::string& dataset_code);
    // "SetVars " + Vars, ".EnabledPrint " + 0/1, then the preview of the report format.
    bool Preview(int32_t report_no, int32_t flag, bool enabled_print);
    // "SetVars " + Vars, then the printout of the report format.
    bool PrintOut(int32_t report_no, int32_t flag1, int32_t flag2);
    // "SetVars " + Vars, ".EnabledPrint " + 0/1, then the designer; a refusal raises the
    // printer's error text.
    bool Design(int32_t report_no, bool enabled_print);
    // The report formats of a data-set code (script 1485) as items: description `Name`, value
    // `id`; default_id is the `id` of the row whose `xDefault` is 1, 0 when none.
    void FillReportList(ui::ImageComboBoxProperties& combo, const std::string& dataset_code,
                        int32_t& default_id);

    // The report variables as "name=value" lines, and the second list sent with LoadData.
    const NameValueList& Vars() const { return vars_; }
    NameValueList& ExtraVars() { return extra_vars_; }
    // The printer, none before a successful connection; the second interface when offered.
    IQMPrint* PrintObject() const { return print_.Get(); }
    IQMPrint2* PrintObject2() const { return print2_.Get(); }

private:
    void Connect();
    IQMPrint& RequirePrinter();
    void SendVars(bool with_enabled_print, bool enabled_print);

    ComPtr<IQMPrint> print_;
    ComPtr<IQMPrint2> print2_;
    NameValueList vars_;
    NameValueList extra_vars_;
};

// The shared instance; raises Error when it does not exist.
TPrintPackage& PrintPackage();
bool PrintPackageExists();
// Stage 0 creates PrintPackage, stage 1 frees it together with CommonPOS (the dialog services'
// lifecycle handler calls this).
void PrintPackageLifecycle(int stage);

}  // namespace qm
