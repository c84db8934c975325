// The admission parameters against the embedded database: how each setting loads, the prefix
// checks on leaving the prefix editors, the number-length checks of 确定, the stored rows and
// what the registration window then reads, and a store that fails halfway.

#include "admission/admission_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/Tfrm_SetParameters.h"
#include "admission/admission_windows.h"
#include "platform/db/fault_injector.h"
#include "platform/toolkit/bars.h"
#include "tests/patient/patient_fixture.h"
#include "ui/MsgBox.h"

namespace qm::testing {
namespace {

using Dialog = Tfrm_SetParameters;

// The parameters of the admission module (product 100, program 104004) of the fixture's user.
const char* const kOwnParameters =
    "FROM Core_UserParameters WHERE ProductID = 100 AND ProgramID = 104004 AND UserID = 1";

// Opens the dialog as the admission list does and runs `body` while it shows.
ui::ModalResult OpenParameters(PatientHost& host, const std::function<void(Dialog&)>& body) {
    host.ui.OnModalOnce("Tfrm_SetParameters", [&](ui::Form& f) { body(static_cast<Dialog&>(f)); });
    return OpenAdmissionParameters();
}

// A parameter as the user's own row, or (nullopt) stored nowhere, not even as a default.
void StoreParameter(PatientHost& host, int param_no, const std::optional<std::string>& value) {
    const std::string no = std::to_string(param_no);
    host.Exec("DELETE " + std::string(kOwnParameters) + " AND ParamNo = " + no);
    host.Exec(
        "DELETE FROM Core_HostParameters WHERE ProductID = 100 AND ProgramID = 104004 "
        "AND ParamNo = " +
        no);
    if (value)
        host.Exec(
            "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, "
            "Privilege, Name, Value, Description, ModifyTime) VALUES (100, 104004, " +
            no + ", 1, 0, '测试', '" + *value + "', '测试', '2024-01-01 00:00:00')");
}

std::string StoredParameter(PatientHost& host, int param_no) {
    return host.Value("SELECT Value " + std::string(kOwnParameters) +
                      " AND ParamNo = " + std::to_string(param_no));
}

ui::Editor& ParameterEditor(Dialog& w, int param_no) {
    switch (param_no) {
        case 102:
            return *w.chk_CardFee;
        case 105:
            return *w.rg_FrontSheet;
        case 107:
            return *w.chk_ManualNumber;
        case 108:
            return *w.chk_CursorRequired;
        case 109:
            return *w.se_NumberLength;
        case 110:
            return *w.edt_NumberPrefix;
        case 112:
            return *w.chk_CustomDiagnoses;
        case 113:
            return *w.edt_CreditRatio;
        case 114:
            return *w.chk_BirthFromAge;
        case 116:
            return *w.chk_CertificateRequired;
        case 117:
            return *w.chk_ObservationNumbers;
        case 118:
            return *w.se_ObservationLength;
        case 119:
            return *w.edt_ObservationPrefix;
        case 121:
            return *w.chk_ObservationSettings;
        case 122:
            return *w.chk_DepositPrompt;
        case 123:
            return *w.chk_ClassCredit;
        case 126:
            return *w.chk_GuarantorPassword;
        case 129:
            return *w.chk_ManualObservationNumber;
        case 130:
            return *w.chk_AddressDefaults;
        case 131:
            return *w.chk_SaveCardPhoto;
    }
    throw Error("no editor of parameter " + std::to_string(param_no));
}

// What the editor shows: a check box's state, a radio group's value, else the text.
std::string ShownValue(ui::Editor& editor) {
    if (auto* box = dynamic_cast<ui::CheckBox*>(&editor)) {
        switch (box->State()) {
            case ui::CheckState::Checked:
                return "checked";
            case ui::CheckState::Unchecked:
                return "cleared";
            default:
                return "no value";
        }
    }
    if (dynamic_cast<ui::RadioGroup*>(&editor)) return editor.EditValue().AsText();
    return editor.Text();
}

TEST(AdmissionParameters, EachSettingLoadsByItsOwnRule) {
    struct Case {
        int param_no;
        std::optional<std::string> stored;
        const char* shown;
    };
    // Each round opens the dialog once; a parameter appears once in a round.
    const std::vector<std::vector<Case>> rounds = {
        {
            {102, "True", "checked"},
            {105, std::nullopt, "1"},
            {107, "1", "checked"},
            {108, "0", "cleared"},
            {109, std::nullopt, "6"},
            {112, std::nullopt, "cleared"},  // read as an integer: 0 when absent
            {113, std::nullopt, "1"},
            {114, std::nullopt, "no value"},  // read as text: no value when absent
            {116, "1", "checked"},
            {121, "1", "checked"},
            {122, std::nullopt, "cleared"},  // read through the host: 0 when absent
            {123, "abc", "cleared"},
            {131, "2", "no value"},
        },
        {
            {102, "1", "cleared"},  // only "True" checks it
            {105, "2", "2"},
            {107, std::nullopt, "no value"},
            {108, "", "no value"},
            {109, "12", "12"},
            {110, "ZY", "ZY"},
            {112, "1", "checked"},
            {113, "0.8", "0.8"},
            {116, "x", "cleared"},
            {126, "1", "checked"},
            {129, "0", "cleared"},
            {130, "1", "checked"},
        },
    };
    for (size_t r = 0; r < rounds.size(); ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        PatientHost host;
        for (const Case& c : rounds[r]) StoreParameter(host, c.param_no, c.stored);
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            EXPECT_EQ(w.Caption(), "参数设置");
            EXPECT_EQ(w.pc_Parameters->ActivePage(), w.ts_Page1);
            EXPECT_FALSE(w.gb_CreditRatio->Visible());
            for (const Case& c : rounds[r])
                EXPECT_EQ(ShownValue(ParameterEditor(w, c.param_no)), c.shown)
                    << c.param_no << " stored as " << c.stored.value_or("<none>");
            host.ui.Click(*w.btn_Cancel);
        });
        EXPECT_EQ(result, ui::mr::Cancel);
    }
}

// The observation rule is loaded and editable only while observation stays are numbered apart;
// whatever it shows is stored either way.
TEST(AdmissionParameters, TheObservationRuleFollowsItsSwitchAndIsAlwaysStored) {
    for (const char* numbered_apart : {"0", "1"}) {
        SCOPED_TRACE(numbered_apart);
        const bool apart = std::string(numbered_apart) == "1";
        PatientHost host;
        StoreParameter(host, 117, numbered_apart);
        StoreParameter(host, 118, "10");
        StoreParameter(host, 119, "LG");
        host.ui.ExpectMessage("保存参数成功！");
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            EXPECT_EQ(w.gb_ObservationRule->Enabled(), apart);
            EXPECT_EQ(w.se_ObservationLength->Text(), apart ? "10" : "6");
            EXPECT_EQ(w.edt_ObservationPrefix->Text(), apart ? "LG" : "");
            host.ui.Click(*w.chk_ObservationNumbers);
            EXPECT_EQ(w.gb_ObservationRule->Enabled(), !apart) << "a click switches the rule";
            host.ui.Click(*w.btn_OK);
        });
        EXPECT_EQ(result, ui::mr::Ok);
        EXPECT_EQ(StoredParameter(host, 117), apart ? "0" : "1");
        EXPECT_EQ(StoredParameter(host, 118), apart ? "10" : "6");
        EXPECT_EQ(StoredParameter(host, 119), apart ? "LG" : "");
    }
}

// A prefix must leave room for the serial within the number length. The check runs when the
// prefix editor is left for anything but 取消, so a click on 确定 does not get through either.
TEST(AdmissionParameters, APrefixAsLongAsTheNumberIsRefusedOnLeavingUnlessCancelling) {
    enum class Leave { Tab, Cancel, Ok };
    struct Case {
        const char* what;
        bool observation;
        const char* prefix;
        Leave leave;
        bool refused;
    } cases[] = {
        {"shorter prefix", false, "ZY123", Leave::Tab, false},
        {"prefix counted in characters, not bytes", false, "住院", Leave::Tab, false},
        {"prefix as long as the number", false, "ZY1234", Leave::Tab, true},
        {"longer prefix, 确定 clicked", false, "住院号前缀过长了", Leave::Ok, true},
        {"longer prefix, 取消 clicked", false, "ZY12345", Leave::Cancel, false},
        {"observation prefix as long as its number", true, "LG1234", Leave::Tab, true},
        {"observation prefix, 取消 clicked", true, "LG1234", Leave::Cancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatientHost host;
        StoreParameter(host, 117, "1");
        const std::string before = host.Value("SELECT count(*) " + std::string(kOwnParameters));
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            ui::TextEdit& prefix = c.observation ? *w.edt_ObservationPrefix : *w.edt_NumberPrefix;
            ui::Editor& length = c.observation ? static_cast<ui::Editor&>(*w.se_ObservationLength)
                                               : *w.se_NumberLength;
            ASSERT_EQ(length.Text(), "6");
            host.ui.Type(prefix, c.prefix);
            if (c.refused)
                host.ui.ExpectMessage(
                    c.observation ? "门诊留观住院号前缀长度不能大于或者等于门诊留观住院号总长度。"
                                  : "住院号前缀长度不能大于或者等于住院号总长度。");
            switch (c.leave) {
                case Leave::Tab:
                    host.ui.Leave();
                    break;
                case Leave::Cancel:
                    host.ui.Click(*w.btn_Cancel);
                    break;
                case Leave::Ok:
                    host.ui.Click(*w.btn_OK);
                    break;
            }
            if (c.leave == Leave::Cancel) return;
            if (c.refused) {
                EXPECT_EQ(host.ui.Messages().back().caption, "提示");
                EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);
                // The inpatient prefix keeps the focus; the observation rule sends it to the
                // length, the part of the rule more likely wrong.
                EXPECT_TRUE(
                    (c.observation ? static_cast<ui::Editor&>(length) : prefix).ContainsFocus());
                EXPECT_TRUE(w.Visible());
            } else {
                EXPECT_FALSE(prefix.ContainsFocus());
            }
            host.ui.Click(*w.btn_Cancel);
        });
        EXPECT_EQ(result, ui::mr::Cancel);
        EXPECT_EQ(host.Value("SELECT count(*) " + std::string(kOwnParameters)), before)
            << "nothing stored";
    }
}

// The number length may not exceed 20 nor equal the outpatient-number length (8 in the demo
// database): 确定 refuses it with the focus on the length, from either page, storing nothing.
TEST(AdmissionParameters, ANumberLengthAboveTwentyOrOfTheOutpatientNumberIsRefused) {
    struct Case {
        const char* stored;  // parameter 109 as stored
        const char* typed;   // typed into the length ("" types nothing)
        const char* message;
    } cases[] = {
        {"25", "", "住院号长度不能超过20位."},
        {"6", "8", "住院号长度不能与门诊号长度相同."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PatientHost host;
        ASSERT_EQ(host.Value("SELECT Value FROM Core_HostParameters WHERE ProductID = 100 AND "
                             "ProgramID = 103005 AND ParamNo = 40"),
                  "8");
        StoreParameter(host, 109, c.stored);
        const std::string before = host.Value("SELECT count(*) " + std::string(kOwnParameters));
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            if (*c.typed) {
                host.ui.Type(*w.se_NumberLength, c.typed);
                host.ui.Leave();
            }
            host.ui.SelectPage(*w.pc_Parameters, 1);
            host.ui.ExpectMessage(c.message);
            host.ui.Click(*w.btn_OK);
            EXPECT_EQ(host.ui.Messages().back().caption, "提示");
            EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);
            EXPECT_TRUE(w.Visible());
            EXPECT_EQ(w.pc_Parameters->ActivePage(), w.ts_Page1);
            EXPECT_TRUE(w.se_NumberLength->ContainsFocus());
            host.ui.Click(*w.btn_Cancel);
        });
        EXPECT_EQ(result, ui::mr::Cancel);
        EXPECT_EQ(host.Value("SELECT count(*) " + std::string(kOwnParameters)), before);
    }
}

// 确定 stores every setting under its name and privilege for the user; the registration
// window reads them back at its next opening.
// Whether a new registration shows the 住院号 row (107) and visits only required rows (108).
std::pair<bool, bool> RegistrationShows(PatientHost& host) {
    std::pair<bool, bool> shown;
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Tfrm_QMPatient_VAE1New&>(f);
        shown = {w.col_VAA04->Visible(), w.btn_CursorMust->Down()};
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
        w.Close();
    });
    OpenAdmissionWindow({.mode = "Append", .admission_id = -1, .ward_id = kWard11});
    return shown;
}

TEST(AdmissionParameters, OkStoresEverySettingAndTheRegistrationReadsThem) {
    PatientHost host;
    host.Exec("DELETE " + std::string(kOwnParameters));
    EXPECT_EQ(RegistrationShows(host), std::make_pair(false, false));
    host.ui.ExpectMessage("保存参数成功！");
    const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
        host.ui.Click(*w.chk_CardFee);
        host.ui.Type(*w.rg_FrontSheet, "不打印");
        host.ui.Click(*w.chk_ManualNumber);    // the default "0": cleared → checked
        host.ui.Click(*w.chk_CursorRequired);  // likewise
        host.ui.Type(*w.se_NumberLength, "10");
        host.ui.Type(*w.edt_NumberPrefix, "ZY");
        host.ui.Leave();
        host.ui.SelectPage(*w.pc_Parameters, 1);
        host.ui.Click(*w.chk_DepositPrompt);
        host.ui.Click(*w.btn_OK);
        EXPECT_EQ(host.ui.Messages().back().caption, ApplicationTitle());
    });
    EXPECT_EQ(result, ui::mr::Ok);

    struct Row {
        int param_no;
        const char* name;
        int privilege;
        const char* value;
    };
    const Row expected[] = {
        {101, "病人担保信息", 0, ""},
        {102, "就诊卡费用", 1, "True"},
        {103, "先选科室", 0, "True"},
        {105, "首页打印", 1, "0"},
        {107, "允许手工输入住院号", 0, "1"},
        {108, "入院登记时，光标经过必输项", 1, "1"},
        {109, "住院号长度", 0, "10"},
        {110, "住院号前缀", 0, "ZY"},
        {112, "只允许输入自定义诊断", 1, "0"},
        {113, "医保病人比例系数", 0, "1"},
        {114, "根据年龄计算出生日期", 0, "0"},
        {116, "病人入院必须有住院证", 0, "0"},
        {117, "门诊留观病人住院号独立编码", 0, "0"},
        {118, "门诊留观病人住院号长度", 0, "6"},
        {119, "门诊留观病人住院号规则", 0, ""},
        {121, "门诊留观参数界面单独设置", 0, "0"},
        {122, "新增入院登记记录时提示是否预交款操作", 0, "1"},
        {123, "病人类别变动时自动计算信用额度", 0, "0"},
        {126, "调整报警值时，输入担保人验证业务密码", 0, "0"},
        {129, "允许手工输入门诊留观住院号", 0, "0"},
        {130, "现住址取病案设置默认值", 0, "0"},
        {131, "身份证刷卡时自动保存身份证照片", 0, "0"},
    };
    // 111 is the registration's own display mode, stored when it closed.
    const auto rows =
        host.Rows("SELECT ParamNo, Name, Privilege, Value, Description " +
                  std::string(kOwnParameters) + " AND ParamNo <> 111 ORDER BY ParamNo");
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& e = expected[i];
        EXPECT_EQ(rows[i],
                  (std::vector<std::string>{std::to_string(e.param_no), e.name,
                                            std::to_string(e.privilege), e.value, e.name}));
    }

    EXPECT_EQ(RegistrationShows(host), std::make_pair(true, true));
}

// Each store is a statement of its own: a failing one ends the saving there, reported, with
// the parameters before it stored and none after it, and the dialog open for another try.
TEST(AdmissionParameters, AFailedStoreStopsTheRestAndKeepsTheDialogOpen) {
    const std::vector<int> order = {101, 102, 103, 105, 107, 108, 109, 110, 112, 113, 114,
                                    116, 117, 118, 119, 121, 122, 123, 126, 129, 130, 131};
    for (size_t failing : {size_t{0}, size_t{4}, size_t{13}, order.size() - 1}) {
        SCOPED_TRACE("failing at parameter " + std::to_string(order[failing]));
        PatientHost host;
        host.Exec("DELETE " + std::string(kOwnParameters));
        auto faults = std::make_shared<FaultInjector>();
        host.db->SetFaultInjector(faults);
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            faults->Plan(static_cast<int64_t>(failing) + 1, StatementFault::Error,
                         "INSERT INTO Core_UserParameters");
            host.ui.ExpectMessage(FaultInjector::kErrorText);
            host.ui.Click(*w.btn_OK);
            EXPECT_TRUE(faults->Fired());
            EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);
            EXPECT_TRUE(w.Visible());
            host.ui.Click(*w.btn_Cancel);
        });
        EXPECT_EQ(result, ui::mr::Cancel);
        std::vector<std::vector<std::string>> expected;
        for (size_t i = 0; i < failing; ++i) expected.push_back({std::to_string(order[i])});
        EXPECT_EQ(host.Rows("SELECT ParamNo " + std::string(kOwnParameters) + " ORDER BY ParamNo"),
                  expected);
    }
}

}  // namespace
}  // namespace qm::testing
