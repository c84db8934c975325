// The deposit list's query conditions: the defaults of the workstation's day, the condition text
// each choice adds (typed texts only as quoted literals), the operator chosen in the lookup
// window, the refusal without an entry kind, and the document that brings the choices back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "deposit/Tfrm_YjQuery.h"
#include "deposit/deposit_windows.h"
#include "platform/toolkit/grid_view.h"
#include "tests/patient/patient_fixture.h"
#include "ui/MsgBox.h"

namespace qm::testing::deposit_query {
namespace {

using Dialog = Tfrm_YjQuery;

// The workstation's day of the fixture, 2024-03-08, in full.
const std::string kWholeDay = " and VBL18 between'2024-03-08 00:00:00' and '2024-03-08 23:59:59'";

// What one opening of the dialog gives back: the modal result, the condition text it wrote, and
// the document, which starts as the one passed in so a test can see whether the dialog rewrote it.
struct QueryOutcome {
    ui::ModalResult result = ui::mr::None;
    std::string conditions;
    std::string document;
};

// Opens the conditions with `document` as the list does, runs `body` while they show.
QueryOutcome OpenQuery(PatientHost& host, const std::string& document,
                       const std::function<void(Dialog&)>& body) {
    // The handler is registered before the dialog is opened so that it runs while OpenDepositQuery
    // shows the window; body must end by clicking OK or Cancel for the call to return.
    host.ui.OnModalOnce("Tfrm_YjQuery", [&](ui::Form& f) { body(static_cast<Dialog&>(f)); });
    QueryOutcome out;
    out.document = document;
    // The document goes in and may come back changed; the conditions are written only by the
    // dialog, so they stay empty when it is cancelled.
    out.result = OpenDepositQuery(out.document, out.conditions);
    return out;
}

bool IsChecked(const ui::CheckBox& box) { return box.State() == ui::CheckState::Checked; }

// A click toggles the box, so it is clicked only when its state differs; asking for the state it
// already has does nothing.
void SetCheck(PatientHost& host, ui::CheckBox& box, bool checked) {
    if (IsChecked(box) != checked) host.ui.Click(box);
}

// Clearing first keeps earlier text from prefixing the new text; an empty text leaves the editor
// cleared without typing.
void Enter(PatientHost& host, ui::Editor& editor, const std::string& text) {
    host.ui.Clear(editor);
    if (!text.empty()) host.ui.Type(editor, text);
}

TEST(DepositQuery, WithoutADocumentTheDayOfCollectionsAndRefundsOfAnybody) {
    PatientHost host;
    const QueryOutcome out = OpenQuery(host, "", [&](Dialog& w) {
        EXPECT_EQ(w.cde_BeginTime->EditValue().AsDateTime().DateTimeText(), "2024-03-08 00:00:00");
        EXPECT_EQ(w.cte_EndTime->EditValue().AsDateTime().DateTimeText(), "2024-03-08 23:59:59");
        EXPECT_TRUE(IsChecked(*w.chk_Sk));
        EXPECT_TRUE(IsChecked(*w.chk_Tk));
        EXPECT_FALSE(IsChecked(*w.chk_Jz));
        EXPECT_EQ(w.cdc_Oper->Text(), "");
        EXPECT_TRUE(w.kbm_Oper.Active()) << "the operators are read as the window shows";
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(out.result, ui::mr::Ok);
    // Both entry kinds checked add no VBL05 piece, settled deposits left out add the VAK01 piece,
    // and no operator adds no BCE01 piece.
    EXPECT_EQ(out.conditions, kWholeDay + " and isnull(VAK01,0)=0 ");
}

// Each choice and the piece it adds; typed texts go in as quoted literals, quotes doubled.
TEST(DepositQuery, ConditionsOfEachChoice) {
    struct Case {
        const char* what;
        const char* inpatient_no;
        const char* name;
        const char* oper;
        bool collections, refunds, settled, times;
        std::string expected;
    };
    // Read off the rows: collections only adds VBL05=0, refunds only adds VBL05=1 followed by two
    // spaces, checking settled drops the VAK01 piece, and an empty end time gives no conditions at
    // all. In the name rows each quote is doubled, so O'Neil becomes 'O''Neil' and the text ending
    // in a comment marker stays inside one literal.
    const Case cases[] = {
        {"an inpatient number, trimmed", "  ZY0001 ", "", "", true, true, false, true,
         kWholeDay + " and VAA04='ZY0001' and isnull(VAK01,0)=0 "},
        {"a name with a quote", "", "O'Neil", "", true, true, false, true,
         kWholeDay + " and VAA05='O''Neil' and isnull(VAK01,0)=0 "},
        {"a name that tries to end the statement", "", "x' or 1=1 --", "", true, true, true, true,
         kWholeDay + " and VAA05='x'' or 1=1 --'"},
        {"all operators", "", "", "所有操作员", true, true, false, true,
         kWholeDay + " and isnull(VAK01,0)=0 "},
        {"collections only", "", "", "", true, false, false, true,
         kWholeDay + " and VBL05=0 and isnull(VAK01,0)=0 "},
        {"refund entries only", "", "", "", false, true, false, true,
         kWholeDay + " and VBL05=1  and isnull(VAK01,0)=0 "},
        {"settled deposits too", "", "", "", true, true, true, true, kWholeDay},
        {"no end time", "", "", "", true, true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host for each case keeps one case's choices out of the next.
        PatientHost host;
        const QueryOutcome out = OpenQuery(host, "", [&](Dialog& w) {
            Enter(host, *w.cte_WardId, c.inpatient_no);
            Enter(host, *w.cte_Name, c.name);
            Enter(host, *w.cdc_Oper, c.oper);
            SetCheck(host, *w.chk_Sk, c.collections);
            SetCheck(host, *w.chk_Tk, c.refunds);
            SetCheck(host, *w.chk_Jz, c.settled);
            // Only the end time is cleared; the begin time keeps the day's default.
            if (!c.times) host.ui.Clear(*w.cte_EndTime);
            host.ui.Click(*w.btn_OK);
        });
        EXPECT_EQ(out.result, ui::mr::Ok);
        EXPECT_EQ(out.conditions, c.expected);
    }
}

TEST(DepositQuery, NeitherCollectionsNorRefundsIsRefused) {
    PatientHost host;
    const QueryOutcome out = OpenQuery(host, "", [&](Dialog& w) {
        // Both boxes start checked, so these two clicks leave neither checked.
        host.ui.Click(*w.chk_Sk);
        host.ui.Click(*w.chk_Tk);
        // The message is expected before OK is clicked, and the dialog stays open after it, so the
        // later clicks still reach it.
        host.ui.ExpectMessage("收款记录或者退款记录至少选择一种！");
        host.ui.Click(*w.btn_OK);
        EXPECT_EQ(host.ui.Messages().back().caption, ApplicationTitle());
        EXPECT_TRUE(w.Visible());
        // Checking refunds alone lets OK through, which gives the refunds-only piece below.
        host.ui.Click(*w.chk_Tk);
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(out.result, ui::mr::Ok);
    EXPECT_EQ(out.conditions, kWholeDay + " and VBL05=1  and isnull(VAK01,0)=0 ");
}

// The operator is the one chosen in the lookup window; typing another name keeps that id.
TEST(DepositQuery, TheOperatorChosenInTheLookupWindow) {
    PatientHost host;
    // Two operators whose names differ, so the text typed in cdc_Oper matches only one of them.
    host.Exec(
        "INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCK01) VALUES (51, '0051', '陈静', '01', "
        "21),"
        " (52, '0052', '刘洋', '01', 21)");
    const QueryOutcome out = OpenQuery(host, "", [&](Dialog& w) {
        // The lookup window opened by Enter lists only the row whose name holds the typed text,
        // and its OK takes that row.
        host.ui.OnModalOnce("THostLookupWindow", [&](ui::Form& lookup) {
            auto& rows = host.ui.Find<ui::GridTableView>(lookup, "tv_Rows");
            EXPECT_EQ(rows.RecordCount(), 1) << "the rows that hold the text typed";
            host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_OK"));
        });
        host.ui.Type(*w.cdc_Oper, "刘");
        host.ui.Focus(*w.cdc_Oper);
        host.ui.PressKey("Enter");
        EXPECT_EQ(w.cdc_Oper->Text(), "刘洋");
        EXPECT_EQ(w.OperatorId(), 52);
        // Typing the other operator's name afterwards changes the text but not OperatorId, so the
        // condition below still names 52.
        Enter(host, *w.cdc_Oper, "陈静");
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(out.conditions, kWholeDay + " and BCE01=52 and isnull(VAK01,0)=0 ");
}

// The choices come back from the document the list keeps, and give the same conditions again.
TEST(DepositQuery, TheDocumentBringsTheChoicesBack) {
    PatientHost host;
    host.Exec(
        "INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCK01) VALUES (52, '0052', '刘洋', "
        "'01', 21)");
    // Trace of the first query: the begin time is typed, the ward and name are entered, the
    // operator comes through the editor's first button and the lookup's only row, collections is
    // unchecked and settled is checked. The pieces therefore run time, VAA04, VAA05 with its quote
    // doubled, BCE01=52 and VBL05=1, with no VAK01 piece.
    const QueryOutcome first = OpenQuery(host, "", [&](Dialog& w) {
        host.ui.OnModalOnce("THostLookupWindow", [&](ui::Form& lookup) {
            host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_OK"));
        });
        Enter(host, *w.cde_BeginTime, "2024-03-01 08:30:00");
        Enter(host, *w.cte_WardId, "ZY0002");
        Enter(host, *w.cte_Name, "李'四");
        host.ui.ClickButton(*w.cdc_Oper, 0);
        host.ui.Click(*w.chk_Sk);
        host.ui.Click(*w.chk_Jz);
        host.ui.Click(*w.btn_OK);
    });
    ASSERT_EQ(first.result, ui::mr::Ok);
    EXPECT_EQ(first.conditions,
              " and VBL18 between'2024-03-01 08:30:00' and '2024-03-08 23:59:59' and "
              "VAA04='ZY0002' and VAA05='李''四' and BCE01=52 and VBL05=1 ");

    // Reopened with the document the first dialog wrote, each choice comes back; OK then gives the
    // same conditions and leaves the document as it was.
    const QueryOutcome second = OpenQuery(host, first.document, [&](Dialog& w) {
        EXPECT_EQ(w.cte_WardId->Text(), "ZY0002");
        EXPECT_EQ(w.cte_Name->Text(), "李'四");
        EXPECT_EQ(w.cdc_Oper->Text(), "刘洋");
        EXPECT_EQ(w.OperatorId(), 52);
        EXPECT_FALSE(IsChecked(*w.chk_Sk));
        EXPECT_TRUE(IsChecked(*w.chk_Tk));
        EXPECT_TRUE(IsChecked(*w.chk_Jz));
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(second.conditions, first.conditions);
    EXPECT_EQ(second.document, first.document);

    // 缺省 returns to the day's defaults and keeps 结账预交款.
    const QueryOutcome reset = OpenQuery(host, first.document, [&](Dialog& w) {
        // The default box clears the ward and the operator but keeps settled checked, so the
        // conditions are the whole day with no other piece.
        host.ui.Click(*w.chk_Default);
        EXPECT_EQ(w.cte_WardId->Text(), "");
        EXPECT_EQ(w.OperatorId(), 0);
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(reset.conditions, kWholeDay);

    // Cancelled, the document and the conditions stay as they were.
    const QueryOutcome cancelled = OpenQuery(host, first.document, [&](Dialog& w) {
        Enter(host, *w.cte_WardId, "ZY0009");
        host.ui.Click(*w.btn_Cancel);
    });
    EXPECT_EQ(cancelled.result, ui::mr::Cancel);
    EXPECT_EQ(cancelled.document, first.document);
    EXPECT_EQ(cancelled.conditions, "");
}

TEST(DepositQuery, AnUnreadableBeginTimeBecomesTheCurrentTime) {
    PatientHost host;
    // Each attribute of the document is read on its own. Begin text that is not a time falls back
    // to the fixture's current time, an empty end time stays null, the boxes take 1 and 0, and a
    // non-numeric BCE01 leaves no operator.
    OpenQuery(host,
              "<Parameters><Item cde_BeginTime=\"昨天\" cte_EndTime=\"\" chk_Sk=\"1\" "
              "chk_Tk=\"0\" BCE01=\"abc\"/></Parameters>",
              [&](Dialog& w) {
                  EXPECT_EQ(w.cde_BeginTime->EditValue().AsDateTime().DateTimeText(),
                            "2024-03-08 09:00:00");
                  EXPECT_TRUE(w.cte_EndTime->EditValue().IsNull());
                  EXPECT_TRUE(IsChecked(*w.chk_Sk));
                  EXPECT_FALSE(IsChecked(*w.chk_Tk));
                  EXPECT_EQ(w.OperatorId(), 0);
                  host.ui.Click(*w.btn_Cancel);
              });
}

}  // namespace
}  // namespace qm::testing::deposit_query
