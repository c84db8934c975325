// Editors: entries apart from values, validation that refuses and keeps the focus, the kinds'
// conversions (mask, spin, date, currency, check box, combos), and binding to a field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/strings.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/test_driver.h"

namespace qm::ui {
namespace {

// A small editing form over one patient row.
class PatientForm : public Form {
public:
    // Builds one posted patient row with name 李四 and age 30, leaving phone, the IAK22 flag and sex
    // null, and a two-row lookup table that maps sex codes 1 and 2 to their texts.
    explicit PatientForm(Component* owner) : Form(owner) {
        kbm_Patient.AddField("VAA05", FieldType::String, 20);
        kbm_Patient.AddField("VAA10", FieldType::Integer);
        kbm_Patient.AddField("VAA30", FieldType::String, 30);
        kbm_Patient.AddField("IAK22", FieldType::Integer);
        kbm_Patient.AddField("ABW01", FieldType::String, 2);
        kbm_Patient.CreateTable();
        kbm_Patient.Append();
        kbm_Patient.FieldByName("VAA05").SetValue(Variant("李四"));
        kbm_Patient.FieldByName("VAA10").SetValue(Variant(30));
        kbm_Patient.Post();
        ds_Patient.SetDataSet(&kbm_Patient);
        kbm_Sex.AddField("ABW01", FieldType::String, 2);
        kbm_Sex.AddField("ABW02", FieldType::String, 4);
        kbm_Sex.CreateTable();
        for (auto [code, text] : {std::pair{"1", "男"}, {"2", "女"}}) {
            kbm_Sex.Append();
            kbm_Sex.FieldByName("ABW01").SetValue(Variant(code));
            kbm_Sex.FieldByName("ABW02").SetValue(Variant(text));
            kbm_Sex.Post();
        }
        ds_Sex.SetDataSet(&kbm_Sex);
    }

    MemTable kbm_Patient{"kbm_Patient"};
    DataSource ds_Patient{"ds_Patient"};
    MemTable kbm_Sex{"kbm_Sex"};
    DataSource ds_Sex{"ds_Sex"};
    TextEdit* edt_Name = nullptr;
    SpinEdit* edt_Age = nullptr;
    MaskEdit* edt_Phone = nullptr;
    CheckBox* chk_Servant = nullptr;
    LookupComboBox* cmb_Sex = nullptr;
    TextEdit* edt_Other = nullptr;

protected:
    void LoadDesign() override {
        edt_Name = &AddEditor<TextEdit>(
            *this, {.name = "edt_Name", .data_source = &ds_Patient, .field = "VAA05"});
        edt_Age = &AddEditor<SpinEdit>(
            *this, {.name = "edt_Age", .data_source = &ds_Patient, .field = "VAA10"});
        // Parses the display text, not the stored value, so a refused entry never reaches the
        // field; "200" parses but exceeds 150, and text that fails to parse gets the same message.
        edt_Age->Properties().OnValidate = [](ValidateArgs& a) {
            int64_t n = 0;
            if (!TryParseInteger(a.display_value.AsText(), n) || n < 1 || n > 150) {
                a.error = true;
                a.error_text = "年龄[" + a.display_value.AsText() + "]超出有效范围.范围1～150.";
            }
        };
        edt_Phone = &AddEditor<MaskEdit>(
            *this, {.name = "edt_Phone", .data_source = &ds_Patient, .field = "VAA30"});
        // Accepts an optional three-digit prefix in parentheses or followed by '-', then an
        // optional area code of 0 plus two or three digits in parentheses or followed by '-', then
        // seven or eight digits not starting with 0; "0571-87654321" and "(010)1234567" match,
        // "12345" is too short.
        edt_Phone->Properties().SetEditMask(
            R"(((\(\d{3}\))|(\d{3}\-))?(\(0\d{2,3}\)|0\d{2,3}-)?[1-9]\d{6,7})");
        chk_Servant = &AddEditor<CheckBox>(*this, {.name = "chk_Servant",
                                                   .data_source = &ds_Patient,
                                                   .field = "IAK22",
                                                   .caption = "是否公务员"});
        // Checked stores 1 and unchecked 0; because grayed is allowed, a null IAK22 shows
        // indeterminate and clicks cycle through all three states.
        chk_Servant->Properties().SetValues(Variant(1), Variant(0));
        chk_Servant->Properties().SetAllowGrayed(true);
        // The combo writes the ABW01 code of the chosen kbm_Sex row into the patient's ABW01 and
        // shows that row's ABW02 text.
        cmb_Sex = &AddEditor<LookupComboBox>(
            *this, {.name = "cmb_Sex", .data_source = &ds_Patient, .field = "ABW01"});
        cmb_Sex->Properties().SetListSource(&ds_Sex);
        cmb_Sex->Properties().SetKeyFieldNames("ABW01");
        cmb_Sex->Properties().SetListFieldNames("ABW02");
        // Unbound editor; the tests use it only as a place to move the focus.
        edt_Other = &AddEditor<TextEdit>(*this, {.name = "edt_Other"});
    }
};

TEST(Editors, ARefusedEntryKeepsTheFocusAndShowsItsErrorText) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    // The expected message is registered before the action that raises it.
    ui.ExpectMessage("年龄[200]超出有效范围.范围1～150.");
    EXPECT_FALSE(ui.TypeAndLeave(*form.edt_Age, "200"));
    EXPECT_TRUE(form.edt_Age->ContainsFocus());
    EXPECT_EQ(form.edt_Age->Text(), "200") << "the refused entry stays for the user to correct";
    EXPECT_EQ(form.kbm_Patient.FieldByName("VAA10").AsInteger(), 30) << "nothing reached the field";
    // A second attempt to leave runs the validation again, so the same message is expected again.
    ui.ExpectMessage("年龄[200]超出有效范围.范围1～150.");
    EXPECT_FALSE(ui.Focus(*form.edt_Other)) << "neither a click elsewhere leaves it";

    EXPECT_TRUE(ui.TypeAndLeave(*form.edt_Age, "45"));
    EXPECT_FALSE(form.edt_Age->ContainsFocus());
    // Accepting the entry writes the field and puts the table in Edit, without posting it.
    EXPECT_EQ(form.kbm_Patient.State(), DataSetState::Edit);
    EXPECT_EQ(form.kbm_Patient.FieldByName("VAA10").AsInteger(), 45);
}

TEST(Editors, TypingChangesTheEntryOnlyUntilItIsAccepted) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    std::vector<std::string> events;
    form.edt_Name->Properties().OnChange = [&](Component&) {
        events.push_back("change " + form.edt_Name->Text());
    };
    form.edt_Name->Properties().OnEditValueChanged = [&](Component&) {
        events.push_back("value " + form.edt_Name->EditValue().AsText());
    };
    ui.Focus(*form.edt_Name);
    // Each backspace and the typed character fire OnChange: "李四" becomes "李", then "", then "王",
    // while EditValue keeps 李四 until the entry is accepted.
    ui.TypeChars("\b\b王");
    EXPECT_EQ(form.edt_Name->Text(), "王");
    EXPECT_EQ(form.edt_Name->EditValue(), Variant("李四"));
    // The text is restored from EditValue without an OnChange event, as the event list below
    // shows.
    ui.PressKey("Esc");  // drops the entry
    EXPECT_EQ(form.edt_Name->Text(), "李四");
    // The character lands after "李四", giving "李四五"; leaving accepts it, which fires
    // OnEditValueChanged once and writes the field.
    ui.TypeChars("五");
    EXPECT_TRUE(ui.Leave());
    EXPECT_EQ(events, (std::vector<std::string>{"change 李", "change ", "change 王",
                                                "change 李四五", "value 李四五"}));
    EXPECT_EQ(form.kbm_Patient.FieldByName("VAA05").AsString(), "李四五");
}

// Each case validates an entry against a standalone properties object that is bound to no editor.
TEST(Editors, KindsConvertEntriesOrRefuseThem) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    struct Case {
        std::unique_ptr<EditProperties> properties;
        std::string entry;
        bool accepted;
        std::string shown;  // display text of the accepted value
    };
    auto date = std::make_unique<DateEditProperties>();
    auto datetime = std::make_unique<DateEditProperties>();
    datetime->SetKind(DateKind::DateTime);
    auto spin = std::make_unique<SpinEditProperties>();
    spin->SetRange(0, 999);
    auto money = std::make_unique<CurrencyEditProperties>();
    money->SetRange(0, 1000000);
    auto mail = std::make_unique<MaskEditProperties>();
    mail->SetEditMask(R"(\w+@\w+\.\w+)");
    auto combo = std::make_unique<ImageComboBoxProperties>();
    combo->AddItem("住院", Variant(0));
    combo->AddItem("门诊留观", Variant(1));
    std::vector<Case> cases;
    cases.push_back({std::move(date), "2024-3-8", true, "2024-03-08"});
    cases.push_back({std::make_unique<DateEditProperties>(), "2024-02-30", false, ""});
    cases.push_back({std::move(datetime), "2024-03-08 14:05", true, "2024-03-08 14:05:00"});
    // The spin accepts an entry above its range and clamps it to the maximum, so 1500 shows as
    // 999.
    cases.push_back({std::move(spin), "1500", true, "999"});
    cases.push_back({std::make_unique<SpinEditProperties>(), "12a", false, ""});
    cases.push_back({std::move(money), "1234.5", true, "1234.50"});
    cases.push_back({std::make_unique<CurrencyEditProperties>(), "abc", false, ""});
    cases.push_back({std::move(mail), "a@b.cn", true, "a@b.cn"});
    // A mask edit without a mask accepts an empty entry.
    cases.push_back({std::make_unique<MaskEditProperties>(), "", true, ""});
    cases.push_back({std::move(combo), "门诊留观", true, "门诊留观"});
    cases.push_back({std::make_unique<ImageComboBoxProperties>(), "x", false, ""});
    // Accepted values are normalised for display: "2024-3-8" gains leading zeros, a date-time
    // gains seconds, and currency shows two decimals; a date that does not exist, non-numbers and
    // text that is not among a combo's items are refused with a non-empty error text.
    for (Case& c : cases) {
        ValidationResult r = c.properties->Validate(form, Variant(c.entry));
        EXPECT_EQ(r.ok, c.accepted) << c.properties->KindName() << " " << c.entry;
        if (r.ok)
            EXPECT_EQ(c.properties->DisplayText(r.value), c.shown) << c.entry;
        else
            EXPECT_FALSE(r.error_text.empty());
    }
    // The telephone mask of the patient record.
    for (auto [phone, ok] :
         {std::pair{"0571-87654321", true}, {"(010)1234567", true}, {"12345", false}}) {
        EXPECT_EQ(form.edt_Phone->Properties().MaskMatches(phone), ok) << phone;
    }
}

TEST(Editors, ThreeStateCheckBoxStoresItsCheckedAndUncheckedValues) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    // IAK22 was never set in the constructor, so it is null.
    EXPECT_EQ(form.chk_Servant->State(), CheckState::Grayed) << "a null field is indeterminate";
    std::vector<std::pair<CheckState, Variant>> expected = {{CheckState::Unchecked, Variant(0)},
                                                            {CheckState::Checked, Variant(1)},
                                                            {CheckState::Grayed, Variant()}};
    // Each click moves to the next state and leaving writes the mapped value: 0, then 1, then null
    // for indeterminate; focusing again readies the box for the next click.
    for (const auto& [state, stored] : expected) {
        ui.Click(*form.chk_Servant);
        EXPECT_EQ(form.chk_Servant->State(), state);
        ASSERT_TRUE(ui.Leave());
        EXPECT_EQ(form.kbm_Patient.FieldByName("IAK22").Value(), stored);
        ui.Focus(*form.chk_Servant);
    }
    // With ImmediatePost the Space press writes the field at once, without leaving; with grayed
    // disallowed, the state after indeterminate is checked, stored as 1.
    form.chk_Servant->Properties().SetImmediatePost(true);
    form.chk_Servant->Properties().SetAllowGrayed(false);
    ui.PressKey("Space");
    EXPECT_EQ(form.kbm_Patient.FieldByName("IAK22").Value(), Variant(1)) << "posted at once";
}

// A setting without a value shows indeterminate; a click then only checks or clears it.
TEST(Editors, ACheckBoxWithoutAValueShowsIndeterminateButClicksOnlyCheckAndClear) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    // The box is unbound, so its state comes only from SetEditValue and clicks.
    auto& box = AddEditor<CheckBox>(form, {.name = "chk_Setting", .caption = "设置"});
    box.Properties().SetGrayedWithoutValue(true);
    box.Properties().SetValues(Variant("1"), Variant("0"));
    box.SetEditValue(Variant());
    EXPECT_EQ(box.State(), CheckState::Grayed);
    box.SetEditValue(Variant(""));
    EXPECT_EQ(box.State(), CheckState::Grayed) << "an empty text is no value either";
    // From indeterminate a click gives unchecked, then checked, then unchecked again; clicking
    // never returns to grayed.
    for (CheckState next : {CheckState::Unchecked, CheckState::Checked, CheckState::Unchecked}) {
        ui.Click(box);
        EXPECT_EQ(box.State(), next);
    }
    box.Properties().SetGrayedWithoutValue(false);
    // Without GrayedWithoutValue, a null value shows as unchecked.
    box.SetEditValue(Variant());
    EXPECT_EQ(box.State(), CheckState::Unchecked);
}

TEST(Editors, BoundEditorsFollowTheRecordAndPostPendingEntries) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    // Bound editors report a class name containing "DB" and unbound ones do not; both share the
    // "Tcx" prefix that the input-method test selects on.
    EXPECT_EQ(form.edt_Name->ClassName(), "TcxDBTextEdit");
    EXPECT_EQ(form.edt_Other->ClassName(), "TcxTextEdit");
    // A field change made directly on the table shows in the bound editor without focusing it.
    form.kbm_Patient.Edit();
    form.kbm_Patient.FieldByName("VAA05").SetValue(Variant("赵六"));
    EXPECT_EQ(form.edt_Name->Text(), "赵六") << "a change of the field shows at once";

    // The typed description 女 stays in the editor until Post, which writes its key "2" into ABW01
    // before the record is saved.
    ui.Type(*form.cmb_Sex, "女");
    form.kbm_Patient.Post();  // the pending entry goes into the record first
    EXPECT_EQ(form.kbm_Patient.FieldByName("ABW01").AsString(), "2");
    EXPECT_EQ(form.cmb_Sex->Text(), "女");
    EXPECT_EQ(form.cmb_Sex->Properties().ListTexts(), (std::vector<std::string>{"男", "女"}));

    // The field's read-only flag carries over to its editor, and typing into a read-only editor
    // throws.
    form.kbm_Patient.FieldByName("VAA05").SetReadOnly(true);
    EXPECT_TRUE(form.edt_Name->ReadOnly());
    EXPECT_THROW(ui.Type(*form.edt_Name, "x"), Error);
}

TEST(Editors, ButtonsRunTheirOwnHandlerThenTheEditorsAndSkipHiddenOnes) {
    TestDriver ui;
    auto& form = ui.Open<PatientForm>();
    // A new ButtonEdit already has one button at index 0, whose handler is set below; the two
    // added buttons take indexes 1 and 2.
    auto& edit = AddEditor<ButtonEdit>(form, {.name = "edt_Work"});
    std::vector<std::string> clicks;
    edit.Properties().Buttons()[0].on_click = [&] { clicks.push_back("lookup"); };
    edit.Properties().AddButton(
        {.kind = ButtonKind::Text, .caption = "×", .on_click = [&] { clicks.push_back("clear"); }});
    edit.Properties().AddButton(
        {.caption = "hidden", .visible = false, .on_click = [&] { clicks.push_back("hidden"); }});
    edit.Properties().OnButtonClick = [&](Component&, int index) {
        clicks.push_back(std::to_string(index));
    };
    // A visible button runs its own on_click and then OnButtonClick with its index, giving
    // "clear","1" and then "lookup","0"; hidden button 2 runs neither, index 3 does not exist, and
    // a TextEdit has no buttons.
    for (int i : {1, 0, 2}) edit.ClickButton(i);
    EXPECT_EQ(clicks, (std::vector<std::string>{"clear", "1", "lookup", "0"}));
    EXPECT_THROW(edit.ClickButton(3), Error);
    EXPECT_THROW(form.edt_Name->ClickButton(0), Error);
}

TEST(Editors, InputMethodRuleReachesEditorsThroughTheirProperties) {
    TestDriver ui;
    // The platform must list the input method before it can become active.
    ui.Platform().SetInputMethods({"中文 - 五笔型"});
    auto& form = ui.Open<PatientForm>();
    // The rule looks at class names and published properties, as the module applies it.
    for (Component* c : form.Components()) {
        if (StartsWith(c->ClassName(), "Tcx")) {
            if (Persistent* p = c->GetObjectProperty("Properties");
                p && p->HasProperty("ImeName")) {
                p->SetProperty("ImeName", Variant("中文 - 五笔型"));
            }
        }
    }
    EXPECT_EQ(form.edt_Name->Properties().ImeName(), "中文 - 五笔型");
    EXPECT_FALSE(form.chk_Servant->Properties().HasProperty("ImeName"));
    // Moving the focus away and back makes the editor's ImeName the platform's active input
    // method.
    ui.Focus(*form.edt_Other);
    ui.Focus(*form.edt_Name);
    EXPECT_EQ(ui.Platform().ActiveInputMethod(), "中文 - 五笔型");
}

}  // namespace
}  // namespace qm::ui
