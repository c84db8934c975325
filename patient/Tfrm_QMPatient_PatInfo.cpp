/*
 * Shows one patient's record in a read-only vertical grid on the first tab and his merge records
 * in a grid on the second tab. Both tables are filled by host scripts each time the form is shown.
 * The category table builds the vertical grid's rows. The VAE19 row is the one editable cell: an
 * image combo whose items are the distinct VAE19 values of the merge records. Editing it parses
 * the choice into StayNumber and sets a flag, and leaving the row with the flag set reloads
 * kbm_PatInfo for that stay. PatientId and StayNumber must be set, by SetCommandParam or the
 * opener, before showing.
 */
#include "patient/Tfrm_QMPatient_PatInfo.h"

#include <memory>
#include <set>

#include "data/TCoreDM.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/grid_layout.h"

namespace qm {
namespace {

constexpr int32_t kMergeRecordsScript = 11954;
// Both Shown and LoadStay pass this script's arguments in the order stay number, then patient id.
constexpr int32_t kPatientStayScript = 1317;

struct InfoRow {
    const char* field;  // empty: a row no column fills
    const char* caption;
};
struct InfoCategory {
    const char* name;
    const char* caption;
    std::vector<InfoRow> rows;
};

// The table is built once on the first call and shared after that. Row order within a category is
// the order of the grid's rows, and a row's index names it when it has no field.
const std::vector<InfoCategory>& InfoCategories() {
    static const std::vector<InfoCategory> categories{
        {"cat_Person",
         "个人信息",
         {{"VAA03", "门诊号"},   {"VAA04", "住院号"},   {"VAA05", "姓名"},     {"IAK05", "医保号"},
          {"IAA05", "险类名称"}, {"VAA15", "身份证号"}, {"VAA16", "其他证件"}, {"ABW02", "性别"},
          {"VAA10", "年龄"},     {"VAA12", "出生日期"}, {"ABL02", "血型"},     {"ACK02", "婚姻状况"},
          {"ACC02", "国籍"},     {"AAY02", "学历"},     {"ABQ02", "民族"},     {"ACM02", "身份"},
          {"AAT02", "职业"},     {"ABC02", "费别"},     {"ABJ02", "医疗付款"}}},
        {"cat_Family",
         "家庭信息",
         {{"VAA33", "家庭住址"},
          {"VAA34", "家庭电话"},
          {"VAA36", "电子邮箱"},
          {"VAA35", "移动电话"},
          {"VAA20", "出生地点"},
          {"VAA30", "户籍电话"},
          {"VAA29", "户籍邮编"},
          {"VAA31", "区域"}}},
        {"cat_Unit",
         "单位信息",
         {{"VAA47", "工作单位"},
          {"VAA50", "单位邮编"},
          {"VAA48", "单位电话"},
          {"VAA51", "单位开户行"},
          {"VAA52", "单位帐号"}}},
        {"cat_Contact",
         "联系人信息",
         {{"VAA40", "联系人姓名"},
          {"VAA43", "联系人电话"},
          {"VAA42", "联系人地址"},
          {"VAA41", "联系人关系"}}},
        {"cat_Stay",
         "住院信息",
         {{"InDept", "入院科室"},   {"InWard", "入院病区"},   {"BCK01D", "当前科室"},
          {"VAE19", "入院次数"},    {"BCQ04B", "住院床位"},   {"BBY05", "护理等级"},
          {"BCE03A", "门诊医师"},   {"BCE03B", "责任护士"},   {"BCE03C", "住院医师"},
          {"", "主治医师"},         {"", "主任医师"},         {"BAK05A", "门诊诊断"},
          {"BAK05B", "中医诊断"},   {"BAK05C", "入院诊断"},   {"ABR02", "入院方式"},
          {"VAE08", "再入院"},      {"", "二级院转入"},       {"ABZ02", "入院待遇"},
          {"ABO02", "入院病况"},    {"ABK02", "住院目的"},    {"VAE11", "入院时间"},
          {"VAE83", "备注"}}},
    };
    return categories;
}

}  // namespace

Tfrm_QMPatient_PatInfo::Tfrm_QMPatient_PatInfo(ui::Component* owner) : TDForm(owner) {}

Tfrm_QMPatient_PatInfo::~Tfrm_QMPatient_PatInfo() {
    cvg_PatInfo->SetDataSource(nullptr);
    cg_BlGridTv1->SetDataSource(nullptr);
}

void Tfrm_QMPatient_PatInfo::LoadDesign() {
    SetCaption("病人信息-[浏览]");
    SetClientSize(520, 600);
    ds_MerageInfo.SetDataSet(&kbm_MerageInfo);
    ds_PatInfo.SetDataSet(&kbm_PatInfo);
    pc_Info = &Create<ui::PageControl>("pc_Info");
    pc_Info->SetParent(this);
    pc_Info->SetBounds(4, 4, 512, 556);
    ts_PatInfo = &pc_Info->AddPage({.name = "ts_PatInfo", .caption = "病人信息"});
    ts_Merage = &pc_Info->AddPage({.name = "ts_Merage", .caption = "合并记录"});
    CreateRows();
    CreateMergeGrid();
    btn_Close = &ui::Button::Add(*this, {.name = "btn_Close",
                                         .caption = "关闭",
                                         .modal_result = ui::mr::Cancel,
                                         .cancel = true,
                                         .bounds = ui::Rect::FromSize(440, 568, 75, 25)});
    OnShow = [this](ui::Form&) { Shown(); };
}

void Tfrm_QMPatient_PatInfo::CreateRows() {
    cvg_PatInfo = &Create<ui::VerticalGrid>("cvg_PatInfo");
    cvg_PatInfo->SetParent(ts_PatInfo);
    cvg_PatInfo->SetAlign(ui::Align::Client);
    ui::VerticalGrid& g = *cvg_PatInfo;
    for (const InfoCategory& c : InfoCategories()) {
        ui::VerticalGridRow& category = g.AddCategory({.name = c.name, .caption = c.caption});
        for (const InfoRow& r : c.rows) {
            const std::string field = r.field;
            // Rows without a field are named by category and position. For example, the tenth row
            // of cat_Stay (index 9) becomes col_cat_Stay_9, while a row with a field becomes col_
            // plus the field.
            const std::string name = field.empty() ? std::string("col_") + c.name + "_" +
                                                         std::to_string(&r - c.rows.data())
                                                   : "col_" + field;
            // Every row is read-only but the stay chooser, which takes no column.
            const bool chooser = field == "VAE19";
            // The chooser gets an empty field, so picking a value never writes into kbm_PatInfo.
            // Every other row is bound and not editable.
            ui::RowDef def{.name = name,
                           .caption = r.caption,
                           .field = chooser ? std::string() : field,
                           .parent = &category,
                           .editing = chooser};
            // VAE08 is shown as a check box that reads 1 as ticked and 0 as unticked.
            if (field == "VAE08") {
                ui::VerticalGridRow& check = g.AddEditorRow<ui::CheckBoxProperties>(def);
                static_cast<ui::CheckBoxProperties&>(check.Properties())
                    .SetValues(Variant(1), Variant(0));
            } else if (chooser) {
                // The chooser row is kept in col_VAE19 so that both grid handlers and
                // FillStayChoices can find it. It must exist before Shown runs.
                col_VAE19 = &g.AddEditorRow<ui::ImageComboBoxProperties>(def);
            } else {
                g.AddEditorRow(def);
            }
        }
    }
    g.SetDataSource(&ds_PatInfo);
    // Editing only records the choice; the reload waits until focus leaves the chooser row, in the
    // next handler.
    g.OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        if (&row == col_VAE19) StayEdited();
    };
    g.OnFocusedRowChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow* from,
                                   ui::VerticalGridRow*) {
        // The flag is cleared before any reload. A choice that parsed to 0, such as the empty
        // entry, loads nothing and leaves the shown record as it was.
        if (from == col_VAE19 && stay_edited_) {
            stay_edited_ = false;
            if (StayNumber != 0) LoadStay();
        }
    };
}

void Tfrm_QMPatient_PatInfo::CreateMergeGrid() {
    cg_BlGrid = &Create<ui::Grid>("cg_BlGrid");
    cg_BlGrid->SetParent(ts_Merage);
    cg_BlGrid->SetAlign(ui::Align::Client);
    cg_BlGridTv1 = &cg_BlGrid->CreateView("cg_BlGridTv1");
    cg_BlGridTv1->SetDataSource(&ds_MerageInfo);
    // Every data option is off, so the merge records can only be viewed.
    cg_BlGridTv1->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    cg_BlGridTv1->OptionsView().indicator = true;
    cg_BlGridTv1->OptionsView().indicator_row_numbers = true;
    cg_BlGrid->AddLevel({.name = "cg_BlGridLevel1", .caption = "被合并病人资料", .view = cg_BlGridTv1});
    pm_Merage = &AddGridLayoutMenu(*this, "pm_Merage", *cg_BlGridTv1);
}

void Tfrm_QMPatient_PatInfo::SetCommandParam(const std::string& text) {
    int64_t id = 0;
    // Anything that is not an integer in the 32-bit range, such as "12a" or "99999999999", gives
    // PatientId 0. StayNumber is reset to 1 whatever the text.
    PatientId = TryParseInteger(Trim(text), id) && id >= INT32_MIN && id <= INT32_MAX
                    ? static_cast<int32_t>(id)
                    : 0;
    StayNumber = 1;
}

// ---- Showing

void Tfrm_QMPatient_PatInfo::Shown() {
    TCoreDM& dm = CoreDM();
    // Table events stay suspended across both loads. They are resumed on every path, and when a
    // load throws, the exception is rethrown after resuming.
    dm.SuspendTableEvents(kbm_MerageInfo);
    dm.SuspendTableEvents(kbm_PatInfo);
    try {
        dm.OpenSQLToTable(kbm_MerageInfo,
                          dm.FormatScript(kMergeRecordsScript, {Variant(PatientId)}), true, true);
        dm.OpenSQLToTable(kbm_PatInfo,
                          dm.FormatScript(kPatientStayScript, {Variant(StayNumber), Variant(PatientId)}),
                          true, true);
    } catch (...) {
        dm.ResumeTableEvents(kbm_MerageInfo, 0);
        dm.ResumeTableEvents(kbm_PatInfo, 0);
        throw;
    }
    dm.ResumeTableEvents(kbm_MerageInfo, 0);
    dm.ResumeTableEvents(kbm_PatInfo, 0);
    // The choices are refilled on each showing, after both loads, because they read kbm_MerageInfo
    // and the loaded VAE19 of kbm_PatInfo.
    FillStayChoices();
    // The merge view takes its columns from the first loaded result and applies the stored layout
    // once; later showings keep those columns.
    if (cg_BlGridTv1->ColumnCount() == 0) {
        cg_BlGridTv1->CreateColumnsFromFields();
        LoadGridLayout(*cg_BlGridTv1);
    }
}

// The stays of the merge records, each once, in their order; an empty entry chooses none.
void Tfrm_QMPatient_PatInfo::FillStayChoices() {
    // The cast matches the ImageComboBox properties that CreateRows gave this row.
    auto& choices = static_cast<ui::ImageComboBoxProperties&>(col_VAE19->Properties());
    choices.Items().clear();
    choices.AddItem("", Variant(""));
    // Values are compared by their text. For example, merge rows with VAE19 values 1, 2, 1 give
    // the items "", "1", "2".
    std::set<std::string> seen;
    Field* stay = kbm_MerageInfo.FindField("VAE19");
    // When the merge records have no VAE19 field, only the empty entry is offered.
    for (int r = 0; stay && r < kbm_MerageInfo.RecordCount(); ++r) {
        const Variant v = stay->ValueAt(r);
        if (v.IsNull() || !seen.insert(v.AsText()).second) continue;
        choices.AddItem(v.AsText(), Variant(v.AsText()));
    }
    Field* shown = kbm_PatInfo.FindField("VAE19");
    // The cell shows the loaded VAE19 as text. It shows the empty entry when kbm_PatInfo is empty,
    // lacks the field or holds null.
    const Variant current = shown && !kbm_PatInfo.IsEmpty() ? shown->ValueAt(0) : Variant();
    cvg_PatInfo->SetCellValue(*col_VAE19, 0,
                              current.IsNull() ? Variant("") : Variant(current.AsText()));
    // The flag is cleared after the cell is written, so the value set here is not taken as a
    // pending choice.
    stay_edited_ = false;
}

void Tfrm_QMPatient_PatInfo::StayEdited() {
    const Variant chosen = cvg_PatInfo->CellValue(*col_VAE19);
    int64_t n = 0;
    // The empty entry, or any text that is not a 32-bit integer, gives 0, which the focus handler
    // treats as nothing to load.
    StayNumber = !chosen.IsNull() && TryParseInteger(Trim(chosen.AsText()), n) &&
                         n >= INT32_MIN && n <= INT32_MAX
                     ? static_cast<int32_t>(n)
                     : 0;
    stay_edited_ = true;
}

void Tfrm_QMPatient_PatInfo::LoadStay() {
    TCoreDM& dm = CoreDM();
    // Only the patient table is reloaded; the merge records and the choice list stay as they are.
    dm.OpenSQLToTable(kbm_PatInfo,
                      dm.FormatScript(kPatientStayScript, {Variant(StayNumber), Variant(PatientId)}),
                      true, true);
}

ui::ModalResult OpenPatientInformation(int32_t vaa01, int32_t vae19) {
    // The pointer owns the window and destroys it when the modal loop returns. The ids are set
    // directly, so the stay shown is vae19 rather than the 1 that SetCommandParam would give.
    std::unique_ptr<Tfrm_QMPatient_PatInfo> window(
        &ui::Form::Make<Tfrm_QMPatient_PatInfo>(nullptr));
    window->PatientId = vaa01;
    window->StayNumber = vae19;
    return window->ShowModal();
}

}  // namespace qm
