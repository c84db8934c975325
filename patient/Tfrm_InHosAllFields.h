#pragma once
// 必输项目设置: for each input row of the admission registration, whether it is required,
// editable and visible, and the input method it switches to. Opened by the admission window
// with its current settings; 保存 stores them as the user's parameters of the admission
// window's programme (rows as "required;editable;visible;", input methods per workstation).
// Rows 88 to 90 (the insurance institution rows, governed by the insurance setting) keep the
// required and visible flags they were given.

#include <cstdint>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/name_value_lines.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/style.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_InHosAllFields : public TDForm {
public:
    explicit Tfrm_InHosAllFields(ui::Component* owner);
    ~Tfrm_InHosAllFields() override;

    std::string ClassName() const override { return "Tfrm_InHosAllFields"; }

    // Set by the opener: the row settings and input methods by row name, and the mode
    // (0 the admission window, 1 to 3 its variants), which names the programme.
    NameValueList RowSettings;
    NameValueList ImeSettings;
    int32_t Mode = 0;

    // The programme the settings are stored under.
    int32_t SettingsProgram() const;
    // Ticks 必输 on every row (全选), or turns every row's 必输 over (反选).
    void SelectAll();
    void InvertSelection();
    // 保存: stores every row's settings; the window closes with OK also when storing failed.
    void Save();

    MemTable kbm_AllFields{"kbm_AllFields"};
    DataSource ds_AllFields{"ds_AllFields"};
    ui::Grid* cg_AllFields = nullptr;
    ui::GridTableView* cg_AllFieldsTv = nullptr;
    ui::GridLevel *cglv_Base = nullptr, *cglv_Ime = nullptr;
    ui::GridColumn *col_Visible = nullptr, *col_Selected = nullptr, *col_Des = nullptr,
                   *col_CanEdit = nullptr, *col_ImeName = nullptr, *col_RowNo = nullptr;
    ui::ActionList* ActionList1 = nullptr;
    ui::Action *Action_SelectAll = nullptr, *Action_Invert = nullptr, *Action_Save = nullptr,
               *Action_Cancel = nullptr;
    ui::BarManager* BarManager1 = nullptr;

protected:
    void LoadDesign() override;

private:
    void CreateGrid();
    void CreateCommands();
    void Shown();
    void TakeCallerSettings();
    void RowFocused();
    void TabChanged();
    void ToggleFocusedCell();
    bool Locked() const;

    ui::Style focused_style_, required_style_, plain_style_;
};

// Opens the window over the settings; answers OK once it stored (or tried to store) them.
ui::ModalResult OpenAllFieldsSettings(const NameValueList& rows, const NameValueList& imes,
                                      int32_t mode);

}  // namespace qm
