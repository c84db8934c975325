/*
 * Edits one existing patient record in a vertical grid bound to the in-memory table kbm_PatInfo
 * and stores it through a database procedure. LoadDesign opens the lookup lists, builds rows and
 * commands, and hooks the table's BeforePost, the form's OnShow and OnCloseQuery. SetCommandParam
 * must run before the form shows, since Shown loads the record by the PatientId it sets. Edits of
 * the identity number, birth date, age and age unit keep those fields consistent through the card
 * reader and CoreDM's age helpers, and pickers copy chosen columns into the record. Save posts and
 * checks the row, then Store sends the whole table as XML; unstored_ makes a later close ask
 * first.
 */
#include "patient/TfrmQMPatient_VAA1_New.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/db/param_type.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"
#include "ui/editor_rows.h"
#include "ui/open_form_registry.h"

namespace qm {
namespace {

// Lookup lists: script, table.
constexpr int32_t kPatientScript = 601;
// Run by VipCardFree with the patient id and the quoted card number; any returned row means the
// card is taken.
constexpr int32_t kVipCardScript = 1759;
// Picker lists handed to DataPicker; each picker names the picker fields it copies and the record
// fields they go to.
constexpr int32_t kOccupationPicker = 595;
constexpr int32_t kPatientClassPicker = 4169;
constexpr int32_t kLearnedFromPicker = 617;
constexpr int32_t kRegionPicker = 207;
constexpr int32_t kAddressPicker = 598;
constexpr int32_t kWorkUnitPicker = 600;
// The address picker lists regions of this level (counties, with their province and city).
constexpr int32_t kAddressLevel = 3;
// Mode passed to every picker call except the work-unit one, which uses kWorkUnitPickerMode.
constexpr int32_t kPickerMode = 1572865;
constexpr int32_t kWorkUnitPickerMode = 1;

// Accepts 15 digits, or 17 digits followed by a digit or X/x; for example "11111111111111111X"
// passes and 16 digits do not. The row also caps input at 18 characters, the longer form.
constexpr const char* kIDNumberMask = R"(\d{15}|\d{17}[0-9Xx])";

// The age mode is kept by the host for every program.
constexpr int32_t kAgeModeProduct = 9999;
constexpr int32_t kAgeModeProgram = 9999;
// Read once in Shown; the text is turned into age_mode_ with IntegerOfText and passed to CalcAge.
constexpr int32_t kAgeModeParam = 58;

// The statement that stores the patient, line by line as the procedure's callers write it.
constexpr const char* kStoreLine1 = "Declare @Id integer ";
// Store appends the record's id directly after this line, so an id of 42 gives "set @id =42" and
// the procedure receives the existing id in its in/out parameter.
constexpr const char* kStoreLine2 = "set @id =";
constexpr const char* kStoreLine3 =
    "Exec QMPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 ";
// Returns the id the procedure leaves in @Id as a column named VAA01.
constexpr const char* kStoreLine4 = "Select @Id As VAA01";
// Log level passed to LogQuery just before the statement runs.
constexpr int kStoreLogLevel = 11;

// Trims, parses as a 64-bit integer and returns 0 for text that does not parse or lies outside the
// int32 range: " 42 " gives 42, "" and "3000000000" give 0. ValidateAge therefore treats blank or
// non-numeric input as 0, which is out of range.
int32_t IntegerOfText(const std::string& text) {
    int64_t n = 0;
    return TryParseInteger(Trim(text), n) && n >= INT32_MIN && n <= INT32_MAX
               ? static_cast<int32_t>(n)
               : 0;
}

// Reads a picker result field as text for copying into the record; the host result is checked with
// CheckHostCall.
std::string FieldText(ComPtr<IQMField> field) {
    std::string text;
    CheckHostCall(field->GetAsString(text), field.Get());
    return text;
}

// The text a record document carries for a value: the workstation's text forms.
std::string DocumentText(const Variant& value) { return value.AsText(); }

// The birth date a record holds; the zero date stands for none, as in records of other callers.
bool HoldsDate(const Field& field) { return !field.IsNull() && !field.AsDateTime().IsZero(); }

}  // namespace

TfrmQMPatient_VAA1_New::TfrmQMPatient_VAA1_New(ui::Component* owner) : TDForm(owner) {}

// The BeforePost hook captures this, so it is cleared before the form goes away; a later post on
// the table would otherwise call into a destroyed form.
TfrmQMPatient_VAA1_New::~TfrmQMPatient_VAA1_New() { kbm_PatInfo.BeforePost = nullptr; }

// ---- Creation

void TfrmQMPatient_VAA1_New::LoadDesign() {
    SetCaption("病人信息-[修改]");
    SetClientSize(460, 560);
    LoadLookups();
    CreateRows();
    CreateCommands();

    // A workstation without a reader edits by hand; a reader that cannot open its default
    // device still parses typed numbers.
    try {
        card_reader_ = QmApplication().GetIDCardReader();
    } catch (const std::exception&) {
        card_reader_.Reset();
    }
    if (card_reader_) {
        int32_t opened = 0;
        card_reader_->OpenDevice("Default", opened);
    }

    // Runs on every post, including the posts made by pickers, the card reader and Save, so the
    // name abbreviations follow the name each time.
    kbm_PatInfo.BeforePost = [this](MemTable&) { BeforePost(); };
    OnShow = [this](ui::Form&) { Shown(); };
    // ConfirmDiscard may turn can_close off after asking the user.
    OnCloseQuery = [this](ui::Form&, bool& can_close) { ConfirmDiscard(can_close); };
}

// Opens each list table from its script number and binds it to the data source the lookup rows
// use. ds_PatInfo is bound here, but its table is only filled in Shown.
void TfrmQMPatient_VAA1_New::LoadLookups() {
    struct Lookup {
        MemTable& table;
        DataSource& source;
        int32_t script;
    };
    const Lookup lookups[] = {
        {kbm_Sex, ds_Sex, 592},           {kbm_Ageunit, ds_Ageunit, 591},
        {kbm_Nation, ds_Nation, 596},     {kbm_Bloodtype, ds_Bloodtype, 1339},
        {kbm_Marry, ds_Marry, 593},       {kbm_EduLevel, ds_EduLevel, 43},
        {kbm_NationLi, ds_NationLi, 39},  {kbm_WorkType, ds_WorkType, 594},
        {kbm_FeeStyle, ds_FeeStyle, 575}, {kbm_Payment, ds_Payment, 553},
        {kbm_FamliyRe, ds_FamliyRe, 597}, {kbm_PayStyle, ds_PayStyle, 599},
    };
    TCoreDM& dm = CoreDM();
    for (const Lookup& l : lookups) {
        dm.OpenSQLToTable(l.table, GetScript(l.script), true, true);
        l.source.SetDataSet(&l.table);
    }
    ds_PatInfo.SetDataSet(&kbm_PatInfo);
}

void TfrmQMPatient_VAA1_New::CreateRows() {
    // A row counts as required exactly when its header style is this object (see IsRequired), so
    // every row that must be filled is created with S_MustInput.
    S_MustInput = &CoreDM().StyleByName("S_MustInput");
    cvg_InHos = &Create<ui::VerticalGrid>("cvg_InHos");
    cvg_InHos->SetParent(this);
    cvg_InHos->SetAlign(ui::Align::Client);
    cvg_InHos->SetDataSource(&ds_PatInfo);
    // The grid edits the single loaded record only; appending, inserting and deleting are switched
    // off.
    cvg_InHos->OptionsData() = {
        .editing = true, .appending = false, .inserting = false, .deleting = false};
    cvg_InHos->OptionsBehavior().always_show_editor = true;
    cvg_InHos->OptionsBehavior().go_to_next_cell_on_enter = true;
    ui::VerticalGrid& g = *cvg_InHos;

    EditorRows rows(g);
    auto category = [&rows](const char* name, const char* caption, bool visible = true) {
        return rows.Category(name, caption, visible);
    };
    auto text = [&rows](ui::VerticalGridRow* parent, const char* field, const char* caption,
                        int max_length = 0, ui::Style* style = nullptr) {
        return rows.Text(parent, field, caption, max_length, style);
    };
    auto read_only = [&rows](ui::VerticalGridRow* parent, const char* field, const char* caption) {
        return rows.ReadOnly(parent, field, caption);
    };
    auto masked = [&rows](ui::VerticalGridRow* parent, const char* field, const char* caption,
                          const char* mask, int max_length = 0) {
        return rows.Masked(parent, field, caption, mask, max_length);
    };
    // Lookup rows are named "col_" plus the field name, store the key field and show the list
    // field of the bound list.
    auto lookup = [&g](ui::VerticalGridRow* parent, const char* field, const char* caption,
                       DataSource& list, const char* key, const char* shown) {
        ui::VerticalGridRow& row =
            g.AddEditorRow<ui::LookupComboBoxProperties>({.name = std::string("col_") + field,
                                                          .caption = caption,
                                                          .field = field,
                                                          .parent = parent});
        auto& p = static_cast<ui::LookupComboBoxProperties&>(row.Properties());
        p.SetListSource(&list);
        p.SetKeyFieldNames(key);
        p.SetListFieldNames(shown);
        return &row;
    };
    auto picker = [&rows](ui::VerticalGridRow* parent, const char* field, const char* caption,
                          std::function<void()> pick, ui::Style* style = nullptr) {
        return rows.Button(parent, field, caption, std::move(pick), style);
    };
    // Unbound rows have no field, so what is typed there never reaches kbm_PatInfo and so never
    // reaches the stored XML.
    auto unbound = [&g](ui::VerticalGridRow* parent, const char* name, const char* caption) {
        return &g.AddEditorRow({.name = name, .caption = caption, .parent = parent});
    };

    cat_Base = category("cat_Base", "基本信息");
    read_only(cat_Base, "VAA03", "门诊号");
    col_VAA04 = read_only(cat_Base, "VAA04", "住院号");
    col_VAA05 = text(cat_Base, "VAA05", "姓名", 64, S_MustInput);
    lookup(cat_Base, "ABW01", "性别", ds_Sex, "ABW01", "ABW02");
    // One row holding two cells, age (VAA10) twice as wide as its unit (AAU01); the S_MustInput
    // header makes the whole row required.
    col_Age =
        &g.AddMultiEditorRow({.name = "col_Age", .parent = cat_Base, .header_style = S_MustInput},
                             {{.caption = "年龄", .field = "VAA10", .width = 2},
                              {.caption = "", .field = "AAU01", .width = 1}});
    auto& age = col_Age->Cell(0).SetProperties<ui::SpinEditProperties>();
    age.SetMaxLength(3);
    // The age cell is checked by ValidateAge, and a changed age moves the birth date through
    // AgeChanged.
    age.OnValidate = [this](ui::ValidateArgs& a) { ValidateAge(a); };
    age.OnEditValueChanged = [this](ui::Component&) { AgeChanged(); };
    auto& unit = col_Age->Cell(1).SetProperties<ui::LookupComboBoxProperties>();
    unit.SetListSource(&ds_Ageunit);
    unit.SetKeyFieldNames("AAU01");
    unit.SetListFieldNames("AAU02");
    // A changed unit recomputes the birth date in AgeUnitChanged.
    unit.OnEditValueChanged = [this](ui::Component&) { AgeUnitChanged(); };
    col_VAA12 = &g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_VAA12", .caption = "出生日期", .field = "VAA12", .parent = cat_Base});
    // The birth date is checked against the identity number, and a changed date recomputes age and
    // unit.
    col_VAA12->Properties().OnValidate = [this](ui::ValidateArgs& a) { ValidateBirthDate(a); };
    col_VAA12->Properties().OnEditValueChanged = [this](ui::Component&) { BirthDateChanged(); };
    col_VAA15 = masked(cat_Base, "VAA15", "身份证号", kIDNumberMask, 18);
    text(cat_Base, "VAA16", "其他证件", 50);
    // Patient class is required and read-only, so it can only be set through its picker, which
    // copies the picker's BDP02 into the record's BDP02.
    col_BDP02 = picker(
        cat_Base, "BDP02", "病人类别",
        [this] {
            PickSimple(kPatientClassPicker, kPickerMode, {{"BDP02", "BDP02"}});
        },
        S_MustInput);
    col_BDP02->Properties().SetReadOnly(true);
    // Fee type is shown from its list but cannot be edited here.
    lookup(cat_Base, "ABC02", "费别", ds_FeeStyle, "ABC02", "ABC02")
        ->Properties()
        .SetReadOnly(true);
    lookup(cat_Base, "ABJ01", "医疗付款", ds_Payment, "ABJ01", "ABJ02");
    text(cat_Base, "IAK05", "医保号", 30);
    text(cat_Base, "IAA05", "险类名称", 50);

    cat_Person = category("cat_Person", "个人信息");
    lookup(cat_Person, "ABL01", "血型", ds_Bloodtype, "ABL01", "ABL02");
    lookup(cat_Person, "ACK01", "婚姻状况", ds_Marry, "ACK01", "ACK02");
    lookup(cat_Person, "ACC02", "国籍", ds_Nation, "ACC02", "ACC02");
    lookup(cat_Person, "ABQ02", "民族", ds_NationLi, "ABQ02", "ABQ02");
    lookup(cat_Person, "VAA38", "学历", ds_EduLevel, "AAY02", "AAY02");
    lookup(cat_Person, "ACM02", "身份", ds_WorkType, "ACM02", "ACM02");
    picker(cat_Person, "AAT02", "职业", [this] {
        PickSimple(kOccupationPicker, kPickerMode, {{"AAT02", "AAT02"}});
    });
    picker(cat_Person, "BDX02", "了解途径", [this] {
        PickSimple(kLearnedFromPicker, kPickerMode, {{"BDX02", "BDX02"}});
    });
    // Birth address and native place are shown without an editor.
    read_only(cat_Person, "VAA20", "出生地址");
    read_only(cat_Person, "VAA25", "籍贯");
    text(cat_Person, "VAA64", "备注", 255);

    cat_Family = category("cat_Family", "家庭信息");
    picker(cat_Family, "VAA31", "区域", [this] {
        // The region picker copies its ABU02 column into the record's VAA31.
        PickSimple(kRegionPicker, kPickerMode, {{"ABU02", "VAA31"}});
    });
    picker(cat_Family, "VAA28", "户口地址", [this] { PickAddress(); });
    masked(cat_Family, "VAA30", "户籍电话", kPhoneMask);
    masked(cat_Family, "VAA29", "户籍邮编", R"(\d{0,6})", 6);
    text(cat_Family, "VAA33", "常住地址", 100);
    text(cat_Family, "VAA34", "家庭电话", 20);
    masked(cat_Family, "VAA35", "移动电话", R"(\d{0,11})", 11);
    masked(cat_Family, "VAA36", "电子邮箱", kMailMask, 50);

    cat_Unit = category("cat_Unit", "单位信息");
    picker(cat_Unit, "VAA47", "工作单位", [this] { PickWorkUnit(); });
    masked(cat_Unit, "VAA48", "单位电话", kPhoneMask);
    text(cat_Unit, "VAA50", "单位邮编", 6);
    text(cat_Unit, "VAA49", "单位地址", 100);
    text(cat_Unit, "VAA51", "单位开户行", 50);
    text(cat_Unit, "VAA52", "单位帐号", 50);

    cat_Contact = category("cat_Contact", "联系人信息");
    text(cat_Contact, "VAA40", "联系人姓名", 64);
    lookup(cat_Contact, "VAA41", "联系人关系", ds_FamliyRe, "AAZ02", "AAZ02");
    text(cat_Contact, "VAA43", "联系人电话", 20);
    picker(cat_Contact, "VAA42", "联系人地址", nullptr);

    // The VIP category starts hidden; SetCommandParam hides it again.
    cat_VIP = category("cat_VIP", "VIP卡信息", false);
    col_VAA02 = text(cat_VIP, "VAA02", "VIP卡号", 20);
    ui::VerticalGridRow& amount = g.AddEditorRow<ui::CurrencyEditProperties>(
        {.name = "col_VBM04", .caption = "预存金额", .field = "VBM04", .parent = cat_VIP});
    // Prepaid amount accepts 0 to 1000000.
    static_cast<ui::CurrencyEditProperties&>(amount.Properties()).SetRange(0, 1000000);
    unbound(cat_VIP, "col_GiftAmount", "赠送金额");
    unbound(cat_VIP, "col_Salesman", "业务员");
    unbound(cat_VIP, "col_ValidTo", "有效期");

    // Deposit rows start hidden; ShowRows shows this category only when ModeText is "Append".
    cat_Deposit = category("cat_Deposit", "预交款信息", false);
    text(cat_Deposit, "VBL03", "实际票号");
    lookup(cat_Deposit, "VBL14", "交款方式", ds_PayStyle, "BBP02", "BBP02");
    g.AddEditorRow<ui::CurrencyEditProperties>(
        {.name = "col_VBL13", .caption = "金额", .field = "VBL13", .parent = cat_Deposit});
    unbound(cat_Deposit, "col_SettleNo", "结算号码");
    text(cat_Deposit, "BAQ03B", "交款单位");
    text(cat_Deposit, "BBO02", "开户行");
    text(cat_Deposit, "VBL11", "帐号");

    // The number is parsed once, when focus moves off the identity number row, not on each
    // keystroke.
    cvg_InHos->OnFocusedRowChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow* from,
                                            ui::VerticalGridRow* to) {
        if (from == col_VAA15 && to != col_VAA15) IDNumberLeft();
    };
}

void TfrmQMPatient_VAA1_New::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // Actions whose controls are hidden are skipped when executed.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    Action_Save = &ActionList1->Add({.name = "Action_Save",
                                     .caption = "保存(F5)",
                                     .shortcut = "F5",
                                     .on_execute = [this](ui::Action&) { Save(); }});
    // Cancel just closes, so an unsaved edit is caught by ConfirmDiscard through OnCloseQuery.
    Action_Cancel = &ActionList1->Add({.name = "Action_Cancel",
                                       .caption = "取消(F6)",
                                       .shortcut = "F6",
                                       .on_execute = [this](ui::Action&) { Close(); }});

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    // Buttons in the same group index act as one choice; "show all" and "visit all" start pressed,
    // matching what Shown sets up.
    btn_ShowAll = &bars.Add<ui::BarButton>({.name = "btn_ShowAll",
                                            .caption = "显示所有",
                                            .style = ui::BarButtonStyle::Check,
                                            .group_index = 1,
                                            .down = true,
                                            .on_click = [this](ui::BarItem&) { ShowRows(true); }});
    btn_ShowMust =
        &bars.Add<ui::BarButton>({.name = "btn_ShowMust",
                                  .caption = "只显示必输项",
                                  .style = ui::BarButtonStyle::Check,
                                  .group_index = 1,
                                  .on_click = [this](ui::BarItem&) { ShowRows(false); }});
    btn_CursorAll =
        &bars.Add<ui::BarButton>({.name = "btn_CursorAll",
                                  .caption = "光标经过所有",
                                  .style = ui::BarButtonStyle::Check,
                                  .group_index = 2,
                                  .down = true,
                                  .on_click = [this](ui::BarItem&) { VisitRows(true); }});
    btn_CursorMust =
        &bars.Add<ui::BarButton>({.name = "btn_CursorMust",
                                  .caption = "光标只经过必须项",
                                  .style = ui::BarButtonStyle::Check,
                                  .group_index = 2,
                                  .on_click = [this](ui::BarItem&) { VisitRows(false); }});
    // Both menus are hidden again by SetCommandParam.
    sub_Show = &bars.Add<ui::BarSubItem>(
        {.name = "sub_Show", .caption = "显示", .items = {btn_ShowAll, btn_ShowMust}});
    sub_Input = &bars.Add<ui::BarSubItem>(
        {.name = "sub_Input", .caption = "输入", .items = {btn_CursorAll, btn_CursorMust}});
    // Ctrl+N reads the card although the button never shows.
    btn_ReadCard = &bars.Add<ui::BarButton>({.name = "btn_ReadCard",
                                             .caption = "刷卡",
                                             .shortcut = "Ctrl+N",
                                             .shortcut_only = true,
                                             .on_click = [this](ui::BarItem&) { ReadCard(); }});
    // Offered by the admission editor; inert here.
    ui::BarEdit& search = bars.Add<ui::BarEdit>({.name = "edt_VAA03", .caption = "门诊号"});
    // These buttons are created hidden and have no click handler.
    ui::BarButton& settings =
        bars.Add<ui::BarButton>({.name = "btn_MustSet", .caption = "必输项设置", .visible = false});
    ui::BarButton& refresh =
        bars.Add<ui::BarButton>({.name = "btn_Refresh", .caption = "刷新", .visible = false});
    ui::BarButton& repeat =
        bars.Add<ui::BarButton>({.name = "btn_Continue", .caption = "连续增加", .visible = false});
    ui::BarButton& save = bars.Add<ui::BarButton>({.name = "btn_Save", .action = Action_Save});
    ui::BarButton& cancel =
        bars.Add<ui::BarButton>({.name = "btn_Cancel", .action = Action_Cancel});
    bars.AddBar("Bar1", "工具栏",
                {sub_Show, sub_Input, &search, &settings, &refresh, &repeat, btn_ReadCard});
    bars.AddBar("Bar2", "按钮", {&save, &cancel});
}

// Takes the visit and patient ids from name-value text: a line VAA01=1234 gives PatientId 1234,
// and a missing or non-numeric value gives 0. ModeText is fixed to "Modify", so the deposit
// category stays hidden, and the display menus, VIP category and inpatient number row are hidden.
void TfrmQMPatient_VAA1_New::SetCommandParam(const std::string& text) {
    ModeText = "Modify";
    WardId = 0;
    VisitId = IntegerOfText(LineValue(text, "VAA07"));
    PatientId = IntegerOfText(LineValue(text, "VAA01"));
    sub_Show->SetVisible(false);
    sub_Input->SetVisible(false);
    cat_VIP->SetVisible(false);
    col_VAA04->SetVisible(false);
}

// ---- Showing the record

void TfrmQMPatient_VAA1_New::Shown() {
    // Every row starts as a tab stop and focus starts on the name row.
    VisitRows(true);
    FocusControl(cvg_InHos);
    cvg_InHos->FocusRow(col_VAA05);

    std::string mode;
    QmApplication().ReadParameter(kAgeModeProduct, kAgeModeProgram, kAgeModeParam, 1, mode);
    age_mode_ = IntegerOfText(mode);

    TCoreDM& dm = CoreDM();
    // Loads the record for PatientId; if none comes back the table stays empty and Store falls
    // back to PatientId for the id.
    dm.OpenSQLToTable(kbm_PatInfo, dm.FormatScript(kPatientScript, {Variant(PatientId)}), false,
                      true);
}

// Fills ABBRP and ABBRW with abbreviations of the name (VAA05) under kIMEPinyin and kIMEWubi; a
// table lacking the name field is left alone, and either target field is skipped when absent.
void TfrmQMPatient_VAA1_New::BeforePost() {
    Field* name = kbm_PatInfo.FindField("VAA05");
    if (!name) return;
    const std::string text = name->AsString();
    if (Field* p = kbm_PatInfo.FindField("ABBRP"))
        p->SetAsString(CommonUtil().GetIMEAbbr(text, kIMEPinyin));
    if (Field* w = kbm_PatInfo.FindField("ABBRW"))
        w->SetAsString(CommonUtil().GetIMEAbbr(text, kIMEWubi));
}

// Compares style pointers, not style contents, so only rows created with S_MustInput count.
bool TfrmQMPatient_VAA1_New::IsRequired(const ui::VerticalGridRow& row) const {
    return row.HeaderStyle() == S_MustInput;
}

// The first pass shows or hides every non-required data row; the second shows a category only if
// at least one child is still visible. With all false, cat_Base keeps its name, age and patient
// class rows and is the only category still shown, because the other categories hold no required
// row.
void TfrmQMPatient_VAA1_New::ShowRows(bool all) {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows())
        if (!row->IsCategory() && !IsRequired(*row)) row->SetVisible(all);
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        if (!row->IsCategory()) continue;
        bool any = false;
        for (ui::VerticalGridRow* child : row->Children()) any = any || child->Visible();
        row->SetVisible(any && (row != cat_Deposit || ModeText == "Append"));
    }
}

// Required rows and categories keep their tab stop, so "required only" makes the cursor skip the
// optional rows.
void TfrmQMPatient_VAA1_New::VisitRows(bool all) {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows())
        if (!row->IsCategory() && !IsRequired(*row)) row->SetTabStop(all);
}

// ---- Identity card

void TfrmQMPatient_VAA1_New::IDNumberLeft() {
    if (!card_reader_ || !kbm_PatInfo.Active()) return;
    const std::string number(Trim(kbm_PatInfo.FieldByName("VAA15").AsString()));
    if (number.empty()) return;
    int32_t parsed = 0;
    CheckHostCall(card_reader_->ParseIDNumber(number, 0, parsed), card_reader_.Get());
    if (parsed != 1) return;
    int32_t age = 0, sex = 0;
    std::string id_number, nation;
    DateTime birth;
    IQMIDCard& r = *card_reader_;
    CheckHostCall(r.GetAge(age), &r);
    CheckHostCall(r.GetIDNumber(id_number), &r);
    CheckHostCall(r.GetBirthDate(birth), &r);
    CheckHostCall(r.GetSexCode(sex), &r);
    CheckHostCall(r.GetNation(nation), &r);
    kbm_PatInfo.Edit();
    kbm_PatInfo.FieldByName("VAA10").SetValue(Variant(age));
    kbm_PatInfo.FieldByName("VAA15").SetValue(Variant(id_number));
    kbm_PatInfo.FieldByName("VAA12").SetValue(Variant(birth));
    kbm_PatInfo.FieldByName("ABW01").SetValue(Variant(sex));
    kbm_PatInfo.FieldByName("ABQ02").SetValue(Variant(nation));
    // Posting runs BeforePost and leaves the table in browse state again.
    kbm_PatInfo.Post();
}

// A reader missing at load is asked for again here, so a reader attached later can still be used.
void TfrmQMPatient_VAA1_New::ReadCard() {
    if (!card_reader_) card_reader_ = QmApplication().GetIDCardReader();
    if (!card_reader_) return;
    IQMIDCard& r = *card_reader_;
    int32_t read = 0;
    CheckHostCall(r.ReadCard(-1, read), &r);
    // Only a read that reports 1 changes the record.
    if (read != 1) return;
    int32_t age = 0, sex = 0;
    std::string name, id_number, nation;
    DateTime birth;
    CheckHostCall(r.GetName(name), &r);
    CheckHostCall(r.GetAge(age), &r);
    CheckHostCall(r.GetIDNumber(id_number), &r);
    CheckHostCall(r.GetBirthDate(birth), &r);
    CheckHostCall(r.GetSexCode(sex), &r);
    CheckHostCall(r.GetNation(nation), &r);
    // The open cell edit is dropped first so its pending text cannot overwrite the values from the
    // card once the edit is finished.
    cvg_InHos->CancelEdit();
    kbm_PatInfo.Edit();
    kbm_PatInfo.FieldByName("VAA05").SetValue(Variant(name));
    kbm_PatInfo.FieldByName("VAA10").SetValue(Variant(age));
    kbm_PatInfo.FieldByName("VAA15").SetValue(Variant(id_number));
    kbm_PatInfo.FieldByName("VAA12").SetValue(Variant(birth));
    kbm_PatInfo.FieldByName("ABW01").SetValue(Variant(sex));
    kbm_PatInfo.FieldByName("ABQ02").SetValue(Variant(nation));
    kbm_PatInfo.Post();
}

// ---- Birth date and age

bool TfrmQMPatient_VAA1_New::HasBirthDate() const {
    Field* f = kbm_PatInfo.FindField("VAA12");
    return f && HoldsDate(*f);
}

// A date the editor cannot parse is reported with the typed text. A parsed date passes when it is
// empty, when there is no reader or no identity number, or when the reader cannot parse the
// number. Otherwise only the date parts are compared, and any difference rejects the entry.
void TfrmQMPatient_VAA1_New::ValidateBirthDate(ui::ValidateArgs& args) {
    const std::string typed = args.display_value.AsText();
    if (args.error) {
        args.error_text = "日期[" + typed + "]格式有误！";
        return;
    }
    const Variant value = col_VAA12->Properties().ValueOf(args.display_value);
    const std::string id_number(
        kbm_PatInfo.Active() ? Trim(kbm_PatInfo.FieldByName("VAA15").AsString()) : "");
    if (value.IsNull() || !card_reader_ || id_number.empty()) return;
    // The date is held against the birth date of the record's own identity number; a number
    // the reader cannot decode proves nothing either way.
    int32_t parsed = 0;
    CheckHostCall(card_reader_->ParseIDNumber(id_number, 0, parsed), card_reader_.Get());
    if (parsed != 1) return;
    DateTime on_card;
    CheckHostCall(card_reader_->GetBirthDate(on_card), card_reader_.Get());
    if (value.AsDateTime().DateOnly() != on_card.DateOnly()) {
        args.error = true;
        args.error_text = "出生日期与身份证上出生日期不符，请检查！";
    }
}

// Uses CoreDM's CalcAge with age_mode_ to turn the birth date into an age and unit. It leaves the
// table in edit state; a later post by the grid or Save stores it.
void TfrmQMPatient_VAA1_New::BirthDateChanged() {
    if (!HasBirthDate()) return;
    int age = 0;
    std::string unit;
    CoreDM().CalcAge(kbm_PatInfo.FieldByName("VAA12").AsDateTime(), age_mode_, age, unit);
    kbm_PatInfo.Edit();
    kbm_PatInfo.FieldByName("VAA10").SetValue(Variant(age));
    kbm_PatInfo.FieldByName("AAU01").SetValue(Variant(unit));
}

// Accepts whole ages 1 to 150. "0", "200", "" and "abc" all fail, the last two because
// IntegerOfText gives 0; valid input clears any earlier error.
void TfrmQMPatient_VAA1_New::ValidateAge(ui::ValidateArgs& args) {
    const std::string typed = args.display_value.AsText();
    const int32_t age = IntegerOfText(typed);
    if (age < 1 || age > 150) {
        args.error = true;
        args.error_text = "年龄[" + typed + "]超出有效范围.范围1～150.";
    } else {
        args.error = false;
    }
}

// Only when a birth date is already held; the new date is the one age units back from
// ServerDateBefore, so typing an age with no birth date sets no date.
void TfrmQMPatient_VAA1_New::AgeChanged() {
    if (!HasBirthDate()) return;
    const int32_t age = kbm_PatInfo.FieldByName("VAA10").AsInteger();
    const std::string unit = kbm_PatInfo.FieldByName("AAU01").AsString();
    kbm_PatInfo.Edit();
    kbm_PatInfo.FieldByName("VAA12").SetValue(Variant(CoreDM().ServerDateBefore(age, unit)));
    kbm_PatInfo.Post();
}

// Skipped while the birth date row is hidden. Any unit but "Y" takes the date from
// ServerDateBefore. For "Y" with a held date, only the year changes: the workstation year minus
// the age, with the held month and day, written as year-month-day text without leading zeros. With
// no held date, ServerDateBefore is used in years.
void TfrmQMPatient_VAA1_New::AgeUnitChanged() {
    if (!col_VAA12->Visible()) return;
    const std::string unit = kbm_PatInfo.FieldByName("AAU01").AsString();
    const int32_t age = kbm_PatInfo.FieldByName("VAA10").AsInteger();
    kbm_PatInfo.Edit();
    Field& birth = kbm_PatInfo.FieldByName("VAA12");
    if (unit != "Y") {
        birth.SetValue(Variant(CoreDM().ServerDateBefore(age, unit)));
    } else if (HoldsDate(birth)) {
        // Years move the year alone: month and day of the held date stay.
        const DateTime held = birth.AsDateTime();
        const int year = CoreDM().WorkstationNow().Year() - age;
        birth.SetValue(Variant(std::to_string(year) + "-" + std::to_string(held.Month()) + "-" +
                               std::to_string(held.Day())));
    } else {
        birth.SetValue(Variant(CoreDM().ServerDateBefore(age, "Y")));
    }
}

// ---- Pickers

std::string TfrmQMPatient_VAA1_New::SearchText() const {
    return std::string(Trim(cvg_InHos->EditingText()));
}

// Opens the picker with the typed search text. On a choice, the cell edit is dropped so the search
// text is not written back, each picker field is copied as text into its record field, and the
// record is posted. Focus returns to the grid on every exit, and errors are rethrown after
// refocusing.
void TfrmQMPatient_VAA1_New::PickSimple(
    int32_t script_no, int32_t mode,
    const std::vector<std::pair<std::string, std::string>>& copies) {
    const std::string search = SearchText();
    bool chosen = false;
    try {
        chosen = DataPicker().PickSimple(cvg_InHos, script_no, mode, search);
        if (chosen) {
            cvg_InHos->CancelEdit();
            kbm_PatInfo.Edit();
            for (const auto& [from, to] : copies)
                kbm_PatInfo.FieldByName(to).SetValue(Variant(FieldText(DataPicker().Field(from))));
            kbm_PatInfo.Post();
        }
    } catch (...) {
        FocusControl(cvg_InHos);
        throw;
    }
    FocusControl(cvg_InHos);
}

void TfrmQMPatient_VAA1_New::PickAddress() {
    const std::string search = SearchText();
    try {
        // Lists regions of level kAddressLevel; a choice sets VAA31 from province, VAA32 from Area
        // and VAA28 from ABU09.
        if (DataPicker().Pick(cvg_InHos, kAddressPicker, "", Variant(), {Variant(kAddressLevel)},
                              {}, "", kPickerMode, search)) {
            cvg_InHos->CancelEdit();
            kbm_PatInfo.Edit();
            kbm_PatInfo.FieldByName("VAA31").SetValue(
                Variant(FieldText(DataPicker().Field("province"))));
            kbm_PatInfo.FieldByName("VAA32").SetValue(
                Variant(FieldText(DataPicker().Field("Area"))));
            kbm_PatInfo.FieldByName("VAA28").SetValue(
                Variant(FieldText(DataPicker().Field("ABU09"))));
            kbm_PatInfo.Post();
        }
    } catch (...) {
        FocusControl(cvg_InHos);
        throw;
    }
    FocusControl(cvg_InHos);
}

void TfrmQMPatient_VAA1_New::PickWorkUnit() {
    const std::string search = SearchText();
    try {
        // BAQ01 is copied as an integer, the other columns as text, with the unit's BAQ03 going
        // into the unit name VAA47.
        if (DataPicker().PickSimple(cvg_InHos, kWorkUnitPicker, kWorkUnitPickerMode, search)) {
            cvg_InHos->CancelEdit();
            kbm_PatInfo.Edit();
            ComPtr<IQMField> unit_id = DataPicker().Field("BAQ01");
            int32_t id = 0;
            CheckHostCall(unit_id->GetAsInteger(id), unit_id.Get());
            kbm_PatInfo.FieldByName("BAQ01").SetValue(Variant(id));
            const std::pair<const char*, const char*> copies[] = {
                {"BAQ02", "BAQ02"}, {"BAQ03", "VAA47"}, {"BAQ08", "VAA48"}, {"BAQ10", "VAA49"},
                {"BAQ11", "VAA50"}, {"BAQ12", "VAA51"}, {"BAQ13", "VAA52"}};
            for (const auto& [from, to] : copies)
                kbm_PatInfo.FieldByName(to).SetValue(Variant(FieldText(DataPicker().Field(from))));
            kbm_PatInfo.Post();
        }
    } catch (...) {
        FocusControl(cvg_InHos);
        throw;
    }
    FocusControl(cvg_InHos);
}

// ---- Saving

void TfrmQMPatient_VAA1_New::Save() {
    // Clears any cell flash left by an earlier failed check.
    FlashFrame().SetActive(false);
    // Focusing the category ends the open cell edit; an entry the row refuses stops the save.
    if (!cvg_InHos->FocusRow(cat_Base)) return;
    // The record is posted from whatever state it is in, so the checks and the XML see the grid's
    // values; in browse state it is opened for edit first, only to post it.
    if (kbm_PatInfo.State() != DataSetState::Edit && kbm_PatInfo.State() != DataSetState::Insert)
        kbm_PatInfo.Edit();
    kbm_PatInfo.Post();
    // Either check shows its own message and leaves the form open.
    if (!RequiredRowsFilled() || !VipCardFree()) return;
    // A record the database refused stays in the window, for another try or a close that asks
    // first: closing would lose what was typed.
    unstored_ = !Store();
    if (!unstored_) SetModalResult(ui::mr::Ok);
}

// Stops at the first required editor row whose display text is blank: that cell flashes, gets
// focus and a warning is shown.
bool TfrmQMPatient_VAA1_New::RequiredRowsFilled() {
    for (ui::VerticalGridRow* row : cvg_InHos->Rows()) {
        if (row->GetRowKind() != ui::RowKind::Editor || !IsRequired(*row)) continue;
        if (!Trim(cvg_InHos->CellDisplayText(*row)).empty()) continue;
        FlashFrame().FlashCell(cvg_InHos, cvg_InHos->CellRect(*row));
        FocusControl(cvg_InHos);
        cvg_InHos->FocusRow(row);
        MsgBox("必输项目不能为空！", "提示", ui::mb::IconWarning);
        return false;
    }
    return true;
}

// A blank card number passes without a query.
bool TfrmQMPatient_VAA1_New::VipCardFree() {
    const std::string card(Trim(kbm_PatInfo.FieldByName("VAA02").DisplayText()));
    if (card.empty()) return true;
    TCoreDM& dm = CoreDM();
    if (!dm.SQLHasRows(
            dm.FormatScript(kVipCardScript, {Variant(PatientId), Variant(QuotedStr(card))})))
        return true;
    MsgBox("此VIP卡号已经存在，请检查！", "提示", ui::mb::IconWarning);
    return false;
}

// Builds /Root/VAA with one Ie element per record and one attribute per non-null field, sends it
// with the record's id and flags through the store statement, and reports the result. Abort is
// rethrown untouched; any other exception shows its text and returns false. An empty table sends a
// document without a VAA section.
bool TfrmQMPatient_VAA1_New::Store() {
    TQmApplication& app = QmApplication();
    try {
        ComPtr<IQMXMLDocument> document = app.NewXMLDocument();
        IQMXMLDocument& doc = *document;
        if (!kbm_PatInfo.IsEmpty()) {
            ComPtr<IQMXMLNode> section;
            CheckHostCall(doc.SelectOrCreateNode("/Root/VAA", section), &doc);
            for (int row = 0; row < kbm_PatInfo.RecordCount(); ++row) {
                ComPtr<IQMXMLNode> item;
                CheckHostCall(section->AppendChild("Ie", item), &doc);
                for (Field* field : kbm_PatInfo.Fields()) {
                    Variant value = field->ValueAt(row);
                    if (!value.IsNull())
                        CheckHostCall(item->SetAttribute(field->Name(), DocumentText(value)), &doc);
                }
            }
            ComPtr<IQMXMLNode> first;
            // The first Ie also carries the visit and admission ids.
            CheckHostCall(doc.SelectNode("/Root/VAA/Ie ", first), &doc);
            if (first) {
                CheckHostCall(first->SetAttribute("VAC01", std::to_string(VisitId)), &doc);
                CheckHostCall(first->SetAttribute("VAE01", std::to_string(AdmissionId)), &doc);
            }
        }
        // A copy of the document is written to the work folder as VAA1.xml before the statement
        // runs.
        CheckHostCall(doc.SaveToFile(app.GetPathInfo().WorkFolder + "/VAA1.xml"), &doc);

        ComPtr<IQMXMLNode> root;
        CheckHostCall(doc.GetRoot(root), &doc);
        std::string xml;
        if (root) CheckHostCall(root->GetXML(xml), root.Get());

        // A patient the editor was opened for but could not load (merged or deleted at another
        // desk meanwhile) keeps its id, so the store refuses it instead of registering a new one.
        Field& id = kbm_PatInfo.FieldByName("VAA01");
        // For example, VAA01 null and PatientId 1234 give "set @id =1234".
        const int32_t stored_id = id.IsNull() ? PatientId : id.AsInteger();
        TCoreDM& dm = CoreDM();
        std::unique_ptr<Query> query = dm.NewQuery(true);
        query->SetSQL(std::string(kStoreLine1) + "\r\n" + kStoreLine2 + std::to_string(stored_id) +
                      "\r\n" + kStoreLine3 + "\r\n" + kStoreLine4 + "\r\n");
        query->ParamByName("XML").SetValue(Variant(xml));
        query->ParamByName("XML").SetDataType(ParamType::WideMemo);
        // State is always sent as 0 from this editor.
        query->ParamByName("State").SetValue(Variant(0));
        const bool vip = !Trim(kbm_PatInfo.FieldByName("VAA02").AsString()).empty();
        // lVip is 1 when the VIP card number is not blank, else 0.
        query->ParamByName("lVip").SetValue(Variant(vip ? 1 : 0));
        query->ParamByName("lVBM04").SetValue(Variant(kbm_PatInfo.FieldByName("VBM04").AsFloat()));
        // The logged-in employee's id is passed as lBCE01.
        query->ParamByName("lBCE01").SetValue(Variant(QMUserInfo::Empid()));
        dm.LogQuery(*query, kStoreLogLevel, "");
        dm.ExecuteQuery(*query, true, 0, "", true, true);
        MsgBox("操作成功！", "提示", ui::mb::IconInformation);
        return true;
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(std::string("保存失败.") + e.what(), "提示", ui::mb::IconError);
        return false;
    }
}

// ---- Closing

void TfrmQMPatient_VAA1_New::ConfirmDiscard(bool& can_close) {
    // Asks only while the table is being edited, the grid holds an unposted change, or the last
    // store failed; a close after a successful save (modal result OK) never asks.
    const DataSetState state = kbm_PatInfo.State();
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert ||
                         cvg_InHos->Modified() || unstored_;
    if (!editing || GetModalResult() == ui::mr::Ok) return;
    can_close = MsgBox("当前数据处于编辑状态，确定不保存退出吗？", "提示",
                       ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::Yes;
}

// After the base close, the form removes itself from the open-form registry when one exists.
void TfrmQMPatient_VAA1_New::DoClose(ui::CloseAction& action) {
    TDForm::DoClose(action);
    if (IOpenFormRegistry* registry = OpenFormRegistry()) registry->RemoveOpenForm(this);
}

}  // namespace qm
