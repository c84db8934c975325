/*
 * Edits, for each admission input row, whether it is required, editable and visible, and which
 * input method it switches to, with one grid record per row of kbm_AllFields loaded from script
 * 1254. When the window shows, the caller's RowSettings and ImeSettings overwrite the loaded
 * flags. The two tabs share one table view and differ only in which columns they show. 全选 and 反选
 * change 必输 on every record except rows 88 to 90. 保存 writes each record as one user parameter of
 * the mode's programme, plus one input-method parameter.
 */
#include "patient/Tfrm_InHosAllFields.h"

#include <memory>

#include "data/TCoreDM.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

constexpr int32_t kAllFieldsScript = 1254;
constexpr int32_t kSettingsProduct = 100;
// The admission window's programme by mode.
constexpr int32_t kModePrograms[] = {104004, 10400401, 10400402, 10400403};
// Input-method parameters are numbered 200 above their row's setting. For example, the third
// record is stored as parameter 3 and its input method as parameter 203.
constexpr int32_t kImeParameterOffset = 200;
constexpr int32_t kWorkstationScope = 2;

// True only for a non-null value equal to 1 at the given record index, counted from 0; null and
// any other number read as unticked.
bool SettingFlag(const Field& f, int record) {
    const Variant v = f.ValueAt(record);
    return !v.IsNull() && v.AsInteger() == 1;
}

std::string FlagText(bool on) { return on ? "1" : "0"; }

// Finds the caller's value for a row name, ignoring case, or returns null when the caller gave
// none. The pointer points into the list, so it is valid only as long as the list is.
const std::string* CallerValue(const NameValueList& list, const std::string& name) {
    for (const auto& [n, v] : list)
        if (SameText(n, name)) return &v;
    return nullptr;
}

}  // namespace

Tfrm_InHosAllFields::Tfrm_InHosAllFields(ui::Component* owner)
    : TDForm(owner), focused_style_(nullptr), required_style_(nullptr), plain_style_(nullptr) {}

// Detaches the scroll handler, which captures this, and the view's data source before the members
// are destroyed, so tearing down the table cannot call back into a half-destroyed window.
Tfrm_InHosAllFields::~Tfrm_InHosAllFields() {
    kbm_AllFields.AfterScroll = nullptr;
    cg_AllFieldsTv->SetDataSource(nullptr);
}

int32_t Tfrm_InHosAllFields::SettingsProgram() const {
    // Modes outside 0 to 3 fall back to the admission window's programme: Mode 2 gives 10400402,
    // while Mode 7 gives 104004.
    return Mode >= 0 && Mode <= 3 ? kModePrograms[Mode] : kModePrograms[0];
}

void Tfrm_InHosAllFields::LoadDesign() {
    SetCaption("必输项目设置");
    SetClientSize(460, 520);
    CoreDM().OpenSQLToTable(kbm_AllFields, GetScript(kAllFieldsScript), false, true);
    ds_AllFields.SetDataSet(&kbm_AllFields);
    CreateCommands();
    CreateGrid();
    focused_style_.SetColor(ui::colors::Highlight);
    focused_style_.SetTextColor(ui::colors::White);
    required_style_.SetColor(ui::colors::White);
    required_style_.SetTextColor(ui::colors::Red);
    plain_style_.SetColor(ui::colors::White);
    // Caller settings are applied on show rather than here, because the opener sets RowSettings,
    // ImeSettings and Mode after the window is made.
    OnShow = [this](ui::Form&) { Shown(); };
}

void Tfrm_InHosAllFields::CreateGrid() {
    cg_AllFields = &Create<ui::Grid>("cg_AllFields");
    cg_AllFields->SetParent(this);
    cg_AllFields->SetAlign(ui::Align::Client);
    cg_AllFieldsTv = &cg_AllFields->CreateView("cg_AllFieldsTv");
    ui::GridTableView& v = *cg_AllFieldsTv;
    v.SetDataSource(&ds_AllFields);
    v.OptionsData() = {.editing = true, .inserting = false, .deleting = false, .appending = false};
    v.OptionsView().group_by_box = false;
    auto check = [&v](const char* name, const char* field, const char* caption) {
        ui::GridColumn& c = v.AddColumn({.name = name, .field = field, .caption = caption, .width = 40});
        // Check boxes store 1 and 0, the same integers that SettingFlag and the 保存 loop read back.
        c.SetProperties<ui::CheckBoxProperties>().SetValues(Variant(1), Variant(0));
        return &c;
    };
    col_Visible = check("col_Visible", "Visible", "显示");
    col_Selected = check("col_Selected", "Selected", "必输");
    col_Des = &v.AddColumn({.name = "col_Des", .field = "Des", .caption = "输入名称", .width = 160});
    col_Des->Options().editing = false;
    col_CanEdit = check("col_CanEdit", "CanEdit", "允许编辑");
    col_ImeName = &v.AddColumn({.name = "col_ImeName", .field = "ImeName", .caption = "输入法", .width = 160});
    col_ImeName->SetProperties<ui::ImageComboBoxProperties>();
    col_RowNo = &v.AddColumn({.name = "col_RowNo", .field = "RowNo", .caption = "RowNo", .visible = false});
    cglv_Base = &cg_AllFields->AddLevel({.name = "cglv_Base", .caption = "基本设置", .view = &v});
    cglv_Ime = &cg_AllFields->AddLevel({.name = "cglv_Ime", .caption = "输入法设置"});
    cg_AllFields->OnActiveTabChanged = [this](ui::Grid&, ui::GridLevel*) { TabChanged(); };
    kbm_AllFields.AfterScroll = [this](MemTable&) { RowFocused(); };
    // The focused record is drawn highlighted whatever its flags; every other record is drawn in
    // red when its 必输 is ticked.
    v.OnGetContentStyle = [this](ui::GridTableView& view, int record, ui::GridColumn*,
                                 ui::Style*& style) {
        if (record == view.FocusedRecordIndex())
            style = &focused_style_;
        else
            style = SettingFlag(kbm_AllFields.FieldByName("Selected"), record) ? &required_style_
                                                                          : &plain_style_;
    };
    // A double-click or the space bar turns over the focused cell's check box.
    v.OnDblClick = [this](ui::GridTableView&) { ToggleFocusedCell(); };
    v.OnKeyDown = [this](ui::GridTableView&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Space) {
            ToggleFocusedCell();
            // Clearing the key stops the grid from also handling the space bar after the toggle.
            key = 0;
        }
    };
}

void Tfrm_InHosAllFields::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    auto add = [this](ui::ActionDef def) { return &ActionList1->Add(def); };
    Action_SelectAll = add({.name = "Action_SelectAll",
                            .caption = "全选",
                            .shortcut = "Ctrl+Y",
                            .on_execute = [this](ui::Action&) { SelectAll(); }});
    Action_Invert = add({.name = "Action_Invert",
                         .caption = "反选",
                         .on_execute = [this](ui::Action&) { InvertSelection(); }});
    Action_Save = add({.name = "Action_Save",
                       .caption = "保存",
                       .shortcut = "Ctrl+E",
                       .on_execute = [this](ui::Action&) { Save(); }});
    Action_Cancel = add({.name = "Action_Cancel",
                         .caption = "取消",
                         .shortcut = "Ctrl+Del",
                         .on_execute = [this](ui::Action&) { SetModalResult(ui::mr::Cancel); }});
    BarManager1 = &Create<ui::BarManager>("BarManager1");
    std::vector<ui::BarItem*> items;
    for (ui::Action* a : {Action_SelectAll, Action_Invert, Action_Save, Action_Cancel})
        items.push_back(
            &BarManager1->Add<ui::BarButton>({.name = "btn_" + a->Name().substr(7), .action = a}));
    BarManager1->AddBar("Bar1", "工具栏", items);
}

// ---- Showing

void Tfrm_InHosAllFields::Shown() {
    auto& imes = static_cast<ui::ImageComboBoxProperties&>(*col_ImeName->Properties());
    imes.Items().clear();
    // The empty first entry lets a row have no input method. An input method with an empty name is
    // listed as 无 but keeps the empty value.
    imes.AddItem("", Variant(""));
    for (const std::string& name : ui::App().GetScreen().Imes())
        imes.AddItem(name.empty() ? "无" : name, Variant(name));
    // The base tab is active first, so the input-method column starts hidden; TabChanged shows it
    // on the second tab.
    col_ImeName->SetVisible(false);
    TakeCallerSettings();
    // Sets whether the check columns can be edited, for the record the table now rests on, which
    // is the first one.
    RowFocused();
}

void Tfrm_InHosAllFields::TakeCallerSettings() {
    // Controls stay off during the walk. The catch turns them back on before rethrowing, so a
    // failure does not leave the grid frozen.
    kbm_AllFields.DisableControls();
    try {
        kbm_AllFields.First();
        while (!kbm_AllFields.Eof()) {
            const std::string name = kbm_AllFields.FieldByName("FieldName").AsString();
            kbm_AllFields.Edit();
            // Every record is edited and posted, including one with no caller setting. With at
            // least two parts, 必输 is ticked only when the first part is exactly "1", while 允许编辑
            // stays ticked unless the second part is exactly "0"; so "1;x;" gives a required,
            // editable row.
            if (const std::string* setting = CallerValue(RowSettings, name)) {
                const std::vector<std::string> parts = SplitString(*setting, ';');
                if (parts.size() >= 2) {
                    kbm_AllFields.FieldByName("Selected").SetValue(Variant(parts[0] == "1" ? 1 : 0));
                    kbm_AllFields.FieldByName("CanEdit").SetValue(Variant(parts[1] != "0" ? 1 : 0));
                }
                // The visible flag counts only when a ";" closes it.
                if (parts.size() > 3)
                    kbm_AllFields.FieldByName("Visible").SetValue(Variant(parts[2] == "1" ? 1 : 0));
            }
            // Input methods are taken only when the caller passed any; in that case a row the
            // caller left out gets the empty input method.
            if (!ImeSettings.empty()) {
                const std::string* ime = CallerValue(ImeSettings, name);
                kbm_AllFields.FieldByName("ImeName").SetValue(Variant(ime ? *ime : std::string()));
            }
            kbm_AllFields.Post();
            kbm_AllFields.Next();
        }
        kbm_AllFields.First();
    } catch (...) {
        kbm_AllFields.EnableControls();
        throw;
    }
    kbm_AllFields.EnableControls();
}

// ---- Rows and tabs

bool Tfrm_InHosAllFields::Locked() const {
    // Reads the current record, so inside the loops below it judges the row being visited. Rows 88
    // to 90 count as locked.
    const int32_t row = CurrentInteger(kbm_AllFields, "RowNo");
    return row >= 88 && row <= 90;
}

void Tfrm_InHosAllFields::RowFocused() {
    // Runs after each scroll. On a locked row, 必输 and 显示 become read-only, while 允许编辑 stays
    // editable.
    const bool editable = !Locked();
    col_Selected->Options().editing = editable;
    col_Visible->Options().editing = editable;
}

void Tfrm_InHosAllFields::TabChanged() {
    // Posts any pending cell edit first, so a change made on one tab survives the view moving to
    // the other level.
    if (kbm_AllFields.State() != DataSetState::Browse) kbm_AllFields.Post();
    ui::GridLevel* level = cg_AllFields->ActiveLevel();
    // Both levels show the same view, which is handed to whichever level became active.
    level->SetView(cg_AllFieldsTv);
    const bool ime_tab = level == cglv_Ime;
    col_ImeName->SetVisible(ime_tab);
    col_Selected->SetVisible(!ime_tab);
    // 显示 stays visible on both tabs.
    col_CanEdit->SetVisible(!ime_tab);
}

void Tfrm_InHosAllFields::ToggleFocusedCell() {
    ui::GridColumn* column = cg_AllFieldsTv->FocusedColumn();
    const int record = cg_AllFieldsTv->FocusedRecordIndex();
    // Only check-box columns toggle; a double-click or space on the description or input-method
    // column does nothing.
    if (!column || record < 0 || !dynamic_cast<ui::CheckBoxProperties*>(column->Properties()))
        return;
    const bool on = SettingFlag(*column->GetField(), record);
    // EditCell reports whether the value went in, and only then can a 显示 change need posting.
    // Edits in other columns stay open until the table scrolls or 保存 posts them.
    if (!cg_AllFieldsTv->EditCell(record, *column, Variant(on ? 0 : 1))) return;
    // 显示 posts at once.
    if (column == col_Visible && kbm_AllFields.State() != DataSetState::Browse) kbm_AllFields.Post();
}

void Tfrm_InHosAllFields::SelectAll() {
    cg_AllFieldsTv->BeginUpdate();
    kbm_AllFields.DisableControls();
    // The record number is kept so the loop can return to it afterwards; a value of 0 or below
    // means there was no position to restore.
    const int at = kbm_AllFields.RecNo();
    for (kbm_AllFields.First(); !kbm_AllFields.Eof(); kbm_AllFields.Next()) {
        if (Locked()) continue;
        kbm_AllFields.Edit();
        kbm_AllFields.FieldByName("Selected").SetValue(Variant(1));
        kbm_AllFields.Post();
    }
    if (at > 0) kbm_AllFields.SetRecNo(at);
    kbm_AllFields.EnableControls();
    cg_AllFieldsTv->EndUpdate();
}

void Tfrm_InHosAllFields::InvertSelection() {
    cg_AllFieldsTv->BeginUpdate();
    kbm_AllFields.DisableControls();
    const int at = kbm_AllFields.RecNo();
    for (kbm_AllFields.First(); !kbm_AllFields.Eof(); kbm_AllFields.Next()) {
        if (Locked()) continue;
        // RecNo counts from 1 and ValueAt from 0, hence the minus one: the first record is read at
        // index 0.
        const bool on = SettingFlag(kbm_AllFields.FieldByName("Selected"), kbm_AllFields.RecNo() - 1);
        kbm_AllFields.Edit();
        kbm_AllFields.FieldByName("Selected").SetValue(Variant(on ? 0 : 1));
        kbm_AllFields.Post();
    }
    if (at > 0) kbm_AllFields.SetRecNo(at);
    kbm_AllFields.EnableControls();
    cg_AllFieldsTv->EndUpdate();
}

// ---- 保存

void Tfrm_InHosAllFields::Save() {
    TQmApplication& app = QmApplication();
    TCoreDM& dm = CoreDM();
    app.ShowProgressHint("正在保存必输项目，请稍候……");
    try {
        // Posts a pending edit so that the loop reads the values the user sees.
        if (kbm_AllFields.State() != DataSetState::Browse) kbm_AllFields.Post();
        const Field& name = kbm_AllFields.FieldByName("FieldName");
        const Field& des = kbm_AllFields.FieldByName("Des");
        const Field& ime = kbm_AllFields.FieldByName("ImeName");
        // Records are read by index without moving the cursor. Record r is stored as parameter r +
        // 1, with text such as "1;0;1;" meaning required, not editable, visible.
        for (int r = 0; r < kbm_AllFields.RecordCount(); ++r) {
            const int32_t n = r + 1;
            const std::string setting = FlagText(SettingFlag(kbm_AllFields.FieldByName("Selected"), r)) + ";" +
                                        FlagText(SettingFlag(kbm_AllFields.FieldByName("CanEdit"), r)) + ";" +
                                        FlagText(SettingFlag(kbm_AllFields.FieldByName("Visible"), r)) + ";";
            const std::string field = name.ValueAt(r).AsText();
            const std::string caption = des.ValueAt(r).IsNull() ? "" : des.ValueAt(r).AsText();
            // Stores the row's flags as a user parameter, with the field name and the caption as
            // its description.
            dm.SaveUserParameter(kSettingsProduct, SettingsProgram(), n, 0, 0, field, setting,
                                 caption);
            // Stores the input method under the workstation scope, with the caption plus "--输入法"
            // as its description; a null input method is written as empty text.
            app.SaveParameter(kSettingsProduct, SettingsProgram(), n + kImeParameterOffset,
                              kWorkstationScope,
                              ime.ValueAt(r).IsNull() ? "" : ime.ValueAt(r).AsText(), field,
                              caption + "--输入法");
        }
        app.HideProgressHint();
        MsgBox("参数设置成功！", "提示", ui::mb::IconInformation);
    } catch (const Abort&) {
        app.HideProgressHint();
        throw;
    } catch (const std::exception& e) {
        app.HideProgressHint();
        MsgBox(std::string("发生异常，数据保存失败。") + e.what(), "提示", ui::mb::IconError);
    }
    SetModalResult(ui::mr::Ok);
}

ui::ModalResult OpenAllFieldsSettings(const NameValueList& rows, const NameValueList& imes,
                                      int32_t mode) {
    // The window has no owner, so the unique_ptr frees it when the modal loop ends. The settings
    // are assigned before ShowModal because Shown reads them.
    std::unique_ptr<Tfrm_InHosAllFields> window(&ui::Form::Make<Tfrm_InHosAllFields>(nullptr));
    window->RowSettings = rows;
    window->ImeSettings = imes;
    window->Mode = mode;
    return window->ShowModal();
}

}  // namespace qm
