// Receipts and invoices through the host's component "QM.Rate": the request documents, the
// answers, the receipt numbers behind them, and a component that is not there.

#include <gtest/gtest.h>

#include "data/TQMInvoice.h"
#include "platform/text/error.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// Invoice objects that record each operation and answer a fixed result.
class RecordingInvoice : public RefObject<IQMInvoice> {
public:
    // The factory passes each instance the name it was asked for, so the log shows which object
    // got each request.
    RecordingInvoice(std::string name, std::vector<std::string>& log, int32_t result)
        : name_(std::move(name)), log_(log), result_(result) {}
    Status GetVersion(double& v) override { return v = 1, kOk; }
    Status GetName(std::string& n) override { return n = name_, kOk; }
    // This fixed text is what the caller raises when Run answers 3.
    Status GetLastError(std::string& t) override { return t = "票据打印机缺纸.", kOk; }
    // Each call is logged as name(a1,a2,command) followed by the request XML.
    Status Run(int32_t a1, int32_t a2, int32_t command, const std::string& xml,
               int32_t& result) override {
        log_.push_back(name_ + "(" + std::to_string(a1) + "," + std::to_string(a2) + "," +
                       std::to_string(command) + ") " + xml);
        result = result_;
        return kOk;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    int32_t result_;
};

// The log is captured by reference, so it must outlive every call made through this host; each
// creation makes a new recording object writing to the same log.
void InstallInvoices(ServicesHost& host, std::vector<std::string>& log, int32_t result) {
    host.ctx->Components["QM.Rate"] = [&log, result](int32_t, const std::string& name) {
        return ComPtr<IInterface>(MakeRef<RecordingInvoice>(name, log, result));
    };
}

TEST(Invoice, RequestsGoToTheReceiptOrInvoiceObjectAsXml) {
    ServicesHost host;
    std::vector<std::string> log;
    InstallInvoices(host, log, 1);
    ASSERT_TRUE(Invoice().Ready());
    // Print's values go into Config: 34 as VAA07, 56 as both VBL01 and FAC04, 2 as ACF01, and
    // report 3 as ReportFormID and as ReportCode HIS.S.000003, padded to six digits.
    EXPECT_TRUE(Invoice().Print(true, 1, 34, 56, 2, 0, 3, "YJ00000001", "20240308000001", ""));
    // The bill number is escaped (<, > and & become entities) in the request XML; this Cancel went
    // to IQMInvoice_PJ with command 7, while the Print above went to IQMInvoice_SJ.
    EXPECT_TRUE(Invoice().Cancel(false, 3, "A<1>&B"));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "IQMInvoice_SJ(0,3,1) <Root><Config><PrintMode>0</PrintMode>"
                       "<BillType>0</BillType><BillNO>YJ00000001</BillNO><VAA07>34</VAA07>"
                       "<VBL01>56</VBL01><FAC04>56</FAC04><ACF01>2</ACF01>"
                       "<VAI04>20240308000001</VAI04><FAB14></FAB14>"
                       "<ReportCode>HIS.S.000003</ReportCode><ReportFormID>3</ReportFormID>"
                       "</Config></Root>",
                       "IQMInvoice_PJ(0,3,7) <Root><Config><BillType>1</BillType>"
                       "<BillNO>A&lt;1&gt;&amp;B</BillNO></Config></Root>"}));
}

TEST(Invoice, ResultsOtherThanDoneDeclineOrRaise) {
    // Results 0 and 2 make Print answer false, while 3 makes the call raise the object's last
    // error; each result gets a new host so the factory and log start afresh.
    for (int32_t result : {0, 2, 3}) {
        ServicesHost host;
        std::vector<std::string> log;
        InstallInvoices(host, log, result);
        if (result != 3) {
            EXPECT_FALSE(Invoice().Print(false, 2, 1, 2, 2, 0, 0, "", "", "")) << result;
            continue;
        }
        try {
            Invoice().Cancel(true, 3, "1");
            FAIL() << "result 3 must raise";
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), "票据打印机缺纸.");
        }
    }
}

TEST(Invoice, WithoutTheComponentTheFailureIsLoggedAndPrintingRaisesIt) {
    ServicesHost host;
    // With the factory gone, creating the component fails: Ready answers false and the failure is
    // logged under the action Create.
    host.ctx->Components.erase("QM.Rate");
    EXPECT_FALSE(Invoice().Ready());
    EXPECT_EQ(host.LogWith("Create"),
              (std::vector<std::string>{"TQMInvoice|没有找到组件[QM.Rate]."}));
    EXPECT_THROW(Invoice().Print(true, 1, 1, 1, 2, 0, 0, "1", "", ""), Error);
}

TEST(Invoice, ReceiptNumbersAreCheckedUsedAndVoidedInTurn) {
    ServicesHost host;  // the demo user holds batch 1: YJ00000001 to YJ00001000
    // Payment 56 is what the first receipt is printed for, and its VBL02 appears later on that
    // receipt's use row.
    host.db->Execute(
        "INSERT INTO VBL1 (VBL01, VBL02, VBL13, VBL14, VBL18, VBL19, VAA01, VAA07, BCE01) VALUES "
        "(56, '20240308000001', 100, '现金', '2024-03-08 09:00:00', '2024-03-08 09:00:00', 1, 34, "
        "1)");
    TQMInvoice& invoice = Invoice();
    // The current batch is 1, answered as text.
    EXPECT_EQ(invoice.NamedValue("GetCurBillId"), "1");
    EXPECT_EQ(invoice.NamedValue("GetBillApply"), "0");
    ASSERT_EQ(invoice.CurrentBillNo(3), "YJ00000001");
    EXPECT_TRUE(invoice.CheckBillNo(3, "YJ00000001"));
    // Returns the message of the Error a call throws, or "no error", so refusals compare as text.
    auto refusal = [](auto&& call) {
        try {
            call();
        } catch (const Error& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(refusal([&] { invoice.CheckBillNo(3, "YJ00000002"); }),
              "票据号[YJ00000002]不是当前票据号[YJ00000001]。");

    // Printing uses YJ00000001 and moves the current number on by one.
    EXPECT_TRUE(invoice.Print(true, 1, 34, 56, 2, 0, 3, "YJ00000001", "20240308000001", ""));
    EXPECT_EQ(invoice.CurrentBillNo(3), "YJ00000002");
    // A number already used is refused, even for another payment.
    EXPECT_EQ(refusal([&] { invoice.Print(true, 1, 34, 57, 2, 0, 3, "YJ00000001", "", ""); }),
              "票据号[YJ00000001]已使用。");
    // Voiding the current number YJ00000002 uses it up, so the next current number is YJ00000003.
    EXPECT_TRUE(invoice.Cancel(true, 3, "YJ00000002"));
    EXPECT_EQ(invoice.CurrentBillNo(3), "YJ00000003");
    EXPECT_TRUE(invoice.Print(true, 3, 34, 56, 2, 1, 3, "", "", ""));  // preview prints no number
    EXPECT_EQ(invoice.CurrentBillNo(3), "YJ00000003");

    // Batch 1 has two use rows, the print first and then the void; the preview left none.
    ResultSet uses = host.db->Select(
        "SELECT FAB03, FAB04, VBL01, VBL02 FROM FAB1 WHERE FAA01 = 1 ORDER BY FAB01");
    ASSERT_EQ(uses.rows.size(), 2u);
    EXPECT_EQ(uses.rows[0][1].AsText(), "收款");
    EXPECT_EQ(uses.rows[0][2].AsInteger(), 56);
    EXPECT_EQ(uses.rows[0][3].AsText(), "20240308000001");
    EXPECT_EQ(uses.rows[1][0].AsText(), "YJ00000002");
    EXPECT_EQ(uses.rows[1][1].AsText(), "作废");
    // The rate service received two print jobs, and jobs[1], the preview, carries PrintMode 1
    // escaped inside its job file.
    const auto& jobs = host.services->Rate->Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_NE(host.ReadFile(jobs[1].File).find("&lt;PrintMode&gt;1&lt;/PrintMode&gt;"),
              std::string::npos);

    // A user without receipts has no current number and may use none.
    host.ctx->User.UserId = 2;
    EXPECT_EQ(invoice.CurrentBillNo(3), "");
    EXPECT_EQ(invoice.NamedValue("GetCurBillId"), "0");
    EXPECT_EQ(refusal([&] { invoice.CheckBillNo(3, "YJ00000003"); }),
              "没有可用的票据，请先领用票据。");
}

}  // namespace
}  // namespace qm
