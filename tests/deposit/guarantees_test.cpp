// The guarantee window against the embedded database: guarantees stored with their stamps, the
// patient's summary after every change (one guarantor by name, several as "多人担保", the sum
// with unlimited ones at face value), editing, deletion, and what is refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "deposit/Tfrm_QMPatient_VBN1.h"
#include "deposit/credit_windows.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Guarantees = Tfrm_QMPatient_VBN1;

void WithGuarantees(PatientHost& host, const std::function<void(Guarantees&)>& act) {
    bool shown = false;
    host.ui.OnModalOnce("Tfrm_QMPatient_VBN1", [&](ui::Form& form) {
        shown = true;
        Guarantees& w = static_cast<Guarantees&>(form);
        act(w);
        w.Close();
    });
    OpenGuarantees(kZhangSan, 800001);
    EXPECT_TRUE(shown);
}

void Add(PatientHost& host, Guarantees& w, const std::string& guarantor,
         const std::string& amount) {
    host.ui.TypeAndLeave(*w.cte_VBN04, guarantor);
    if (!amount.empty()) host.ui.TypeAndLeave(*w.cce_VBN05, amount);
    w.Act_Save->Execute();
}

// The patient's summary: guarantor, amount and temporary flag.
std::string Summary(PatientHost& host) {
    return host.Value(
        "SELECT IfNull(VAA53, '') || '/' || IfNull(VAA54, '') || '/' || "
        "IfNull(VAA55, '') FROM VAA1 WHERE VAA01 = 900001");
}

TEST(Guarantees, EachChangeSummarisesTheStaysGuaranteesForThePatient) {
    PatientHost host;
    WithGuarantees(host, [&](Guarantees& w) {
        EXPECT_EQ(w.Caption(), "担保信息管理");
        EXPECT_FALSE(w.Act_Modify->Enabled()) << "nothing listed yet";
        Add(host, w, "王大明", "2000");
        EXPECT_EQ(Summary(host), "王大明/2000/0");
        EXPECT_EQ(host.Rows("SELECT VAA07, VBN04, VBN05, VBN06, VBN07 IS NOT NULL, VBN10 IS NOT "
                            "NULL, BCK02, BCK03 FROM VBN1"),
                  (std::vector<std::vector<std::string>>{
                      {"800001", "王大明", "2000", "0", "1", "1", "0001", "管理员"}}));
        EXPECT_TRUE(w.cte_VBN04->Text().empty()) << "a new entry follows";

        // An unlimited guarantee counts into the sum at its face value.
        host.ui.Click(*w.chk_Unlimited);
        EXPECT_FALSE(w.cce_VBN05->Enabled());
        EXPECT_FALSE(w.chk_VBN06->Enabled());
        Add(host, w, "李华", "");
        EXPECT_EQ(Summary(host), "多人担保/1000001999/0");
        EXPECT_EQ(w.kbm_Assure.RecordCount(), 2);
        EXPECT_TRUE(w.cce_VBN05->Enabled()) << "不限额度 is cleared after saving";

        // Deleting down to one guarantee names that guarantor again; the last one leaves none.
        host.ui.FocusRow(*w.tv_Assure, 1);
        host.ui.ExpectMessage("确实要删除此条记录吗？", ui::mr::Yes);
        w.Act_Delete->Execute();
        EXPECT_EQ(Summary(host), "王大明/2000/0");
        host.ui.FocusRow(*w.tv_Assure, 0);
        host.ui.ExpectMessage("确实要删除此条记录吗？", ui::mr::Yes);
        w.Act_Delete->Execute();
        EXPECT_EQ(Summary(host), "/0/0");
        EXPECT_EQ(host.Value("SELECT count(*) FROM VBN1"), "0");
    });
}

TEST(Guarantees, AModifiedGuaranteeIsWrittenBackToItsRow) {
    PatientHost host;
    WithGuarantees(host, [&](Guarantees& w) {
        Add(host, w, "王大明", "2000");
        host.ui.FocusRow(*w.tv_Assure, 0);
        w.Act_Modify->Execute();
        EXPECT_EQ(w.cte_VBN04->Text(), "王大明");
        EXPECT_FALSE(w.Act_Add->Enabled());
        host.ui.TypeAndLeave(*w.cce_VBN05, "3000");
        host.ui.Click(*w.chk_VBN06);
        EXPECT_FALSE(w.cde_VBN11->Enabled()) << "a temporary guarantee has no expiry";
        w.Act_Save->Execute();
        EXPECT_TRUE(w.Act_Add->Enabled());
    });
    EXPECT_EQ(host.Rows("SELECT VBN04, VBN05, VBN06 FROM VBN1"),
              (std::vector<std::vector<std::string>>{{"王大明", "3000", "1"}}));
    EXPECT_EQ(Summary(host), "王大明/3000/1");
}

TEST(Guarantees, AMissingGuarantorOrAmountOrANegativeAmountStoresNothing) {
    PatientHost host;
    const struct {
        const char* guarantor;
        const char* amount;
        const char* message;
    } cases[] = {{"  ", "100", "请填写担保人姓名！"},
                 {"王大明", "", "请填写担保金额！"},
                 {"王大明", "-100", "担保金额不能为负数！"}};
    WithGuarantees(host, [&](Guarantees& w) {
        for (const auto& c : cases) {
            host.ui.ExpectMessage(c.message);
            host.ui.TypeAndLeave(*w.cte_VBN04, c.guarantor);
            host.ui.TypeAndLeave(*w.cce_VBN05, c.amount);
            w.Act_Save->Execute();
            EXPECT_EQ(host.Value("SELECT count(*) FROM VBN1"), "0") << c.message;
        }
    });
    EXPECT_EQ(Summary(host), "//");
}

TEST(Guarantees, ADatabaseFailureIsReportedAndKeepsTheEntryAsTyped) {
    PatientHost host;
    WithGuarantees(host, [&](Guarantees& w) {
        host.Exec(
            "CREATE TRIGGER VBN1_Refuse BEFORE INSERT ON VBN1 BEGIN SELECT RAISE(ABORT, "
            "'refused'); END");
        host.ui.ExpectMessage("发生异常，数据保存失败！");
        Add(host, w, "王大明", "2000");
        EXPECT_EQ(w.cte_VBN04->Text(), "王大明");
        EXPECT_EQ(w.EntryQuery().State(), QueryState::Insert);
        EXPECT_EQ(w.kbm_Assure.RecordCount(), 0);
        // Once the database takes it again, the same entry is saved.
        host.Exec("DROP TRIGGER VBN1_Refuse");
        w.Act_Save->Execute();
        EXPECT_EQ(w.kbm_Assure.RecordCount(), 1);
    });
    EXPECT_EQ(Summary(host), "王大明/2000/0");
}

// A guarantee and the patient's summary of them are stored together: when the summary cannot
// be written, the guarantee (added, changed or deleted) goes back too, the entry stays as typed
// and saving again once the database takes it stores it once.
TEST(Guarantees, AGuaranteeIsNotKeptWhenThePatientsSummaryCannotBeWritten) {
    PatientHost host;
    auto refuse_summary = [&] {
        host.Exec(
            "CREATE TRIGGER VAA1_Refuse BEFORE UPDATE OF VAA53 ON VAA1 BEGIN SELECT "
            "RAISE(ABORT, 'refused'); END");
    };
    WithGuarantees(host, [&](Guarantees& w) {
        refuse_summary();
        host.ui.ExpectMessage("发生异常，数据保存失败！");
        Add(host, w, "王大明", "2000");
        EXPECT_EQ(host.Value("SELECT count(*) FROM VBN1"), "0");
        EXPECT_EQ(w.kbm_Assure.RecordCount(), 0);
        EXPECT_EQ(w.cte_VBN04->Text(), "王大明");
        host.Exec("DROP TRIGGER VAA1_Refuse");
        w.Act_Save->Execute();
        EXPECT_EQ(host.Rows("SELECT VBN04, VBN05 FROM VBN1"),
                  (std::vector<std::vector<std::string>>{{"王大明", "2000"}}));

        // A change and a deletion go back the same way.
        host.ui.FocusRow(*w.tv_Assure, 0);
        w.Act_Modify->Execute();
        host.ui.TypeAndLeave(*w.cce_VBN05, "3000");
        refuse_summary();
        host.ui.ExpectMessage("发生异常，数据保存失败！");
        w.Act_Save->Execute();
        EXPECT_EQ(host.Value("SELECT VBN05 FROM VBN1"), "2000");
        host.ui.ExpectMessage("确实要删除此条记录吗？", ui::mr::Yes);
        host.ui.ExpectMessage("发生异常，数据保存失败！");
        host.ui.FocusRow(*w.tv_Assure, 0);
        w.Act_Delete->Execute();
        EXPECT_EQ(host.Value("SELECT count(*) FROM VBN1"), "1");
        EXPECT_EQ(w.kbm_Assure.RecordCount(), 1);
        host.Exec("DROP TRIGGER VAA1_Refuse");
    });
    EXPECT_EQ(Summary(host), "王大明/2000/0");
}

// The guarantor's name reaches the summary statement only as a quoted literal.
TEST(Guarantees, AQuoteInTheGuarantorsNameIsStoredAsTyped) {
    PatientHost host;
    WithGuarantees(host, [&](Guarantees& w) { Add(host, w, "O'Neil', VAA54 = 0 --", "500"); });
    EXPECT_EQ(Summary(host), "O'Neil', VAA54 = 0 --/500/0");
}

}  // namespace
}  // namespace qm::testing
