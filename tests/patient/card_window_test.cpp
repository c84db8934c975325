// The visit cards (command 308) against the embedded database: the list and the commands its
// rows allow, issuing a card with its fee and password, the checks of the card dialog, the
// fee following the kind of issue, and returning and viewing a patient's card.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/services/host_log.h"
#include "patient/Tfrm_QMpatient_Card.h"
#include "platform/toolkit/grid_view.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing::card_window {
namespace {

using List = Tfrm_QMpatient_Card;
using Dialog = Tfrm_QMPatient_Card_Edit;

// Fee item 101 with a price of 5 (BBY25). The dialogs read the card fee and FeeItemId from it.
// Without this row, the fee is 0 and FeeItemId is 0, as the free-card test shows.
constexpr const char* kCardFee =
    "INSERT INTO BBY1 (BBY01, BBY02, BBY05, BBY03, BBY25) VALUES (101, 'K01', '就诊卡工本费', "
    "'02', 5)";

List& OpenList(PatientHost& host) {
    // Command 308 must report 1 before the list form is fetched. On failure, the host's last error
    // is printed with it.
    EXPECT_EQ(host.Execute(308), 1) << host.LastError();
    return static_cast<List&>(host.OpenForm("Tfrm_QMpatient_Card"));
}

// Runs `command` and, while its dialog is open, `use` with it.
void WithDialog(PatientHost& host, const std::function<void()>& command,
                const std::function<void(Dialog&)>& use) {
    // Set only from inside the handler. A command that never shows the dialog therefore fails the
    // test instead of skipping `use` silently.
    bool opened = false;
    // Registered before `command()` runs, because the modal dialog opens and must be handled while
    // that call is still in progress.
    host.ui.OnModalOnce("Tfrm_QMPatient_Card_Edit", [&](ui::Form& f) {
        opened = true;
        use(static_cast<Dialog&>(f));
    });
    command();
    EXPECT_TRUE(opened);
}

// Fills the dialog as the desk does: the patient (as chosen in the picker), the number swiped,
// the password twice.
void Fill(PatientHost& host, Dialog& d, int32_t patient, const std::string& number,
          const std::string& password, const std::string& confirmation) {
    d.PatientId = patient;
    host.ui.Type(*d.cvg_Card, *d.col_CardNo, number);
    // Empty texts are not typed, so the cell keeps its loaded value. The first test relies on this
    // to leave both password cells untouched.
    if (!password.empty()) host.ui.Type(*d.cvg_Card, *d.col_Password, password);
    if (!confirmation.empty()) host.ui.Type(*d.cvg_Card, *d.col_CheckPass, confirmation);
}

// The fee cell read as text, so a price of 5 compares as "5".
std::string Money(Dialog& d) { return d.cvg_Card->CellValue(*d.col_Money).AsText(); }

TEST(CardWindow, AnEmptyListAllowsOnlyIssuingAndAnIssuedCardIsListed) {
    PatientHost host;
    host.Exec(kCardFee);
    List& w = OpenList(host);
    EXPECT_EQ(w.kbm_Card.RecordCount(), 0);
    EXPECT_FALSE(w.Action_Back->Enabled());
    EXPECT_FALSE(w.Action_View->Enabled());
    EXPECT_TRUE(w.Action_Add->Enabled());

    WithDialog(
        host, [&] { w.Action_Add->Execute(); },
        [&](Dialog& d) {
            // A fresh dialog starts as an issue, priced from item 101, and paid in cash.
            EXPECT_EQ(d.cvg_Card->CellValue(*d.col_Methods).AsInteger(), kCardKindIssue);
            EXPECT_EQ(Money(d), "5");
            EXPECT_EQ(d.FeeItemId(), 101);
            EXPECT_EQ(d.cvg_Card->CellValue(*d.col_Fee).AsInteger(), 0);  // cash by default
            // No password and no confirmation are the same password.
            Fill(host, d, kZhangSan, "6200000001", "", "");
            // The expectation is set before the click, because the message box appears during OK's
            // handling.
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::Ok);
        });
    // With both passwords empty, VBR03 stays NULL. VBR04 is 1 for an issued card; the last test
    // shows a return turning it to 3.
    EXPECT_EQ(host.Rows("SELECT VBR02, VBR03 IS NULL, VBR04 FROM VBR1"),
              (std::vector<std::vector<std::string>>{{"6200000001", "1", "1"}}));
    // Saving also writes the number into the patient's VAA65 and bills the fee of 5 in VAJ36.
    EXPECT_EQ(host.Value("SELECT VAA65 FROM VAA1 WHERE VAA01 = 900001"), "6200000001");
    EXPECT_EQ(host.Value("SELECT VAJ36 FROM VAJ1"), "5");
    // The list reloaded after OK.
    EXPECT_EQ(ColumnTexts(*w.cg_CardInfoTv, "VAA65"), std::vector<std::string>{"6200000001"});
    // Return and view need a listed row. The list's current patient follows the newly issued card.
    EXPECT_TRUE(w.Action_Back->Enabled());
    EXPECT_TRUE(w.Action_View->Enabled());
    EXPECT_EQ(w.CurrentPatient(), kZhangSan);
}

TEST(CardWindow, RefusedEntriesStoreNothingAndKeepTheDialogOpen) {
    PatientHost host;
    host.Exec(kCardFee);
    host.Exec("UPDATE VAA1 SET VAA65 = '6200000099' WHERE VAA01 = 900002");
    List& w = OpenList(host);
    struct Case {
        int32_t patient;
        const char* number;
        const char* password;
        const char* confirmation;
        const char* message;
        const char* row;
    };
    // Patient 0 stands for no patient chosen. A password with an empty confirmation is refused,
    // unlike the first test, where both are empty.
    const Case cases[] = {
        {0, "6200000001", "", "", "病人不能为空.", "col_Name"},
        {kZhangSan, "", "", "", "卡号不能为空.", "col_CardNo"},
        {kZhangSan, "6200000001", "1234", "1243", "两次输入密码不相同，请检查.", "col_Password"},
        {kZhangSan, "6200000001", "1234", "", "两次输入密码不相同，请检查.", "col_Password"},
    };
    for (const Case& c : cases) {
        WithDialog(
            host, [&] { w.Action_Add->Execute(); },
            [&](Dialog& d) {
                Fill(host, d, c.patient, c.number, c.password, c.confirmation);
                host.ui.ExpectMessage(c.message);
                host.ui.Click(*d.btn_OK);
                // A ModalResult of None means the dialog stayed open after the refusal. The focus
                // moves to the offending row, and the test closes the dialog itself.
                EXPECT_EQ(d.GetModalResult(), ui::mr::None) << c.message;
                ASSERT_NE(d.FailedRow(), nullptr);
                EXPECT_EQ(d.FailedRow()->Name(), c.row);
                EXPECT_EQ(d.cvg_Card->FocusedRow(), d.FailedRow());
                host.ui.Close(d);
            });
    }
    // A number another patient carries: the database refuses, the dialog reports it and closes.
    WithDialog(
        host, [&] { w.Action_Add->Execute(); },
        [&](Dialog& d) {
            // 6200000099 was given to patient 900002 above. The database refuses the save, and the
            // dialog still closes with Ok after reporting the refusal.
            Fill(host, d, kZhangSan, "6200000099", "1234", "1234");
            host.ui.ExpectMessage("卡号[6200000099]已被使用，未能保存。");
            host.ui.Click(*d.btn_OK);
            EXPECT_EQ(d.GetModalResult(), ui::mr::Ok);
        });
    // The refused save left no card row and no bill behind.
    EXPECT_EQ(host.Value("SELECT count(*) FROM VBR1"), "0");
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAI1"), "0");
}

TEST(CardWindow, TheFeeFollowsTheKindOfIssueAndThePasswordIsShownMasked) {
    PatientHost host;
    host.Exec(kCardFee);
    List& w = OpenList(host);
    WithDialog(
        host, [&] { w.Action_Add->Execute(); },
        [&](Dialog& d) {
            host.ui.Type(*d.cvg_Card, *d.col_Methods, "换卡");
            // Leaving the kind cell commits the typed text. Only then are the kind and fee read
            // back.
            host.ui.FocusRow(*d.cvg_Card, *d.col_CardNo);
            EXPECT_EQ(d.cvg_Card->CellValue(*d.col_Methods).AsInteger(), kCardKindExchange);
            EXPECT_EQ(Money(d), "0");
            // The price is changed while the dialog is open. 补卡 then shows 6, so the fee is read
            // again from BBY1 when the kind changes.
            host.Exec("UPDATE BBY1 SET BBY25 = 6 WHERE BBY01 = 101");
            host.ui.Type(*d.cvg_Card, *d.col_Methods, "补卡");
            host.ui.FocusRow(*d.cvg_Card, *d.col_CardNo);
            EXPECT_EQ(Money(d), "6");

            host.ui.Type(*d.cvg_Card, *d.col_Password, "8642");
            // The password is masked both while it is being typed and after the focus leaves its
            // cell.
            EXPECT_EQ(d.cvg_Card->EditingText(), "****");
            host.ui.FocusRow(*d.cvg_Card, *d.col_CheckPass);
            EXPECT_EQ(d.cvg_Card->CellDisplayText(*d.col_Password), "****");
            host.ui.Close(d);
        });
}

TEST(CardWindow, WithoutAFeeItemTheCardIsFreeNoBillIsWrittenAndThePasswordIsNotLogged) {
    PatientHost host;
    List& w = OpenList(host);
    WithDialog(
        host, [&] { w.Action_Add->Execute(); },
        [&](Dialog& d) {
            EXPECT_EQ(Money(d), "0");
            EXPECT_EQ(d.FeeItemId(), 0);
            Fill(host, d, kLiSi, "6200000002", "7319pw", "7319pw");
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*d.btn_OK);
        });
    // With no fee item, the card links to no bill (VAI01 is NULL). Its password is stored in the
    // pbkdf2-sha256 form, not as typed.
    EXPECT_EQ(host.Rows("SELECT VBR02, VAI01 IS NULL, VBR03 LIKE 'pbkdf2-sha256$%' FROM VBR1"),
              (std::vector<std::vector<std::string>>{{"6200000002", "1", "1"}}));
    EXPECT_EQ(host.Value("SELECT count(*) FROM VAI1"), "0");
    // The password went to the procedure only: the log never saw it.
    for (const host::LogEntry& entry : host.ctx->Log->Entries())
        EXPECT_EQ(entry.Text.find("7319pw"), std::string::npos) << entry.Text;
}

TEST(CardWindow, ViewingAndReturningShowTheStoredCardAndAReturnTakesItOutOfUse) {
    PatientHost host;
    host.Exec(kCardFee);
    // A paid bill 3 (number 202403083) for patient 900002, with a fee line of 5. It backs card
    // record 4, issued by 陈静 with status 1.
    host.Exec(
        "INSERT INTO VAI1 (VAI01, VAI04, VAA01, VAI22, VAK01) VALUES (3, '202403083', 900002, "
        "'2024-03-08 09:00:00', 1)");
    host.Exec("INSERT INTO VAJ1 (VAJ01, VAI01, BBY01, VAJ36) VALUES (3, 3, 101, 5)");
    host.Exec(
        "INSERT INTO VBR1 (VBR01, VAA01, VBR02, VBR03, VBR04, VBR05, VAI01, BCE03) VALUES (4, "
        "900002, '6200000004', 'pbkdf2-sha256$1$00$00', 1, '2024-03-08 09:00:00', 3, '陈静')");
    host.Exec("UPDATE VAA1 SET VAA65 = '6200000004' WHERE VAA01 = 900002");
    List& w = OpenList(host);
    // The list opens on that card's patient, so the return below acts on kLiSi.
    ASSERT_EQ(w.CurrentPatient(), kLiSi);

    auto shows_the_card = [&](Dialog& d) {
        // The return caption is expected in both modes, because this same check runs for view and
        // for return.
        EXPECT_EQ(d.Caption(), "就诊卡发放——退卡");
        EXPECT_EQ(d.CardRecordId(), "4");
        EXPECT_EQ(d.cvg_Card->CellDisplayText(*d.col_BillNo), "202403083");
        EXPECT_EQ(d.cvg_Card->CellDisplayText(*d.col_CardNo), "6200000004");
        EXPECT_EQ(d.cvg_Card->CellDisplayText(*d.col_Fkr), "陈静");
        // A card already paid shows cash. The stored password is never loaded back, and the card
        // number cannot be edited.
        EXPECT_EQ(d.cvg_Card->CellValue(*d.col_Fee).AsInteger(), 0);  // paid, so cash
        EXPECT_TRUE(d.cvg_Card->CellValue(*d.col_Password).IsNull());
        EXPECT_FALSE(d.cvg_Card->CellEditable(*d.col_CardNo));
    };
    WithDialog(
        host, [&] { host.ui.DoubleClickRow(*w.cg_CardInfoTv, 0); },
        [&](Dialog& d) {
            EXPECT_EQ(d.Mode, kCardView);
            shows_the_card(d);
            // View mode hides OK, so nothing can be saved from it.
            EXPECT_FALSE(d.btn_OK->Visible());
            host.ui.Close(d);
        });
    WithDialog(
        host, [&] { w.Action_Back->Execute(); },
        [&](Dialog& d) {
            EXPECT_EQ(d.Mode, kCardReturn);
            EXPECT_EQ(d.PatientId, kLiSi);
            shows_the_card(d);
            EXPECT_EQ(d.cvg_Card->CellValue(*d.col_Methods).AsInteger(), kCardKindReturn);
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*d.btn_OK);
        });
    // The return sets VBR04 to 3, clears the patient's VAA65 to NULL, and the reloaded list shows
    // 已退卡.
    EXPECT_EQ(host.Value("SELECT VBR04 FROM VBR1 WHERE VBR01 = 4"), "3");
    EXPECT_EQ(host.Value("SELECT ifnull(VAA65, '-') FROM VAA1 WHERE VAA01 = 900002"), "-");
    EXPECT_EQ(ColumnTexts(*w.cg_CardInfoTv, "CardStatus"), std::vector<std::string>{"已退卡"});
}

}  // namespace
}  // namespace qm::testing::card_window
