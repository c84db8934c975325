#pragma once
// The module's side of the host's lookup window: every coded field of a window is filled by
// picking a row of a numbered host script; the window then reads the chosen row's fields.

#include <cstdint>
#include <string>
#include <vector>

#include "api/dialogs.h"
#include "frame/TQmApplication.h"
#include "platform/text/variant.h"
#include "platform/toolkit/control.h"

namespace qm {

class TQMDataPicker {
public:
    // With own_instance the picker asks the host for a private lookup window (flags 1),
    // otherwise it uses the host's shared one.
    TQMDataPicker(TQmApplication& app, bool own_instance);

    // Shows the lookup window for the rows of `script_no` (its format directives filled from
    // script_args; extra_args go to the host's second list), placed by `control`. Mode 2 also
    // sends the current value. True when the user chose a row. When the host has no lookup
    // window: the message "公共检索窗口启动失败." and a silent abort (qm::Abort).
    bool Pick(ui::Control* control, int32_t script_no, const std::string& title,
              const Variant& current_value, const std::vector<Variant>& script_args,
              const std::vector<Variant>& extra_args, const std::string& key_field, int32_t mode,
              const std::string& search_text);
    // Pick without title, current value, arguments and key field.
    bool PickSimple(ui::Control* control, int32_t script_no, int32_t mode,
                    const std::string& search_text);
    // A field of the chosen row; raises "字段名[%s]不存在." when the row has no such column.
    ComPtr<IQMField> Field(const std::string& name);

    bool OwnInstance() const { return own_instance_; }
    bool Connected() const { return connected_; }

private:
    void Connect();

    TQmApplication& app_;
    bool own_instance_;
    bool connected_ = false;
    ComPtr<IQMDataPicker> picker_;
};

// The single instance, created at stage 0 with its own lookup window and freed at stage 1.
TQMDataPicker& DataPicker();
bool DataPickerExists();
void DataPickerLifecycle(int stage);

// A field of the row chosen last, as text or as an integer (0 when it is no number).
std::string PickedText(const std::string& name);
int32_t PickedInteger(const std::string& name);

// A format argument as the host's argument lists hold it: money travels as text.
Variant PickerArgument(const Variant& argument);

}  // namespace qm
