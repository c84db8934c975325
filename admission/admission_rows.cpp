// The admission window's grid rows, lookup lists and tool bar.

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/image_combo_fill.h"
#include "platform/text/sql_text.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/status_bar.h"
#include "ui/editor_rows.h"

namespace qm {
namespace {

// Regex masks for the masked rows: a mobile number is 1 followed by exactly ten digits, and a post
// code is up to six digits.
constexpr const char* kMobileMask = R"(1\d{10})";
constexpr const char* kPostCodeMask = R"(\d{0,6})";

// Picker modes of the host's lookup window.
constexpr int32_t kListMode = 1572865;
constexpr int32_t kRegionMode = 589825;

// Report whose formats FillReportList loads at the end of CreateCommands.
constexpr const char* kFrontSheetReport = "HIS.S.0000099";
// Hint set on the search row.
constexpr const char* kSearchHint =
    "新增状态下可按病人姓名简写、住院号、门诊号搜索病人；按下Enter键为录入新纪录";

// Tags of the rows whose lookup runs on Enter only with a typed text (see GridKeyDown).
constexpr int64_t kTagTypedLookup = 1;
// Each of these tags marks one row below: the traditional, outpatient diagnosis, current and
// household address, work unit and contact address pickers.
constexpr int64_t kTagTraditionalDiagnosis = 2;
constexpr int64_t kTagOutpatientDiagnosis = 3;
constexpr int64_t kTagCurrentAddress = 4;
constexpr int64_t kTagHouseholdAddress = 5;
constexpr int64_t kTagWorkUnit = 6;
constexpr int64_t kTagContactAddress = 7;

}  // namespace

void Tfrm_QMPatient_VAE1New::FillLists() {
    TCoreDM& dm = CoreDM();
    // Opens script 591 into kbm_Ageunit, the list behind the age-unit cell, then binds the three
    // data sources the grid and its lookups read.
    dm.OpenSQLToTable(kbm_Ageunit, dm.FormatScript(591, {}), true, true);
    ds_Ageunit.SetDataSet(&kbm_Ageunit);
    ds_IAA1.SetDataSet(&kbm_IAA1);
    ds_Inhos.SetDataSet(&kbm_Inhos);
    // For each image combo: its row, the script giving its items, and the columns holding the
    // stored value and the shown text.
    const struct {
        ui::VerticalGridRow* row;
        int32_t script;
        const char* value;
        const char* text;
    } combos[] = {{col_ABW01, 592, "ABW01", "ABW02"},
                  {col_ABJ01, 553, "ABJ01", "ABJ02"},
                  {col_ABO01, 630, "ABO01", "ABO02"},
                  {col_ABR01, 618, "ABR01", "ABR02"}};
    for (const auto& c : combos)
        FillImageComboFromSQL(dm, &c.row->Properties(), dm.FormatScript(c.script, {}), c.value,
                              c.text);
}

// Builds the grid and each row in display order; the col_ pointers stored here are what
// NewRecordDefaults, LoadPatient, ApplyCrmLock and the pick callbacks use later.
void Tfrm_QMPatient_VAE1New::CreateRows() {
    // Header style for the rows that must be filled, passed as must below.
    S_MustInput = &CoreDM().StyleByName("S_MustInput");
    cvg_InHos = &Create<ui::VerticalGrid>("cvg_InHos");
    cvg_InHos->SetParent(this);
    cvg_InHos->SetAlign(ui::Align::Client);
    cvg_InHos->SetDataSource(&ds_Inhos);
    cvg_InHos->SetRowHeaderWidth(150);
    // The grid edits the current row's fields only; it cannot append, insert or delete rows, so
    // kbm_Inhos gets its row through EditRecord.
    cvg_InHos->OptionsData() = {
        .editing = true, .appending = false, .inserting = false, .deleting = false};
    cvg_InHos->OptionsBehavior().always_show_editor = true;
    // Enter moves to the next cell instead of ending the edit.
    cvg_InHos->OptionsBehavior().go_to_next_cell_on_enter = true;
    ui::VerticalGrid& g = *cvg_InHos;
    ui::Style* must = S_MustInput;

    // Local helpers wrap EditorRows so each row below is one call; each returns the row it
    // created.
    EditorRows rows(g);
    auto category = [&rows](const char* name, const char* caption) {
        return rows.Category(name, caption);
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
    // An image combo row named col_ plus the field; its items come from FillLists, not from here.
    auto combo = [&g](ui::VerticalGridRow* parent, const char* field, const char* caption) {
        return &g.AddEditorRow<ui::ImageComboBoxProperties>({.name = std::string("col_") + field,
                                                             .caption = caption,
                                                             .field = field,
                                                             .parent = parent});
    };
    // A button row whose click comes from AddPicker with the PickSpec instead of a lambda; each
    // copies pair names a result column and a record column, as in {"ABU02", "VAE60"}.
    auto picker = [this, &rows](ui::VerticalGridRow* parent, const char* field, const char* caption,
                                PickSpec lookup, int64_t tag = 0, ui::Style* style = nullptr) {
        ui::VerticalGridRow* row = rows.Button(parent, field, caption, nullptr, style, tag);
        AddPicker(row, std::move(lookup));
        return row;
    };
    auto button = [&rows](ui::VerticalGridRow* parent, const char* field, const char* caption,
                          std::function<void()> click, int64_t tag = 0,
                          ui::Style* style = nullptr) {
        return rows.Button(parent, field, caption, std::move(click), style, tag);
    };
    // Static helper taking a row and the action its clear button runs.
    auto clear_button = &EditorRows::AddClearButton;
    // Turns a lambda into the std::function the PickSpec args member takes.
    auto args = [](std::function<std::vector<Variant>()> f) { return f; };
    // Arguments read at pick time: the quoted current text of another field and 1, so a city list
    // follows the province chosen just before it.
    auto quoted_field = [this](const char* field) {
        return [this, field] {
            return std::vector<Variant>{Variant(QuotedStr(Text(field))), Variant(1)};
        };
    };

    // ---- 基本信息
    cat_Base = category("cat_Base", "基本信息");
    // Typed-lookup search row; its clear button runs SearchRowClear.
    col_search = button(
        cat_Base, "search", "检索", [this] { SearchRowLookup(); }, kTagTypedLookup);
    col_search->SetHint(kSearchHint);
    clear_button(col_search, [this] { SearchRowClear(); });
    col_VAA04 = text(cat_Base, "VAA04", "住院号", 20, must);
    col_VAA04->Properties().OnValidate = [this](ui::ValidateArgs& a) { ValidateInpatientNo(a); };
    col_VAA05 = text(cat_Base, "VAA05", "姓名", 64, must);
    col_VAA05->Properties().OnEditValueChanged = [this](ui::Component&) { NameChanged(); };
    col_ABW01 = combo(cat_Base, "ABW01", "性别");
    // One row with two cells: the age, twice as wide, and its unit, bound to VAE46 and AAU01, the
    // pair SetAge writes.
    col_Age = &g.AddMultiEditorRow({.name = "col_Age", .parent = cat_Base, .header_style = must},
                                   {{.caption = "年龄", .field = "VAE46", .width = 2},
                                    {.caption = "", .field = "AAU01", .width = 1}});
    auto& age = col_Age->Cell(0).SetProperties<ui::SpinEditProperties>();
    // Caps the typed age at three characters.
    age.SetMaxLength(3);
    age.OnValidate = [this](ui::ValidateArgs& a) { ValidateAge(a); };
    // The unit cell shows AAU02 from ds_Ageunit and stores the matching AAU01 key.
    auto& unit = col_Age->Cell(1).SetProperties<ui::LookupComboBoxProperties>();
    unit.SetListSource(&ds_Ageunit);
    unit.SetKeyFieldNames("AAU01");
    unit.SetListFieldNames("AAU02");
    col_VAA12 = &g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_VAA12", .caption = "出生日期", .field = "VAA12", .parent = cat_Base});
    col_VAA12->Properties().OnValidate = [this](ui::ValidateArgs& a) { ValidateBirthDate(a); };
    // Birth date changes go to BirthDateChanged after ValidateBirthDate passes them.
    col_VAA12->Properties().OnEditValueChanged = [this](ui::Component&) { BirthDateChanged(); };
    col_VAA15 = text(cat_Base, "VAA15", "身份证号", 18);
    text(cat_Base, "VAA16", "其他证件", 50);
    // Patient class (required) and fee class are buttons whose editing flags LoadPatient switches
    // by the member card.
    col_BDP02 = button(
        cat_Base, "BDP02", "病人类别", [this] { PickPatientClass(); }, 0, must);
    col_ABC02 = button(cat_Base, "ABC02", "费别", [this] { PickFeeClass(); });
    col_ABJ01 = combo(cat_Base, "ABJ01", "医疗付款");
    picker(cat_Base, "VAE42", "疾病病种",
           {.script = 16864, .mode = kRegionMode, .copies = {{"BAH03", "VAE42"}}, .post = true},
           kTagTypedLookup);
    read_only(cat_Base, "VAA02", "卡号");
    // Read-only balance filled from the patient's VBU14.
    g.AddEditorRow<ui::CurrencyEditProperties>(
         {.name = "col_VBU14", .caption = "基本余额", .field = "VBU14", .parent = cat_Base})
        .Properties()
        .SetReadOnly(true);
    // The admission count is read-only; its button opens ShowAdmissionHistory.
    col_VAE19 = button(cat_Base, "VAE19", "入院次数", [this] { ShowAdmissionHistory(); });
    col_VAE19->Properties().SetReadOnly(true);
    g.AddEditorRow<ui::CurrencyEditProperties>(
        {.name = "col_VBM11", .caption = "补充费用总额", .field = "VBM11", .parent = cat_Base});

    // ---- 个人信息
    cat_Person = category("cat_Person", "个人信息");
    picker(cat_Person, "ABL02", "血型",
           {.script = 1339, .mode = kListMode, .copies = {{"ABL01", "ABL01"}, {"ABL02", "ABL02"}}});
    picker(cat_Person, "ACK02", "婚姻状况",
           {.script = 593, .mode = kListMode, .copies = {{"ACK01", "ACK01"}, {"ACK02", "ACK02"}}});
    picker(cat_Person, "ACC02", "国籍",
           {.script = 596, .mode = kListMode, .copies = {{"ACC02", "ACC02"}}}, kTagTypedLookup);
    picker(cat_Person, "AAY02", "学历",
           {.script = 43, .mode = kListMode, .copies = {{"AAY02", "AAY02"}}, .post = true},
           kTagTypedLookup);
    picker(cat_Person, "ABQ02", "民族",
           {.script = 39, .mode = kListMode, .copies = {{"ABQ02", "ABQ02"}}});
    picker(cat_Person, "ACM02", "身份",
           {.script = 594, .mode = kListMode, .copies = {{"ACM02", "ACM02"}}}, kTagTypedLookup);
    col_AAT02 = picker(cat_Person, "AAT02", "职业",
                       {.script = 595, .mode = 1, .copies = {{"AAT02", "AAT02"}}, .post = true},
                       kTagTypedLookup);
    // Clears the occupation and posts right away; the CRM clear buttons below leave the record
    // unposted.
    clear_button(col_AAT02, [this] {
        EditRecord();
        F("AAT02").SetAsString("");
        kbm_Inhos.Post();
    });
    text(cat_Person, "VAE91", "身高(cm)", 10);
    text(cat_Person, "VAE89", "体重(kg)", 10);
    text(cat_Person, "VAE90", "新生儿出生体重(g)", 10);
    text(cat_Person, "VAA82", "健康卡号", 30);
    text(cat_Person, "VAE92", "转院医疗机构", 100);
    picker(cat_Person, "BDX02", "了解途径",
           {.script = 617, .mode = kListMode, .copies = {{"BDX02", "BDX02"}}});

    // ---- 地址信息: current, household, birthplace and native place
    cat_Address = category("cat_Address", "地址信息");
    // Each address block chains province, city and county; the city picker's arguments read the
    // quoted province and the county's the quoted city through quoted_field.
    picker(cat_Address, "VAE60", "省(区、市)",
           {.script = 207, .mode = kRegionMode, .copies = {{"ABU02", "VAE60"}}, .post = true},
           kTagTypedLookup);
    picker(cat_Address, "VAE61", "市",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VAE60"),
            .copies = {{"ABU02", "VAE61"}}});
    picker(cat_Address, "VCT41", "县",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VAE61"),
            .copies = {{"ABU02", "VCT41"}}});
    masked(cat_Address, "VCT42", "邮编", kPostCodeMask, 6);
    // One pick of the current address fills province, area and address, VAE60, VAE61 and VAE62.
    picker(cat_Address, "VAE62", "现住址",
           {.script = 598,
            .simple = false,
            .mode = kRegionMode,
            .args = args([] { return std::vector<Variant>{Variant(3)}; }),
            .copies = {{"province", "VAE60"}, {"Area", "VAE61"}, {"ABU09", "VAE62"}},
            .post = true},
           kTagCurrentAddress);
    // Household address block: VCT37 to VCT39, with its own post code, address and phone.
    picker(cat_Address, "VCT37", "省(区、市)",
           {.script = 207, .mode = kRegionMode, .copies = {{"ABU02", "VCT37"}}});
    picker(cat_Address, "VCT38", "市",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VCT37"),
            .copies = {{"ABU02", "VCT38"}}});
    picker(cat_Address, "VCT39", "县",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VCT38"),
            .copies = {{"ABU02", "VCT39"}}});
    masked(cat_Address, "VAE58", "邮编", kPostCodeMask, 6);
    // The household address pick also fills the block's province and area, VCT37 and VCT38.
    col_VAE57 = picker(cat_Address, "VAE57", "地址",
                       {.script = 598,
                        .simple = false,
                        .mode = kRegionMode,
                        .args = args([] { return std::vector<Variant>{Variant(3)}; }),
                        .copies = {{"province", "VCT37"}, {"Area", "VCT38"}, {"ABU09", "VAE57"}},
                        .post = true},
                       kTagHouseholdAddress);
    col_VAE59 = masked(cat_Address, "VAE59", "电话", kPhoneMask, 20);
    // Birthplace block, VCT32 to VCT34, followed by the free-text birth address.
    picker(cat_Address, "VCT32", "省(区、市)",
           {.script = 207, .mode = kRegionMode, .copies = {{"ABU02", "VCT32"}}});
    picker(cat_Address, "VCT33", "市",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VCT32"),
            .copies = {{"ABU02", "VCT33"}}});
    picker(cat_Address, "VCT34", "县",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VCT33"),
            .copies = {{"ABU02", "VCT34"}}});
    text(cat_Address, "VAA20", "出生地址", 100);
    // Native-place block with only province and city, followed by the free-text native place.
    picker(cat_Address, "VCT35", "省(区、市)",
           {.script = 207, .mode = kRegionMode, .copies = {{"ABU02", "VCT35"}}});
    picker(cat_Address, "VCT36", "市",
           {.script = 8040,
            .simple = false,
            .mode = kRegionMode,
            .args = quoted_field("VCT35"),
            .copies = {{"ABU02", "VCT36"}}});
    text(cat_Address, "VAA25", "籍贯", 100);
    col_VAE63 = masked(cat_Address, "VAE63", "家庭电话", kPhoneMask, 20);
    col_VAE65 = masked(cat_Address, "VAE65", "电子邮箱", kMailMask, 50);
    col_VAE64 = masked(cat_Address, "VAE64", "移动电话", kMobileMask, 11);

    // ---- 单位信息
    cat_Unit = category("cat_Unit", "单位信息");
    // One work-unit pick fills the unit and the unit rows below it (VAE55, VAE56, VAA50 to VAA52)
    // along with BAQ01 and BAQ02.
    picker(cat_Unit, "BAQ03", "工作单位",
           {.script = 600,
            .mode = kListMode,
            .copies = {{"BAQ01", "BAQ01", true},
                       {"BAQ02", "BAQ02"},
                       {"BAQ03", "BAQ03"},
                       {"BAQ08", "VAE55"},
                       {"BAQ10", "VAE56"},
                       {"BAQ11", "VAA50"},
                       {"BAQ12", "VAA51"},
                       {"BAQ13", "VAA52"}},
            .post = true},
           kTagWorkUnit);
    text(cat_Unit, "VAE56", "单位地址", 100);
    masked(cat_Unit, "VAA50", "单位邮编", kPostCodeMask, 6);
    col_VAE55 = masked(cat_Unit, "VAE55", "单位电话", kPhoneMask, 20);
    text(cat_Unit, "VAA51", "单位开户行", 50);
    text(cat_Unit, "VAA52", "单位帐号", 50);

    // ---- 联系人信息
    cat_Contact = category("cat_Contact", "联系人信息");
    // Contact name is the required row of this section.
    text(cat_Contact, "VAE68", "联系人姓名", 64, must);
    col_VAE71 = masked(cat_Contact, "VAE71", "联系人电话", kPhoneMask, 20);
    picker(cat_Contact, "VAE70", "联系人地址",
           {.script = 598,
            .simple = false,
            .mode = kRegionMode,
            .args = args([] { return std::vector<Variant>{Variant(3)}; }),
            .copies = {{"ABU09", "VAE70"}},
            .post = true},
           kTagContactAddress);
    picker(cat_Contact, "AAZ02", "联系人关系",
           {.script = 597, .mode = kListMode, .copies = {{"AAZ02", "AAZ02"}}, .post = true});
    text(cat_Contact, "VAE67", "监护人", 64);
    text(cat_Contact, "VAE86", "介绍人", 64);

    // ---- 入院信息
    cat_Admission = category("cat_Admission", "入院信息");
    // The admission department is required; department and ward open their own pick methods.
    col_InDept = button(
        cat_Admission, "InDept", "入院科室", [this] { PickDepartment(); }, 0, must);
    col_InWard = button(cat_Admission, "InWard", "入院病区", [this] { PickWard(); });
    col_BCK03C = read_only(cat_Admission, "BCK03C", "住院科室");
    col_BCQ04B = read_only(cat_Admission, "BCQ04B", "住院床位");
    // The nursing-level list is filtered by the typed search text with a trailing %, read when the
    // pick runs.
    col_BBY05 = picker(cat_Admission, "BBY05", "护理等级",
                       {.script = 621,
                        .simple = false,
                        .mode = 1,
                        .args = args([this] {
                            return std::vector<Variant>{Variant(QuotedStr(SearchText() + "%"))};
                        }),
                        .copies = {{"BBY01", "AAG01", true}, {"BBY05", "BBY05"}},
                        .post = true},
                       kTagTypedLookup);
    // Resets the level id AAG01 to 0, its name and the row hint, then posts.
    clear_button(col_BBY05, [this] {
        EditRecord();
        F("AAG01").SetValue(Variant(0));
        F("BBY05").SetAsString("");
        col_BBY05->SetHint("");
        kbm_Inhos.Post();
    });
    // Staff ("01" physicians, "02" nurses) and diagnoses ("D", "B") by their quoted kind.
    auto kind_of = [](const char* kind) {
        return [kind] { return std::vector<Variant>{Variant(QuotedStr(kind))}; };
    };
    // Both names refer to kind_of; they only make the calls below read by meaning.
    auto& staff = kind_of;
    auto& diagnosis = kind_of;
    col_BCE03A = picker(cat_Admission, "BCE03A", "门诊医师",
                        {.script = 623,
                         .simple = false,
                         .mode = kListMode,
                         .args = staff("01"),
                         .copies = {{"BCE03", "BCE03A"}}});
    col_BCE03B = picker(cat_Admission, "BCE03B", "责任护士",
                        {.script = 623,
                         .simple = false,
                         .mode = kListMode,
                         .args = staff("02"),
                         .copies = {{"BCE03", "BCE03B"}}});
    // The inpatient physician pick also fills BCE02C besides the name.
    col_BCE03C = picker(cat_Admission, "BCE03C", "住院医师",
                        {.script = 623,
                         .simple = false,
                         .mode = 524289,
                         .args = staff("01"),
                         .copies = {{"BCE02", "BCE02C"}, {"BCE03", "BCE03C"}}});
    col_VAM31 = read_only(cat_Admission, "VAM31", "主治医师");
    col_VAM27 = read_only(cat_Admission, "VAM27", "主任医师");
    // Each diagnosis picker's when callback tests custom_diagnoses_ == 0; the traditional one also
    // requires its row to be read-only.
    col_BAK05A = picker(cat_Admission, "BAK05A", "门诊诊断",
                        {.script = 624,
                         .simple = false,
                         .mode = kListMode,
                         .args = diagnosis("D"),
                         .copies = {{"BAK01", "BAK01A", true}, {"BAK05", "BAK05A"}},
                         .post = true,
                         .when = [this] { return custom_diagnoses_ == 0; }},
                        kTagOutpatientDiagnosis);
    col_BAK05B = picker(
        cat_Admission, "BAK05B", "中医诊断",
        {.script = 624,
         .simple = false,
         .mode = 1,
         .args = diagnosis("B"),
         .copies = {{"BAK01", "BAK01B", true}, {"BAK05", "BAK05B"}},
         .post = true,
         .when = [this] { return custom_diagnoses_ == 0 && col_BAK05B->Properties().ReadOnly(); }},
        kTagTraditionalDiagnosis);
    col_BAK05C = picker(cat_Admission, "BAK05C", "入院诊断",
                        {.script = 624,
                         .simple = false,
                         .mode = 1048577,
                         .args = diagnosis("D"),
                         .copies = {{"BAK01", "BAK01C", true}, {"BAK05", "BAK05C"}},
                         .post = true,
                         .when = [this] { return custom_diagnoses_ == 0; }},
                        kTagTypedLookup);
    col_ABR01 = combo(cat_Admission, "ABR01", "入院方式");
    picker(cat_Admission, "ABZ02", "入院待遇",
           {.script = 626, .mode = kListMode, .copies = {{"ABZ02", "ABZ02"}}});
    col_ABO01 = combo(cat_Admission, "ABO01", "入院病况");
    picker(cat_Admission, "ABK02", "住院目的",
           {.script = 620, .mode = kListMode, .copies = {{"ABK02", "ABK02"}}});
    col_VAE11 = &g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_VAE11", .caption = "入院时间", .field = "VAE11", .parent = cat_Admission});
    // The admission time row edits date and time together.
    static_cast<ui::DateEditProperties&>(col_VAE11->Properties()).SetKind(ui::DateKind::DateTime);
    g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_VAE88", .caption = "有效时间", .field = "VAE88", .parent = cat_Admission});
    // Alarm value and credit limit are read-only, filled by ApplyPatientClassLimits.
    read_only(cat_Admission, "BEP05", "报警值");
    read_only(cat_Admission, "BEP06", "信用额度");
    // Filled with the user's name by NewRecordDefaults.
    read_only(cat_Admission, "BCE03E", "登记人");
    g.AddEditorRow<ui::MemoProperties>(
        {.name = "col_VAE83", .caption = "备注", .field = "VAE83", .parent = cat_Admission});

    // ---- 客户信息 (CRM)
    cat_Customer = category("cat_Customer", "客户信息");
    // Reservation number: picking and clearing go to PickReservation and ClearReservation.
    col_SCF04 = button(cat_Customer, "SCF04", "预约号", [this] { PickReservation(); });
    clear_button(col_SCF04, [this] { ClearReservation(); });
    col_CManage = button(cat_Customer, "CManage", "客户经理", [this] { PickClientManager(); });
    // Resets the manager id to 0 and its name without posting the record.
    clear_button(col_CManage, [this] {
        EditRecord();
        F("CManageId").SetValue(Variant(0));
        F("CManage").SetAsString("");
    });
    col_QueryPeople = button(cat_Customer, "QueryPeople", "咨询师", [this] { PickConsultant(); });
    // Same reset for the consultant, also without posting.
    clear_button(col_QueryPeople, [this] {
        EditRecord();
        F("QueryPeopleId").SetValue(Variant(0));
        F("QueryPeople").SetAsString("");
    });

    // ---- 医保信息: shown only with an insurance adapter
    cat_Insurance = category("cat_Insurance", "医保信息");
    col_IAA01 = &g.AddEditorRow<ui::LookupComboBoxProperties>(
        {.name = "col_IAA01", .caption = "保险机构", .field = "IAA01", .parent = cat_Insurance});
    // Lists institutions from ds_IAA1, showing IAA03 and storing the IAA01 key; a change refills
    // the lists below through OnEditValueChanged.
    auto& institutions = static_cast<ui::LookupComboBoxProperties&>(col_IAA01->Properties());
    institutions.SetListSource(&ds_IAA1);
    institutions.SetKeyFieldNames("IAA01");
    institutions.SetListFieldNames("IAA03");
    col_IAB02 = combo(cat_Insurance, "IAB02", "分管机构");
    col_IAI03 = combo(cat_Insurance, "IAI03", "医疗类别");
    col_IAK05 = text(cat_Insurance, "IAK05", "医保号", 30);
    text(cat_Insurance, "IAK04", "保险卡号", 30);
    text(cat_Insurance, "IAR43", "人员类别", 30);
    col_IAR45 = text(cat_Insurance, "IAR45", "险类名称", 50);
    col_IAR25 = read_only(cat_Insurance, "IAR25", "社保登记号");
    button(cat_Insurance, "IAR15", "就业状态", [] {});
    // The disease list is read at pick time for the chosen institution, via Integer("IAA01"),
    // which is 0 when none is chosen.
    col_IAD04 =
        picker(cat_Insurance, "IAD04", "医保疾病名称",
               {.script = 2715,
                .simple = false,
                .mode = kRegionMode,
                .args = args([this] { return std::vector<Variant>{Variant(Integer("IAA01"))}; }),
                .copies = {{"IAD03", "IAD03"}, {"IAD04", "IAD04"}},
                .post = true,
                // The centre's diseases are those of an institution.
                .when = [this] {
                    // RequireInstitution runs first; the callback itself returns true in every
                    // case.
                    RequireInstitution();
                    return true;
                }});
    col_IAD03 = read_only(cat_Insurance, "IAD03", "医保疾病编码");
    col_IAR33 = read_only(cat_Insurance, "IAR33", "账户余额");
    // Threshold row bound to no field.
    g.AddEditorRow(
        {.name = "col_InsuranceThreshold", .caption = "住院起付线", .parent = cat_Insurance});
    cat_InsuranceMore = category("cat_InsuranceMore", "医保附加信息");
    ui::VerticalGridRow& servant =
        g.AddEditorRow<ui::CheckBoxProperties>({.name = "col_IAK22",
                                                .caption = "是否公务员",
                                                .field = "IAK22",
                                                .parent = cat_InsuranceMore});
    // Checked stores 1, unchecked 0.
    static_cast<ui::CheckBoxProperties&>(servant.Properties()).SetValues(Variant(1), Variant(0));
    text(cat_InsuranceMore, "IAR26", "当年住院次数", 10);
    col_IAC03 = text(cat_InsuranceMore, "IAC03", "特殊病名称", 50);
    col_IAC02 = text(cat_InsuranceMore, "IAC02", "特殊病编码", 20);
    text(cat_InsuranceMore, "IAR27", "工伤证号", 30);
    text(cat_InsuranceMore, "IAR31", "民政号", 30);
    text(cat_InsuranceMore, "IAR28", "转诊单号", 30);
    text(cat_InsuranceMore, "IAR30", "生育证号", 30);
    // Special-disease rows start hidden.
    col_IAC03->SetVisible(false);
    col_IAC02->SetVisible(false);

    // Patient-information rows appear only in that layout.
    for (ui::VerticalGridRow* row : {col_BCK03C, col_BCQ04B, col_BCE03B, col_VAM31, col_VAM27})
        row->SetVisible(false);

    // Focus moves go to RowLeft with both the row left and the row entered.
    cvg_InHos->OnFocusedRowChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow* from,
                                            ui::VerticalGridRow* to) { RowLeft(from, to); };
    cvg_InHos->OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        // Any edit in the grid turns FlashFrame off first.
        FlashFrame().SetActive(false);
        // Choosing an institution refills its branch and medical-category lists.
        if (&row == col_IAA01) RefillInsuranceLists();
    };
    cvg_InHos->OnKeyDown = [this](ui::WinControl&, ui::Key& key, ui::ShiftState shift) {
        GridKeyDown(key, shift);
    };
    cvg_InHos->OnKeyPress = [this](ui::WinControl&, char& ch) { GridKeyPress(ch); };
    col_VAE63->Properties().OnValidate = [this](ui::ValidateArgs& a) {
        ValidateMasked(a, "电话号码[", "]格式有误。");
    };
    // The three other phone rows share the home phone's validation and message.
    for (ui::VerticalGridRow* row : {col_VAE59, col_VAE55, col_VAE71})
        row->Properties().OnValidate = [this](ui::ValidateArgs& a) {
            ValidateMasked(a, "电话号码[", "]格式有误。");
        };
    // The mobile and mail rows validate against their own masks with their own message text.
    col_VAE64->Properties().OnValidate = [this](ui::ValidateArgs& a) {
        ValidateMasked(a, "移动电话[", "]格式有误.");
    };
    col_VAE65->Properties().OnValidate = [this](ui::ValidateArgs& a) {
        ValidateMasked(a, "电子邮箱[", "]格式有误。");
    };

    // Two status panels, 120 and 600 wide.
    StatusBar1 = &Create<ui::StatusBar>("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->AddPanel(120);
    StatusBar1->AddPanel(600);
}

void Tfrm_QMPatient_VAE1New::CreateCommands() {
    ActionList1 = &Create<ui::ActionList>("ActionList1");
    // Actions whose controls are invisible are skipped when executed.
    ActionList1->OnExecute = ui::ActionList::SkipInvisible;
    // Save and Cancel carry the F5 and F6 shortcuts; the bar buttons below take caption and
    // handler from these actions.
    Action_Save = &ActionList1->Add({.name = "Action_Save",
                                     .caption = "保存(F5)",
                                     .shortcut = "F5",
                                     .on_execute = [this](ui::Action&) { Save(); }});
    Action_Cancel = &ActionList1->Add({.name = "Action_Cancel",
                                       .caption = "取消(F6)",
                                       .shortcut = "F6",
                                       .on_execute = [this](ui::Action&) { Close(); }});

    BarManager1 = &Create<ui::BarManager>("BarManager1");
    ui::BarManager& bars = *BarManager1;
    // Check buttons sharing a group index toggle together: group 1 picks all or required rows,
    // group 2 the cursor path, with the first of each down at start.
    auto check = [&bars](const char* name, const char* caption, int group, bool down,
                         std::function<void()> click) {
        return &bars.Add<ui::BarButton>({.name = name,
                                         .caption = caption,
                                         .style = ui::BarButtonStyle::Check,
                                         .group_index = group,
                                         .down = down,
                                         .on_click = [click](ui::BarItem&) { click(); }});
    };
    btn_ShowAll = check("btn_ShowAll", "常规显示项目", 1, true, [this] { ShowAllRows(); });
    btn_ShowMust = check("btn_ShowMust", "只显示必输项", 1, false, [this] { ShowRequiredRows(); });
    btn_CursorAll = check("btn_CursorAll", "光标经过所有", 2, true, [this] { VisitRows(true); });
    btn_CursorMust =
        check("btn_CursorMust", "光标只经过必须项", 2, false, [this] { VisitRows(false); });
    btn_FieldSettings = &bars.Add<ui::BarButton>(
        {.name = "btn_FieldSettings", .caption = "界面元素设置", .on_click = [this](ui::BarItem&) {
             OpenFieldSettingsWindow();
         }});
    // Reloads and reapplies the field settings after the settings window saved them.
    btn_Refresh = &bars.Add<ui::BarButton>({.name = "btn_Refresh",
                                            .caption = "刷新",
                                            .shortcut_only = true,
                                            .on_click = [this](ui::BarItem&) {
                                                LoadFieldSettings();
                                                ApplyFieldSettings();
                                            }});
    sub_Show = &bars.Add<ui::BarSubItem>(
        {.name = "sub_Show", .caption = "显示", .items = {btn_ShowAll, btn_ShowMust}});
    sub_Input =
        &bars.Add<ui::BarSubItem>({.name = "sub_Input",
                                   .caption = "输入",
                                   .items = {btn_FieldSettings, btn_CursorAll, btn_CursorMust}});
    // Enter or the edit's button runs FindByOutpatientNumber.
    edt_VAA03 = &bars.Add<ui::BarEdit>({.name = "edt_VAA03", .caption = "门诊号"});
    edt_VAA03->OnButtonClick = [this](ui::BarEdit&) { FindByOutpatientNumber(); };
    edt_VAA03->OnKeyDown = [this](ui::BarEdit&, ui::Key& key, ui::ShiftState) {
        if (key == ui::keys::Return) FindByOutpatientNumber();
    };
    // Leaving the edit empties it, so each search starts blank.
    edt_VAA03->OnExit = [](ui::BarEdit& edit) { edit.SetText(""); };
    // A check button that may be turned up with no partner, shown only in the insurance-card
    // drop-down.
    btn_SearchPatient = &bars.Add<ui::BarButton>({.name = "btn_SearchPatient",
                                                  .caption = "检索病人信息",
                                                  .style = ui::BarButtonStyle::Check,
                                                  .down = true,
                                                  .allow_all_up = true});
    btn_InsuranceCard =
        &bars.Add<ui::BarButton>({.name = "btn_InsuranceCard",
                                  .caption = "医保刷卡",
                                  .style = ui::BarButtonStyle::DropDown,
                                  .items = {btn_SearchPatient},
                                  .on_click = [this](ui::BarItem&) { ReadInsuranceCard(); }});
    btn_MemberCard = &bars.Add<ui::BarButton>(
        {.name = "btn_MemberCard", .caption = "会员刷卡", .on_click = [this](ui::BarItem&) {
             ReadMemberCard();
         }});
    btn_IDCard = &bars.Add<ui::BarButton>({.name = "btn_IDCard",
                                           .caption = "身份证刷卡",
                                           .on_click = [this](ui::BarItem&) { ReadIDCard(); }});
    sub_ReadCard = &bars.Add<ui::BarSubItem>(
        {.name = "sub_ReadCard", .caption = "读卡", .items = {btn_MemberCard, btn_IDCard}});
    // Continuous-add check, down at start and free to be turned up.
    btn_Continue = &bars.Add<ui::BarButton>({.name = "btn_Continue",
                                             .caption = "连续增加",
                                             .style = ui::BarButtonStyle::Check,
                                             .down = true,
                                             .allow_all_up = true});
    btn_Save = &bars.Add<ui::BarButton>({.name = "btn_Save", .action = Action_Save});
    btn_Cancel = &bars.Add<ui::BarButton>({.name = "btn_Cancel", .action = Action_Cancel});
    // Two bars: the tool bar with menus, search and card readers, and the Save and Cancel buttons.
    bars.AddBar("Bar1", "工具栏",
                {sub_Show, sub_Input, edt_VAA03, btn_InsuranceCard, sub_ReadCard, btn_Continue,
                 btn_Refresh});
    bars.AddBar("Bar2", "按钮", {btn_Save, btn_Cancel});

    // The front sheet's report formats; the report menu itself is never shown.
    ui::ImageComboBoxProperties formats;
    PrintPackage().FillReportList(formats, kFrontSheetReport, report_format_);
}

}  // namespace qm
