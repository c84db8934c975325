// The deposit list (command 304) against the embedded database: the cashier's entries of the
// day, the commands a row allows, the colours of refunds and settled entries, which bill 收款
// opens, the refund's business password, the conditions of 过滤, the receipt reprint and
// preview, and the rights to the program and its commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "api/components.h"
#include "deposit/TFrm_QMPatient_VBLYj.h"
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "deposit/Tfrm_YjQuery.h"
#include "host/components/rate_component.h"
#include "host/services/host_object.h"
#include "host/services/privilege_service.h"
#include "platform/toolkit/grid_view.h"
#include "tests/patient/patient_fixture.h"
#include "ui/MsgBox.h"

namespace qm::testing::deposit_list_window {
namespace {

using List = TFrm_QMPatient_VBLYj;
using Bill = Tfrm_QMpatient_VALYj_Edit;

constexpr int32_t kCashier = 1;  // the fixture's user, Empid 1
constexpr int32_t kNurse = 7;

// A deposit entry as the bill writes it; collected today (the fixture's 2024-03-08) by the
// cashier unless said otherwise.
struct Entry {
    int32_t id;
    int32_t patient = kZhangSan;
    int32_t stay = 800001;
    int refund = 0;       // VBL05
    int32_t paid_by = 0;  // VBL01A
    const char* amount = "500";
    int32_t settled = 0;  // VAK01
    int printed = 0;      // VBL17
    const char* collected = "2024-03-08 09:30:00";
    int32_t cashier = kCashier;
};

void AddEntry(PatientHost& host, const Entry& e) {
    const std::string id = std::to_string(e.id);
    host.Exec(
        "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL05, VBL01A, VBL13, VBL14, VBL15, VBL17, VBL18, "
        "VBL19, VAA01, VAA07, BCK01, BCE01, BCE02, BCE03, VAK01, PARTS) VALUES (" +
        id + ", '20240308" + id + "', 'YJ" + id + "', " + std::to_string(e.refund) + ", " +
        std::to_string(e.paid_by) + ", " + e.amount + ", '现金', '01', " +
        std::to_string(e.printed) + ", '" + e.collected + "', '" + e.collected + "', " +
        std::to_string(e.patient) + ", " + std::to_string(e.stay) + ", 21, " +
        std::to_string(e.cashier) + ", '0001', '管理员', " + std::to_string(e.settled) + ", 2)");
}

List& OpenList(PatientHost& host) {
    EXPECT_EQ(host.Execute(304), 1) << host.LastError();
    return static_cast<List&>(host.OpenForm("TFrm_QMPatient_VBLYj"));
}

// The document numbers the list shows, in row order.
std::vector<std::string> Documents(List& w) { return ColumnTexts(*w.tv_Yj, "VBL02"); }

std::vector<std::string> SortedDocuments(List& w) {
    std::vector<std::string> documents = Documents(w);
    std::sort(documents.begin(), documents.end());
    return documents;
}

int RowOfEntry(List& w, int32_t id) {
    const std::vector<std::string> documents = Documents(w);
    for (size_t i = 0; i < documents.size(); ++i)
        if (documents[i] == "20240308" + std::to_string(id)) return static_cast<int>(i);
    ADD_FAILURE() << "entry " << id << " is not listed";
    return 0;
}

// 过滤 as the cashier uses it: `choose` sets the conditions before OK.
void Filter(PatientHost& host, List& w, const std::function<void(Tfrm_YjQuery&)>& choose) {
    host.ui.OnModalOnce("Tfrm_YjQuery", [&](ui::Form& f) {
        auto& q = static_cast<Tfrm_YjQuery&>(f);
        choose(q);
        host.ui.Click(*q.btn_OK);
    });
    host.ui.Click(*w.btn_Filter);
}

// Lists settled entries too.
void ListSettled(PatientHost& host, List& w) {
    Filter(host, w, [&](Tfrm_YjQuery& q) { host.ui.Click(*q.chk_Jz); });
}

// The bill a command opened: its mode, the entry, and the stay it collects for, as it shows.
struct BillOpening {
    std::string mode;
    int32_t entry = 0, patient = 0, stay = 0;
    bool second_patient_button = true;
    bool operator==(const BillOpening&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BillOpening& b) {
    return out << b.mode << " entry " << b.entry << " patient " << b.patient << " stay " << b.stay
               << (b.second_patient_button ? " with" : " without") << " the second patient button";
}

// Runs `command` and answers the bill it opens by closing it unsaved; `while_open` runs before.
BillOpening OpenedBill(PatientHost& host, const std::function<void()>& command,
                       const std::function<void()>& while_open = {}) {
    BillOpening seen;
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& f) {
        auto& bill = static_cast<Bill&>(f);
        seen = {bill.ModeText, bill.EntryId, bill.PatientId, bill.StayId,
                bill.ShowSecondPatientButton};
        if (while_open) while_open();
        if (seen.mode == "Append" || seen.mode == "Transfer")
            host.ui.ExpectMessage("当前数据处于编辑状态，确定退出不保存吗？", ui::mr::Yes);
        host.ui.Close(bill);
    });
    command();
    return seen;
}

// "QM.Rate" answering every function with `answer` (3 with a reason), recording the calls;
// its other objects are the host's.
class ScriptedRate : public host::HostComponent {
public:
    ScriptedRate(int32_t answer, std::vector<std::string>& calls)
        : HostComponent("QM.Rate"), answer_(answer), calls_(calls) {}
    Status Execute(int32_t function, int32_t, std::string& text, int32_t& result) override {
        calls_.push_back(std::to_string(function) + ":" + text);
        result = answer_;
        if (answer_ == 3) SetLastError("打印机忙.");
        return kOk;
    }

private:
    int32_t answer_;
    std::vector<std::string>& calls_;
};

void ScriptRate(PatientHost& host, int32_t answer, std::vector<std::string>& calls) {
    auto rate = host.services->Rate;
    host.ctx->Components["QM.Rate"] = [rate, answer, &calls](int32_t, const std::string& name) {
        if (name == "QM.Rate") return ComPtr<IInterface>(MakeRef<ScriptedRate>(answer, calls));
        return rate->MakeObject(name);
    };
}

void StoreParameter(PatientHost& host, int number, const char* value) {
    host.Exec(
        "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, Name, "
        "Value, Description, ModifyTime) VALUES (100, 104004, " +
        std::to_string(number) + ", 1, 1, '测试', '" + value + "', '测试', '2024-01-01 00:00:00')");
}

// ---- Opening

TEST(DepositList, OpensOnTheCashiersUnsettledEntriesOfTheDay) {
    PatientHost host;
    AddEntry(host, {.id = 1, .collected = "2024-03-08 00:00:00"});  // midnight opens the day
    AddEntry(host, {.id = 2,
                    .patient = kLiSi,
                    .stay = 800002,
                    .amount = "1000",
                    .collected = "2024-03-08 23:59:59"});
    AddEntry(host, {.id = 3, .collected = "2024-03-07 23:59:59"});  // yesterday
    AddEntry(host, {.id = 4, .cashier = 2});                        // another cashier
    AddEntry(host, {.id = 5, .settled = 9});                        // settled
    AddEntry(host, {.id = 6, .refund = 1, .amount = "-200"});
    List& w = OpenList(host);
    EXPECT_EQ(w.Statement(), host.Value("SELECT Text FROM Core_Scripts WHERE ScriptNo = 917") +
                                 " and BCE01=1 and VBL18 between '2024-03-08 00:00:00' and "
                                 "'2024-03-08 23:59:59' and Isnull(VAK01,0)=0 ");
    EXPECT_EQ(SortedDocuments(w),
              (std::vector<std::string>{"202403081", "202403082", "202403086"}));
    const auto& footer = w.tv_Yj->FooterSummaries();
    EXPECT_EQ(w.tv_Yj->SummaryText(*footer[0]), "共有:3条");
    EXPECT_EQ(w.tv_Yj->SummaryText(*footer[1]), "1300") << "the sum as its plain number";
    EXPECT_EQ(w.CurrentId(), std::stoi(Documents(w)[0].substr(8)))
        << "the row step ran once after loading";
}

// The receipt uses of the focused entry's document, also for a number that holds a quote.
TEST(DepositList, TheReceiptUsesOfTheFocusedDocument) {
    PatientHost host;
    AddEntry(host, {.id = 1});
    AddEntry(host, {.id = 2});
    host.Exec("UPDATE VBL1 SET VBL02 = 'O''2' WHERE VBL01 = 2");
    host.Exec(
        "INSERT INTO FAB1 (FAB01, FAA01, FAB03, FAB04, FAB08, BCE01, BCE03, VBL01, VBL02) VALUES "
        "(1, 1, 'YJ1', '收款', '2024-03-08 09:30:00', 1, '管理员', 1, '202403081'), "
        "(2, 1, 'YJ2', '收款', '2024-03-08 09:31:00', 1, '管理员', 2, 'O''2'), "
        "(3, 1, 'YJ3', '补打', '2024-03-08 09:40:00', 1, '管理员', 2, 'O''2')");
    List& w = OpenList(host);
    EXPECT_EQ(ColumnTexts(*w.tv_BillUse, "FAB03"), std::vector<std::string>{"YJ1"});
    host.ui.FocusRow(*w.tv_Yj, 1);
    EXPECT_EQ(ColumnTexts(*w.tv_BillUse, "FAB03"), (std::vector<std::string>{"YJ2", "YJ3"}));
    EXPECT_EQ(w.tv_BillUse->SummaryText(*w.tv_BillUse->FooterSummaries()[0]), "共2个");
}

// ---- Rows

// 退款 for a collection that is neither refunded nor settled; 打印票据 for an entry whose receipt
// was printed only where a refund is possible or 预交款退费时允许打单 is on, and not for a holder
// of Act_PayInCanPrint; for every entry not printed yet.
TEST(DepositList, TheCommandsARowAllows) {
    struct Row {
        Entry entry;
        bool refund;
        bool print[2][2];  // [parameter 120][right held]
    };
    const Row rows[] = {
        {{.id = 1}, true, {{true, true}, {true, true}}},
        {{.id = 2, .printed = 2}, true, {{true, false}, {true, false}}},
        {{.id = 3, .refund = 1, .amount = "-500", .printed = 1},
         false,
         {{false, false}, {true, false}}},
        {{.id = 4, .refund = 1, .paid_by = 3}, false, {{true, true}, {true, true}}},
        {{.id = 5, .settled = 8}, false, {{true, true}, {true, true}}},
        {{.id = 6, .settled = 8, .printed = 3}, false, {{false, false}, {true, false}}},
    };
    for (int parameter : {0, 1}) {
        for (int right : {0, 1}) {
            SCOPED_TRACE("parameter 120 " + std::to_string(parameter) + ", right " +
                         std::to_string(right));
            PatientHost host;
            if (parameter) StoreParameter(host, 120, "1");
            // Defined rights are the administrator's; an unknown one nobody holds.
            if (right) host::DefineRight(*host.ctx, "Qm.Patient", 104004, "Act_PayInCanPrint");
            for (const Row& r : rows) AddEntry(host, r.entry);
            List& w = OpenList(host);
            EXPECT_EQ(w.RefundPrintAllowed(), parameter == 1);
            EXPECT_EQ(w.HoldsReprintRight(), right == 1);
            ListSettled(host, w);
            for (const Row& r : rows) {
                SCOPED_TRACE("entry " + std::to_string(r.entry.id));
                host.ui.FocusRow(*w.tv_Yj, RowOfEntry(w, r.entry.id));
                EXPECT_EQ(w.CurrentId(), r.entry.id);
                EXPECT_TRUE(w.Act_Browse->Enabled());
                EXPECT_EQ(w.Action_Delete->Enabled(), r.refund);
                EXPECT_EQ(w.Act_Print->Enabled(), r.print[parameter][right]);
            }
        }
    }
}

// Refund entries blue, collections paid back red, settled entries grey whatever they are, the
// focused row white on the highlight.
TEST(DepositList, ColoursOfRefundsAndSettledEntries) {
    PatientHost host;
    AddEntry(host, {.id = 1});
    AddEntry(host, {.id = 2, .refund = 1, .amount = "-500"});
    AddEntry(host, {.id = 3, .refund = 1, .paid_by = 2});
    AddEntry(host, {.id = 4, .refund = 1, .amount = "-300", .settled = 7});
    AddEntry(host, {.id = 5, .settled = 7});
    List& w = OpenList(host);
    ListSettled(host, w);
    auto style = [&](int32_t id) {
        return w.tv_Yj->ContentStyle(w.tv_Yj->Row(RowOfEntry(w, id)).record, nullptr);
    };
    host.ui.FocusRow(*w.tv_Yj, RowOfEntry(w, 5));
    EXPECT_EQ(style(1), w.st_Normal);
    EXPECT_EQ(style(2), w.st_RefundEntry);
    EXPECT_EQ(style(3), w.st_RefundReturned);
    EXPECT_EQ(style(4), w.st_Settled);
    EXPECT_EQ(style(5), w.st_Selected);
    host.ui.FocusRow(*w.tv_Yj, RowOfEntry(w, 1));
    EXPECT_EQ(style(1), w.st_Selected);
    EXPECT_EQ(style(5), w.st_Settled);
    EXPECT_EQ(w.st_RefundEntry->TextColor(), ui::colors::Blue);
    EXPECT_EQ(w.st_RefundReturned->TextColor(), ui::colors::Red);
    EXPECT_EQ(w.st_Settled->TextColor(), 0x808080);
    EXPECT_EQ(w.st_Selected->TextColor(), ui::colors::White);
    EXPECT_EQ(w.st_Selected->GetColor(), ui::colors::Highlight);
}

// ---- 收款

TEST(DepositList, CollectingForANewPatientOrForTheFocusedStay) {
    PatientHost host;
    List& empty = OpenList(host);
    // Without rows the bill is for a new patient, even after the context menu.
    empty.pm_Yj->Popup(empty.cg_Yj);
    EXPECT_EQ(OpenedBill(host, [&] { host.ui.Click(*empty.btn_PayIn); }),
              (BillOpening{"Append", -1, 0, 0, false}));
    // The list is read again once the bill has closed: the entry recorded meanwhile shows.
    EXPECT_EQ(OpenedBill(
                  host, [&] { host.ui.Click(*empty.btn_PayIn); },
                  [&] { AddEntry(host, {.id = 1, .patient = kLiSi, .stay = 800002}); })
                  .mode,
              "Append");
    EXPECT_EQ(Documents(empty), std::vector<std::string>{"202403081"});

    List& w = empty;
    AddEntry(host, {.id = 2});
    host.ui.Click(*w.btn_Refresh);
    host.ui.FocusRow(*w.tv_Yj, RowOfEntry(w, 1));
    // 收款 of the context menu collects for the focused entry's stay.
    EXPECT_EQ(OpenedBill(host, [&] { host.ui.Click(host.ui.Find<ui::MenuItem>(w, "pmi_PayIn")); }),
              (BillOpening{"Transfer", -1, kLiSi, 800002, false}));
    EXPECT_FALSE(w.ContextMenuOpened());
    EXPECT_EQ(OpenedBill(host, [&] { host.ui.Click(*w.btn_PayIn); }).mode, "Append");
    // Once the menu was opened, the tool bar's 收款 collects for the stay too.
    w.pm_Yj->Popup(w.cg_Yj);
    EXPECT_EQ(OpenedBill(host, [&] { host.ui.Click(*w.btn_PayIn); }).mode, "Transfer");
}

// Receipts are printed but the cashier has no batch of deposit receipts: no bill opens.
TEST(DepositList, NoCollectionWithoutABatchOfReceiptsWhileReceiptsArePrinted) {
    PatientHost host;
    StoreParameter(host, 104, "1");
    List& w = OpenList(host);
    host.ui.ExpectMessage("请在本地设置一批私有或者共享的预交款票据！");
    host.ui.Click(*w.btn_PayIn);
    EXPECT_EQ(host.ui.Messages().back().caption, "提示");
    EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconInformation);
    EXPECT_TRUE(w.IsAvalidBill());

    // A shared batch serves every cashier; without printing no batch is needed at all.
    host.Exec(
        "INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, "
        "BCE01) VALUES (1, 3, 'YJ', 1, 1000, 1, 8, 1, 1, 0, 0)");
    EXPECT_FALSE(w.IsAvalidBill());
    host.Exec("DELETE FROM FAA1");
    host.Exec("UPDATE Core_UserParameters SET Value = '0' WHERE ParamNo = 104");
    EXPECT_FALSE(w.IsAvalidBill());
}

// ---- 查阅 and 退款

TEST(DepositList, BrowsingAndRefundingOpenTheEntry) {
    PatientHost host;
    AddEntry(host, {.id = 1});
    AddEntry(host, {.id = 2});
    List& w = OpenList(host);
    auto opened = [](const BillOpening& b) { return b.mode + " " + std::to_string(b.entry); };
    host.ui.FocusRow(*w.tv_Yj, RowOfEntry(w, 2));
    EXPECT_EQ(opened(OpenedBill(host, [&] { host.ui.Click(*w.btn_Browse); })), "Modify 2");
    EXPECT_EQ(opened(OpenedBill(host, [&] { host.ui.DoubleClickRow(*w.tv_Yj, RowOfEntry(w, 1)); })),
              "Modify 1");
    EXPECT_EQ(opened(OpenedBill(host, [&] { host.ui.Click(*w.btn_Refund); })), "BackFee 1");
}

// With 退费时第三方密码验证 the refund goes on only when the receipt component verifies the
// business password; without the component there is no refund either.
TEST(DepositList, ARefundNeedsTheBusinessPasswordWhenAsked) {
    PatientHost host;
    StoreParameter(host, 128, "1");
    AddEntry(host, {.id = 1});
    List& w = OpenList(host);
    ASSERT_TRUE(w.RefundNeedsPassword());

    std::vector<std::string> calls;
    ScriptRate(host, 0, calls);
    host.ui.Click(*w.btn_Refund);  // refused: no bill window comes
    EXPECT_EQ(calls, std::vector<std::string>{"46:"});

    ScriptRate(host, 1, calls);
    EXPECT_EQ(OpenedBill(host, [&] { host.ui.Click(*w.btn_Refund); }).mode, "BackFee");
    EXPECT_EQ(calls.size(), 2u);

    host.ctx->Components.erase("QM.Rate");
    host.ui.ExpectMessage("没有找到组件[QM.Rate].");
    host.ui.Click(*w.btn_Refund);
    EXPECT_EQ(host.ui.Messages().back().caption, ApplicationTitle());
}

// ---- 过滤

TEST(DepositList, ConditionsOfTheQueryWindowAndACancelledOne) {
    PatientHost host;
    AddEntry(host, {.id = 1});
    AddEntry(host, {.id = 2, .patient = kLiSi, .stay = 800002});
    AddEntry(host, {.id = 3, .collected = "2024-03-01 10:00:00", .cashier = 2});
    AddEntry(host, {.id = 4, .settled = 3});
    host.Exec(
        "INSERT INTO FAB1 (FAB01, FAA01, FAB03, FAB04, FAB08, BCE01, BCE03, VBL01, VBL02) VALUES "
        "(1, 1, 'YJ2', '收款', '2024-03-08 09:30:00', 1, '管理员', 2, '202403082')");
    List& w = OpenList(host);
    const std::string script = host.Value("SELECT Text FROM Core_Scripts WHERE ScriptNo = 917");

    Filter(host, w, [&](Tfrm_YjQuery& q) { host.ui.Type(*q.cte_Name, "李四"); });
    EXPECT_EQ(Documents(w), std::vector<std::string>{"202403082"});
    EXPECT_EQ(ColumnTexts(*w.tv_BillUse, "FAB03"), std::vector<std::string>{"YJ2"});
    EXPECT_EQ(w.Statement(),
              script +
                  " and VBL18 between'2024-03-08 00:00:00' and '2024-03-08 23:59:59' and "
                  "VAA05='李四' and isnull(VAK01,0)=0 ");

    // The choices come back the next time; nobody matches: the receipt uses are emptied.
    Filter(host, w, [&](Tfrm_YjQuery& q) {
        EXPECT_EQ(q.cte_Name->Text(), "李四");
        host.ui.Clear(*q.cte_Name);
        host.ui.Type(*q.cte_Name, "O'Neil");
    });
    EXPECT_TRUE(Documents(w).empty());
    EXPECT_TRUE(w.kbm_BillUse.IsEmpty());

    // Cancelled: the list stays, but the next 刷新 lists every entry of the script.
    host.ui.OnModalOnce("Tfrm_YjQuery", [&](ui::Form& f) {
        host.ui.Click(*static_cast<Tfrm_YjQuery&>(f).btn_Cancel);
    });
    host.ui.Click(*w.btn_Filter);
    EXPECT_EQ(w.Statement(), script);
    EXPECT_TRUE(Documents(w).empty());
    host.ui.PressKey("F5");
    EXPECT_EQ(Documents(w).size(), 4u);
}

// ---- Printing

// The reprint asks the receipt component with the entry, its stay and place; the receipt uses
// are read again, the reprint's among them. Every failure is told, a refusal too.
TEST(DepositList, ReprintingAReceiptAndItsFailures) {
    PatientHost host;
    host.Exec(
        "INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, "
        "BCE01) VALUES (1, 3, 'YJ', 1, 1000, 7, 8, 1, 1, 0, 1)");
    AddEntry(host, {.id = 12, .patient = kLiSi, .stay = 800002});
    List& w = OpenList(host);
    EXPECT_TRUE(w.kbm_BillUse.IsEmpty());
    host.ui.Click(*w.btn_Print);
    const auto& jobs = host.services->Rate->Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Command, kRateReprint);
    EXPECT_EQ(jobs[0].Request, "VBL01=12\r\nAType=3\r\nVAA07=800002\r\nAPlace=2");
    EXPECT_EQ(ColumnTexts(*w.tv_BillUse, "FAB04"), std::vector<std::string>{"重打"});

    host.Exec("DELETE FROM FAA1");
    host.ui.ExpectMessage("调用失败.没有可用的票据，请先领用票据再补打。");
    host.ui.Click(*w.btn_Print);
    EXPECT_EQ(host.ui.Messages().back().caption, "提示");
    EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);

    std::vector<std::string> calls;
    ScriptRate(host, 3, calls);
    host.ui.ExpectMessage("调用失败.打印机忙.");
    host.ui.Click(*w.btn_Print);
    EXPECT_EQ(calls.size(), 1u);

    host.ctx->Components.erase("QM.Rate");
    host.ui.ExpectMessage("调用失败.没有找到组件[QM.Rate].");
    host.ui.Click(*w.btn_Print);
}

TEST(DepositList, PreviewAndDesignOfTheReceiptInTheChosenFormat) {
    PatientHost host;
    host.Exec(
        "INSERT INTO Core_ReportFormats (ID, DataSetCode, Name, IsDefault) VALUES "
        "(3, 'HIS.S.000003', '预交款收据', 1), (4, 'HIS.S.000003', '预交款收据(套打)', 0)");
    AddEntry(host, {.id = 12, .patient = kLiSi, .stay = 800002});
    List& w = OpenList(host);
    EXPECT_EQ(w.ReportFormat(), 3);
    EXPECT_EQ(w.cbb_ReportFormat->Text(), "预交款收据");
    host.ui.Click(*w.btn_Preview);
    host.ui.Type(*w.cbb_ReportFormat, "预交款收据(套打)");
    EXPECT_EQ(w.ReportFormat(), 4);
    host.ui.Type(*w.cbb_ReportFormat, "没有的格式");
    EXPECT_EQ(w.ReportFormat(), 4) << "a text that names no format keeps the current one";
    host.ui.Click(*w.btn_Design);
    const auto& jobs = host.services->Rate->Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    auto config = [](int mode, int format) {
        return "<Root><Config><PrintMode>" + std::to_string(mode) +
               "</PrintMode><BillType>0</BillType><BillNO></BillNO><VAA07>800002</VAA07>"
               "<VBL01>12</VBL01><FAC04>12</FAC04><ACF01>2</ACF01><VAI04></VAI04><FAB14></FAB14>"
               "<ReportCode>HIS.S.000003</ReportCode><ReportFormID>" +
               std::to_string(format) + "</ReportFormID></Config></Root>";
    };
    EXPECT_EQ(jobs[0].Object, "IQMInvoice_SJ");
    EXPECT_EQ(jobs[0].Command, kInvoicePreviewDesign);
    EXPECT_EQ(jobs[0].Request, config(1, 3));
    EXPECT_EQ(jobs[1].Request, config(2, 4));
}

// ---- Rights

TEST(DepositList, RightsKeepTheListClosedOrItsCommandsHidden) {
    {
        PatientHost host(kNurse);
        EXPECT_EQ(host.Execute(304), 3);
        EXPECT_EQ(host.LastError(), "[护士甲]:没有权限操作[病人预交款管理].");
    }
    PatientHost host(kNurse);
    host::GrantProgram(*host.ctx, kNurse, "Qm.Patient", 104004);
    host::DefineRight(*host.ctx, "Qm.Patient", 104004, "Action_Delete");
    AddEntry(host, {.id = 1});
    List& w = OpenList(host);
    EXPECT_FALSE(w.Action_Delete->Visible()) << "退款 goes with the refund right";
    EXPECT_TRUE(w.Act_PayIn->Visible()) << "a right the program does not define restricts nothing";
    w.Action_Delete->Execute();
    EXPECT_TRUE(host.ui.Messages().empty()) << "a hidden command never runs";
}

}  // namespace
}  // namespace qm::testing::deposit_list_window
