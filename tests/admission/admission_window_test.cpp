// The admission registration against the embedded database: a known patient loaded into a new
// stay, identity and member cards, the booking date, the pre-admission check and continuous
// entry.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_windows.h"
#include "data/TCoreDM.h"
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "patient/window_links.h"
#include "platform/toolkit/bars.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Window = Tfrm_QMPatient_VAE1New;

// Reads a field of the window's record; a null field comes back as "", so an absent value and an
// empty one compare alike in the checks below.
std::string Text(Window& w, const char* field) {
    const Field& f = w.kbm_Inhos.FieldByName(field);
    return f.IsNull() ? "" : f.AsString();
}

// Opens the registration as a list does and runs `body` while it shows.
ui::ModalResult Open(PatientHost& host, const AdmissionOpening& opening,
                     const std::function<void(Window&)>& body) {
    // Stays None unless the opening call returns a modal result of its own.
    ui::ModalResult result = ui::mr::None;
    // The handler must be queued before the window opens, because the body has to run while the
    // modal window shows. Visit kind 1 waits for the form under the observation name and any other
    // kind for the regular one; either way the body receives it as a Window.
    host.ui.OnModalOnce(
        opening.visit_kind == 1 ? "Tfrm_QMPatient_VAE1Mzlg" : "Tfrm_QMPatient_VAE1New",
        [&](ui::Form& f) { body(static_cast<Window&>(f)); });
    result = OpenAdmissionWindow(opening).result;
    return result;
}

// The rows a save needs, filled as the pickers would.
void FillRequired(Window& w, const std::string& name) {
    // Edit and Post wrap the changes, so the record holds them as one posted edit, as a picker's
    // choice would. VAE68 is built from the name, which lets a later check find the stored row by
    // its text.
    w.kbm_Inhos.Edit();
    w.kbm_Inhos.FieldByName("VAA05").SetAsString(name);
    w.kbm_Inhos.FieldByName("VAE46").SetValue(Variant(30));
    w.kbm_Inhos.FieldByName("BDP02").SetAsString("普通病人");
    w.kbm_Inhos.FieldByName("VAE68").SetAsString(name + "家属");
    w.kbm_Inhos.FieldByName("BCK01B").SetValue(Variant(21));
    w.kbm_Inhos.FieldByName("InDept").SetAsString("内科");
    w.kbm_Inhos.Post();
}

// Edit puts the record back into edit state, so Close asks the unsaved-changes question. The Yes
// is queued before Close because the question shows during it, and it lets the window close
// without saving.
void Discard(PatientHost& host, Window& w) {
    host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
    w.kbm_Inhos.Edit();
    w.Close();
}

// The inpatient numbers the store assigns are answered with OK; any other unexpected message
// fails the test.
void AnswerSaveMessages(PatientHost& host) {
    // Every box is answered with OK so that the window carries on. Only the save confirmations
    // that carry the assigned inpatient number are expected; any other text still gets OK but
    // records a failure.
    host.ui.OnMessage([](const ui::MessageBoxContent& box) {
        if (!box.text.starts_with("保存成功 , 病人住院号为["))
            ADD_FAILURE() << "unexpected message box: " << box.text;
        return ui::mr::Ok;
    });
}

// The patient list opens the registration for a patient it already knows, and the window comes up
// with that patient and the chosen ward already filled in.
TEST(AdmissionWindow, ThePatientListAdmitsAKnownPatientIntoANewStay) {
    PatientHost host;
    // Without the link, the call at the end would have no function to call.
    ASSERT_TRUE(PatientLinks().OpenAdmission) << "the package links the patient list to it";
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        EXPECT_EQ(w.Caption(), "入院登记--[新增]");
        EXPECT_EQ(Text(w, "VAA01"), "900004");
        EXPECT_EQ(Text(w, "VAA05"), "赵六");
        EXPECT_EQ(Text(w, "VAA15"), "110101199003078515");
        EXPECT_EQ(Text(w, "VAE19"), "1") << "no earlier stay";
        EXPECT_EQ(Text(w, "VAE04") + "/" + Text(w, "VAE44"), "0/1");
        EXPECT_EQ(Text(w, "BCK01A"), "11");
        EXPECT_EQ(Text(w, "InWard"), "内科一病区");
        // The value must show only as a year, with no other part of the date checked.
        EXPECT_EQ(w.kbm_Inhos.FieldByName("VAE88").AsDateTime().Year(), 9999);
        // Holds when the search column is hidden or the window is in Append mode.
        EXPECT_FALSE(w.col_search->Visible() && w.ModeText != "Append");
        Discard(host, w);
    });
    // Returns Cancel because the body discards the new stay instead of saving it.
    EXPECT_EQ(PatientLinks().OpenAdmission(kZhaoLiu, kWard11), ui::mr::Cancel);
}

TEST(AdmissionWindow, AnIdentityCardLoadsARegisteredPatientOrFillsTheRecord) {
    // Each card section gives what the reader returns. The third card's PatientId of 0 goes with
    // the case that fills a new record and leaves VAA01 empty.
    const std::string cards =
        "[ID 110101199003078515]\nName=赵六\nSex=1\nBirthDate=1990-03-07\nPatientId=900004\n"
        "[ID 110101198405020011]\nName=张三\nSex=1\nBirthDate=1984-05-02\nPatientId=900001\n"
        "[ID 330106200001010027]\nName=吴新\nSex=2\nNation=回族\nBirthDate=2000-01-01\n"
        "Address=杭州市西湖区文三路8号\nIssuer=杭州市公安局西湖分局\nValidFrom=2020-01-01\n"
        "ValidTo=2030-01-01\nPatientId=0\n";
    struct Case {
        const char* card;
        const char* mode;
        const char* message;  // "" when none
        const char* name;     // VAA05 afterwards
        const char* patient;  // VAA01 afterwards
    } cases[] = {
        {"110101199003078515", "Append", "", "赵六", "900004"},
        {"110101198405020011", "Append", "该病人已经登记！", "", ""},
        {"330106200001010027", "Append", "", "吴新", ""},
        // An edit keeps its patient whatever card is read.
        {"110101199003078515", "Modify", "", "李四", "900002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + c.mode);
        // User 1, with a reader whose Default names the card that the next btn_IDCard click reads.
        PatientHost host(1, "[Reader]\nDefault=" + std::string(c.card) + "\n" + cards);
        const bool append = std::string(c.mode) == "Append";
        // An append opens an empty stay (-1, status 1); a modify opens stay 800002 with status 2,
        // whose patient must survive the card read.
        Open(host,
             {.mode = c.mode,
              .admission_id = append ? -1 : 800002,
              .ward_id = kWard11,
              .status = append ? 1 : 2},
             [&](Window& w) {
                 // Queued before the click, because the message shows during it.
                 if (*c.message) host.ui.ExpectMessage(c.message);
                 host.ui.Click(*w.btn_IDCard);
                 EXPECT_EQ(Text(w, "VAA05"), c.name);
                 EXPECT_EQ(Text(w, "VAA01"), c.patient);
                 // Only the unregistered card fills the whole record from the card's own fields.
                 if (std::string(c.name) == "吴新") {
                     EXPECT_EQ(Text(w, "VAA15"), "330106200001010027");
                     EXPECT_EQ(Text(w, "ABW01"), "2");
                     EXPECT_EQ(Text(w, "ABQ02"), "回族");
                     EXPECT_EQ(Text(w, "VAE57"), "杭州市西湖区文三路8号");
                     EXPECT_EQ(Text(w, "VAB03"), "杭州市公安局西湖分局");
                     EXPECT_EQ(w.kbm_Inhos.FieldByName("VAB05").AsDateTime().Year(), 2030);
                     EXPECT_FALSE(Text(w, "VAE46").empty());
                 }
                 Discard(host, w);
             });
    }
}

// A member card of type 2 or 3 with the discount mark brings its own fee class, which the
// patient's does not replace; with the member fee-class lock on (parameter 2 of program
// 116001) the fee class of a patient read by member card is then read-only.
// The details of the identity card read for a registration (photo, authority, validity) are
// stored with the patient the registration stores.
TEST(AdmissionWindow, TheIdentityCardReadIsStoredWithThePatient) {
    // The card carries a photo and validity fields that a registered patient's card does not; the
    // Photo string is the byte sequence expected back from the database.
    PatientHost host(1,
                     "[Reader]\nDefault=330106200001010027\n[ID 330106200001010027]\nName=吴新\n"
                     "Sex=2\nBirthDate=2000-01-01\nIssuer=杭州市公安局西湖分局\n"
                     "ValidFrom=2020-01-01\nValidTo=2030-01-01\nPatientId=0\nPhoto=FFD8FFE000\n");
    AnswerSaveMessages(host);
    Open(host, {.mode = "Append", .admission_id = -1, .ward_id = kWard11}, [&](Window& w) {
        // Turns continuous entry off, so that the save closes the window and Open returns before
        // the query below.
        if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
        host.ui.Click(*w.btn_IDCard);
        FillRequired(w, "吴新");
        // F5 is the save key; the pre-admission check and the store run here.
        host.ui.PressKey("F5");
    });
    // hex() turns the stored photo back into the Photo text given to the reader, and substr keeps
    // only the year of the validity end.
    EXPECT_EQ(host.Value("SELECT hex(b.VAB02) || '|' || b.VAB03 || '|' || substr(b.VAB05, 1, 4) "
                         "FROM VAB1 b JOIN VAA1 a ON a.VAA01 = b.VAA01 WHERE a.VAA05 = '吴新'"),
              "FFD8FFE000|杭州市公安局西湖分局|2030");
}

// Only types 2 and 3 with discount mark 1 replace the patient's 自费 with 会员价. With the lock on, the
// cell is read-only even where the fee class stays 自费; with it off, the member class still applies
// but stays editable.
TEST(AdmissionWindow, AMemberCardOfTypeTwoOrThreeWithDiscountSetsTheFeeClass) {
    struct Case {
        const char* type;
        const char* discount;
        bool lock_on;
        const char* fee_class;
        bool editable;
    } cases[] = {
        {"2", "1", true, "会员价", false}, {"3", "1", true, "会员价", false},
        {"2", "0", true, "自费", false},   {"1", "1", true, "自费", false},
        {"2", "1", false, "会员价", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.discount + (c.lock_on ? " locked" : ""));
        PatientHost host(1, std::string("[Reader]\nVBU_Card=M01\n[Member M01]\nPatientId=900004\n"
                                        "Balance=88.00\nACF01=") +
                                c.type + "\nSAA09=" + c.discount + "\nABC02=会员价\n");
        // INSERT OR REPLACE overwrites whatever row the demo database holds for the lock at host
        // scope, so each case starts from its own setting.
        host.Exec(std::string("INSERT OR REPLACE INTO Core_HostParameters (ProductID, ProgramID, "
                              "ParamNo, Scope, OwnerID, Name, Value, Description) VALUES (100, "
                              "116001, 2, 0, 0, '会员费别', '") +
                  (c.lock_on ? "1" : "0") + "', '')");
        Open(host, {.mode = "Append", .admission_id = -1, .ward_id = kWard11}, [&](Window& w) {
            host.ui.Click(*w.btn_MemberCard);
            EXPECT_EQ(Text(w, "VAA05"), "赵六");
            EXPECT_EQ(Text(w, "VCB04"), "M01");
            EXPECT_EQ(Text(w, "ABC02"), c.fee_class);
            EXPECT_EQ(w.cvg_InHos->CellEditable(*w.col_ABC02), c.editable);
            Discard(host, w);
        });
    }
}

TEST(AdmissionWindow, ABookingDatedInThePastIsRefusedAnAdmissionAccepted) {
    PatientHost host;
    AnswerSaveMessages(host);
    // A fixed day well before the test runs, so it always counts as past.
    const DateTime yesterday = DateTime::FromDate(2020, 1, 1);
    // Status 0 opens a booking, as its caption shows, and status 1 an admission; only the booking
    // checks the date.
    for (int32_t status : {0, 1}) {
        SCOPED_TRACE(status);
        const ui::ModalResult result =
            Open(host, {.mode = "Append", .admission_id = -1, .ward_id = kWard11, .status = status},
                 [&](Window& w) {
                     // Off, so that a save closes the window; the workstation keeps the choice.
                     if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
                     FillRequired(w, status == 0 ? "预约甲" : "入院甲");
                     w.kbm_Inhos.Edit();
                     w.kbm_Inhos.FieldByName("VAE11").SetValue(Variant(yesterday));
                     w.kbm_Inhos.Post();
                     if (status == 0) {
                         EXPECT_EQ(w.Caption(), "预约登记—-[新增]");
                         EXPECT_EQ(w.col_VAE11->Caption(), "预约时间");
                         host.ui.ExpectMessage("预约登记，预约日期不能小于当前日期！");
                         host.ui.PressKey("F5");
                         // The refusal moves the focus to the booking-time row so the user can
                         // correct it.
                         EXPECT_EQ(w.cvg_InHos->FocusedRow(), w.col_VAE11);
                         Discard(host, w);
                     } else {
                         host.ui.PressKey("F5");
                         EXPECT_TRUE(host.ui.LastMessage().starts_with("保存成功 , 病人住院号为["))
                             << host.ui.LastMessage();
                     }
                 });
        // The refused booking is discarded (Cancel); the admission saves and closes (Ok).
        EXPECT_EQ(result, status == 0 ? ui::mr::Cancel : ui::mr::Ok);
    }
    // The refused booking left no patient row behind.
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAA1 WHERE VAA05 = '预约甲'"), "0");
    // The admission kept the past time exactly as entered.
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 "
                         "WHERE a.VAA05 = '入院甲' AND e.VAE11 LIKE '2020-01-01%'"),
              "1");
}

// kZhangSan already has a stay in hospital, so any new admission of that patient must be refused.
TEST(AdmissionWindow, APatientInHospitalIsRefusedByThePreAdmissionCheck) {
    PatientHost host;
    // Taken before the attempt, to prove afterwards that nothing was stored.
    const std::string before = host.Value("SELECT count(*) FROM VAE1");
    Open(host, {.mode = "Append", .patient_id = kZhangSan, .admission_id = 0, .ward_id = kWard11},
         [&](Window& w) {
             EXPECT_EQ(Text(w, "VAA05"), "张三");
             FillRequired(w, "张三");
             host.ui.ExpectMessage(
                 "病人[张三]已在院(住院号:ZY0001，入院时间:2024-03-02 09:00:00)"
                 ",不能重复登记入院。");
             // The save is refused with the existing stay's number and admission time, and the
             // window stays open.
             host.ui.PressKey("F5");
             EXPECT_TRUE(w.Visible());
             Discard(host, w);
         });
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAE1"), before);
}

// The pre-admission check looks for another stay of the patient: the one being edited is no
// obstacle to its own edit, though the patient is in hospital.
TEST(AdmissionWindow, TheStayOfAPatientInHospitalIsEditedAndStored) {
    // Modify stay 800002 of the patient in hospital; the check must not count this same stay
    // against itself.
    PatientHost host;
    AnswerSaveMessages(host);
    const ui::ModalResult result =
        Open(host, {.mode = "Modify", .admission_id = 800002, .ward_id = kWard12, .status = 2},
             [&](Window& w) {
                 if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
                 EXPECT_EQ(Text(w, "VAA05"), "李四");
                 FillRequired(w, "李四");
                 host.ui.PressKey("F5");
                 // An edit keeps the stay's existing inpatient number and reports it.
                 EXPECT_EQ(host.ui.LastMessage(), "保存成功 , 病人住院号为[ZY0002].");
             });
    EXPECT_EQ(result, ui::mr::Ok);
    // The posted family contact reached the stored stay.
    EXPECT_EQ(host.Value("SELECT VAE68 FROM VAE1 WHERE VAE01 = 800002"), "李四家属");
}

// With the deposit prompt on (parameter 122), every new registration asks for a deposit and
// 是 opens the deposit bill for the new stay; the registration stands whatever the bill does.
TEST(AdmissionWindow, TheDepositPromptFollowsEachNewRegistration) {
    PatientHost host;
    // Switches parameter 122 on in the host-wide row (scope 0, owner 0) instead of a user row.
    host.Exec(
        "UPDATE Core_HostParameters SET Value = '1' WHERE ProductID = 100 AND "
        "ProgramID = 104004 AND ParamNo = 122 AND Scope = 0 AND OwnerID = 0");
    std::vector<std::string> shown;
    // Records every box in order. Yes accepts the deposit prompt and the bill's unsaved-changes
    // question; OK answers the rest.
    host.ui.OnMessage([&](const ui::MessageBoxContent& box) {
        shown.push_back(box.text);
        return box.text == "是否进行预交款收取？" || box.text.starts_with("当前数据处于编辑状态")
                   ? ui::mr::Yes
                   : ui::mr::Ok;
    });
    int32_t bill_patient = 0, bill_stay = 0;
    std::string bill_mode;
    // Captures what the registration passes to the bill, then cancels; the registration is already
    // saved by then.
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        auto& bill = static_cast<Tfrm_QMpatient_VALYj_Edit&>(form);
        bill_patient = bill.PatientId;
        bill_stay = bill.StayId;
        bill_mode = bill.ModeText;
        host.ui.Click(*bill.btn_Cancel);
    });
    Open(host, {.mode = "Append", .admission_id = -1, .ward_id = kWard11}, [&](Window& w) {
        if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
        FillRequired(w, "预交甲");
        host.ui.PressKey("F5");
    });
    // The order is: save confirmation, deposit prompt, then the bill's question when its cancel
    // meets unsaved data.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].starts_with("保存成功")) << shown[0];
    EXPECT_EQ(shown[1], "是否进行预交款收取？");
    EXPECT_EQ(shown[2], "当前数据处于编辑状态，确定退出不保存吗？");
    EXPECT_EQ(bill_mode, "Transfer");
    // The bill must receive the patient and stay just created, found again by the unique test
    // name.
    EXPECT_EQ(std::to_string(bill_patient),
              host.Value("SELECT VAA01 FROM VAA1 WHERE VAA05 = '预交甲'"));
    EXPECT_EQ(std::to_string(bill_stay),
              host.Value("SELECT e.VAE01 FROM VAE1 e JOIN VAA1 p ON p.VAA01 = e.VAA01 "
                         "WHERE p.VAA05 = '预交甲'"));
}

// With continuous entry on, each save keeps the window open for another stay.
TEST(AdmissionWindow, ContinuousEntrySavesTwoStaysInARow) {
    PatientHost host;
    AnswerSaveMessages(host);
    Open(host, {.mode = "Append", .admission_id = -1, .ward_id = kWard11}, [&](Window& w) {
        // The default is on; the tests that switch it off rely on the workstation not keeping that
        // choice across hosts.
        ASSERT_TRUE(w.btn_Continue->Down()) << "checked unless the workstation said otherwise";
        for (const char* name : {"连续甲", "连续乙"}) {
            FillRequired(w, name);
            host.ui.PressKey("F5");
            EXPECT_TRUE(host.ui.LastMessage().starts_with("保存成功")) << host.ui.LastMessage();
            EXPECT_TRUE(w.Visible()) << name;
            // After a save the next record starts empty, yet it keeps the ward of the opening.
            EXPECT_EQ(Text(w, "VAA05"), "") << "a new empty record follows";
            EXPECT_EQ(Text(w, "BCK01A"), "11");
            EXPECT_EQ(Text(w, "InWard"), "内科一病区");
        }
        Discard(host, w);
    });
    // Both stays are stored as admissions (status 1), each with a non-empty VAA04.
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 "
                         "WHERE a.VAA05 IN ('连续甲', '连续乙') AND e.VAE44 = 1 AND a.VAA04 <> ''"),
              "2");
}

}  // namespace
}  // namespace qm::testing
