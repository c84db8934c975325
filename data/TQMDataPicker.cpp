/*
 * Drives the host's lookup window. Connect obtains the picker once, either private or shared
 * depending on own_instance_. Pick clears the picker's properties and both argument lists, marks
 * the target editor, refills the lists and properties, and calls the host's Execute. Field then
 * reads a column of the chosen row. EditStyleDuringPick restyles the editor only for the duration
 * of the pick and restores its defaults when Pick returns or throws. PickedText and PickedInteger
 * read through the shared instance that DataPickerLifecycle manages.
 */
#include "data/TQMDataPicker.h"

#include <memory>

#include "api/records.h"
#include "data/TCoreDM.h"
#include "data/msg_box.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/toolkit/editor.h"

namespace qm {
namespace {

// Sets the count first, then stores each argument, converted by PickerArgument, at its index; an
// empty vector empties the list, and a null list raises Error.
void FillArguments(const ComPtr<IQMParams>& list, const std::vector<Variant>& args) {
    if (!list) throw Error("公共检索窗口参数列表无效.");
    CheckHostCall(list->SetCount(static_cast<int32_t>(args.size())), list.Get());
    for (size_t i = 0; i < args.size(); ++i)
        CheckHostCall(list->SetValue(static_cast<int32_t>(i), PickerArgument(args[i])), list.Get());
}

ComPtr<IQMParams> ScriptArgs(IQMDataPicker& picker) {
    ComPtr<IQMParams> list;
    CheckHostCall(picker.GetScriptArgs(list), &picker);
    return list;
}

ComPtr<IQMParams> ExtraArgs(IQMDataPicker& picker) {
    ComPtr<IQMParams> list;
    CheckHostCall(picker.GetExtraArgs(list), &picker);
    return list;
}

class EditStyleDuringPick {
public:
    // Only Editor controls are restyled. Any other control, or null, leaves editor_ null, and then
    // the destructor does nothing. The border colour comes from the default controller's focused
    // style, or from kFocusedEditBorderColor when there is no default controller.
    explicit EditStyleDuringPick(ui::Control* control)
        : editor_(dynamic_cast<ui::Editor*>(control)) {
        if (!editor_) return;
        ui::EditStyle& style = editor_->Style();
        const ui::EditStyleController* module = ui::EditStyleController::DefaultController();
        style.SetBorderStyle(ui::EditBorderStyle::Thick);
        style.SetBorderColor(module ? module->StyleFocused.BorderColor() : kFocusedEditBorderColor);
        style.SetButtonStyle(ButtonStyleOfLook(ui::LookAndFeel::Root().Kind()));
    }
    ~EditStyleDuringPick() {
        if (editor_) editor_->Style().RestoreDefaults();
    }
    EditStyleDuringPick(const EditStyleDuringPick&) = delete;
    EditStyleDuringPick& operator=(const EditStyleDuringPick&) = delete;

private:
    // Flat, and any kind not listed, ends in Flat buttons.
    static ui::EditButtonStyle ButtonStyleOfLook(ui::LookAndFeelKind kind) {
        switch (kind) {
            case ui::LookAndFeelKind::Standard:
                return ui::EditButtonStyle::Default;
            case ui::LookAndFeelKind::UltraFlat:
                return ui::EditButtonStyle::UltraFlat;
            case ui::LookAndFeelKind::Office2003:
                return ui::EditButtonStyle::Office11;
            case ui::LookAndFeelKind::Flat:
                break;
        }
        return ui::EditButtonStyle::Flat;
    }

    ui::Editor* editor_;
};

}  // namespace

Variant PickerArgument(const Variant& argument) {
    // Currency values travel as their text; every other type is passed on unchanged.
    if (argument.Type() == VarType::Currency) return Variant(argument.AsText());
    return argument;
}

TQMDataPicker::TQMDataPicker(TQmApplication& app, bool own_instance)
    : app_(app), own_instance_(own_instance) {}

void TQMDataPicker::Connect() {
    // After a successful connect, connected_ stops any further lookup.
    if (connected_) return;
    ComPtr<IQMDataPicker> picker;
    try {
        picker = own_instance_ ? app_.QueryObject("IQMDataPicker", 1).As<IQMDataPicker>()
                               : app_.GetDataPickerIntf();
    } catch (const Error&) {
        // A host without a lookup window answers with its reason; the user sees ours.
    }
    // A failed connect leaves connected_ false, so the next pick tries again.
    if (!picker) {
        DataMsgBox("公共检索窗口启动失败.", "", kMbIconError);
        throw Abort();
    }
    picker_ = picker;
    connected_ = true;
}

bool TQMDataPicker::Pick(ui::Control* control, int32_t script_no, const std::string& title,
                         const Variant& current_value, const std::vector<Variant>& script_args,
                         const std::vector<Variant>& extra_args, const std::string& key_field,
                         int32_t mode, const std::string& search_text) {
    Connect();
    IQMDataPicker& picker = *picker_;
    auto set = [&](int32_t number, const std::string& text) {
        CheckHostCall(picker.SetProperty(number, text), &picker);
    };
    set(8, "");
    set(7, "1");
    set(4, "");
    set(2, "");
    // Clearing both lists after resetting the properties keeps values from an earlier pick out of
    // this one.
    FillArguments(ScriptArgs(picker), {});
    FillArguments(ExtraArgs(picker), {});

    // While the lookup window is open the editor it fills is marked as focused, with buttons
    // drawn in the application's look; afterwards it follows its controller again.
    EditStyleDuringPick marked(control);

    // The host places its window by the editor's window.
    Handle window = 0;
    // A control without a window leaves the handle at 0.
    if (auto* windowed = dynamic_cast<ui::WinControl*>(control))
        window = static_cast<Handle>(windowed->Handle());

    FillArguments(ExtraArgs(picker), extra_args);
    FillArguments(ScriptArgs(picker), script_args);
    // Only mode 2 writes property 6, and a null current value is sent as empty text.
    if (mode == 2) set(6, current_value.IsNull() ? std::string() : current_value.AsText());
    set(8, key_field);
    set(4, title);

    bool chosen = false;
    // The marked editor is restored when this call returns or throws, as `marked` leaves scope.
    CheckHostCall(picker.Execute(window, script_no, mode, search_text, chosen), &picker);
    return chosen;
}

bool TQMDataPicker::PickSimple(ui::Control* control, int32_t script_no, int32_t mode,
                               const std::string& search_text) {
    return Pick(control, script_no, "", Variant(), {}, {}, "", mode, search_text);
}

// Asks the picker for the result row on every call. No picker, no row, or a missing field all end
// in the same Error naming the field.
ComPtr<IQMField> TQMDataPicker::Field(const std::string& name) {
    ComPtr<IQMField> field;
    if (picker_) {
        ComPtr<IQMDataSet> row;
        CheckHostCall(picker_->GetResult(row), picker_.Get());
        if (row) CheckHostCall(row->FindField(name, field), row.Get());
    }
    if (!field) throw Error(Format("字段名[%s]不存在.", {Variant(name)}));
    return field;
}

TQMDataPicker& DataPicker() { return ExistingInstance<TQMDataPicker>("DataPicker"); }

bool DataPickerExists() { return static_cast<bool>(SharedInstance<TQMDataPicker>()); }

void DataPickerLifecycle(int stage) {
    // The shared instance always asks the host for its own lookup window.
    if (stage == kStageCreate && !SharedInstance<TQMDataPicker>())
        SharedInstance<TQMDataPicker>() = std::make_unique<TQMDataPicker>(QmApplication(), true);
    else if (stage == kStageFree)
        SharedInstance<TQMDataPicker>().reset();
}

std::string PickedText(const std::string& name) {
    ComPtr<IQMField> field = DataPicker().Field(name);
    std::string text;
    CheckHostCall(field->GetAsString(text), field.Get());
    return text;
}

int32_t PickedInteger(const std::string& name) {
    int64_t n = 0;
    // Trims the text first; text that does not parse gives 0, so "abc" gives 0.
    return TryParseInteger(Trim(PickedText(name)), n) ? static_cast<int32_t>(n) : 0;
}

}  // namespace qm
