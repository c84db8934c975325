// Printing through the host's component "Qm.Print": the user check, the variables, the
// report data and the jobs the printer records, and the report-format list.

#include <gtest/gtest.h>

#include "data/TPrintPackage.h"
#include "platform/text/error.h"
#include "platform/toolkit/choice_properties.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// The three cases show how Reset's argument works. With check_user true, Reset answers the
// CheckUser setting. With false, it answers true whatever the setting says. The printer records
// one Design job only when Reset said yes, so CheckUser=0 with check_user true leaves no jobs.
TEST(PrintPackage, TheUserCheckDecidesWhetherTheDesignerMayOpen) {
    struct Case {
        const char* settings;
        bool check_user;
        bool expected;
    } cases[] = {
        {"[Print]\nCheckUser=1\n", true, true},
        {"[Print]\nCheckUser=0\n", true, false},
        {"[Print]\nCheckUser=0\n", false, true},  // printing needs no check
    };
    for (const Case& c : cases) {
        ServicesHost host(c.settings);
        // Each case builds its own ServicesHost, so the job count starts at zero for every case.
        // Reset is called twice per case and records no job itself: one expected answer gives
        // exactly one job.
        EXPECT_EQ(PrintPackage().Reset(c.check_user), c.expected) << c.settings << c.check_user;
        // The windows open the designer only after a positive answer.
        if (PrintPackage().Reset(c.check_user)) PrintPackage().Design(1, true);
        EXPECT_EQ(host.services->Print->Jobs().size(), c.expected ? 1u : 0u) << c.settings;
    }
}

TEST(PrintPackage, PreviewPrintAndDesignSendTheVariablesAndWriteTheReportData) {
    ServicesHost host;
    // The data set's statement reads :VAE01, which LoadData binds from the variable list. The
    // doubled quotes are SQL escaping for the literal text 入院.
    host.db->Execute(
        "INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('T.Stay', 1, "
        "'Stay', 'SELECT :VAE01 AS VAE01, ''入院'' AS Kind')");
    TPrintPackage& print = PrintPackage();
    ASSERT_TRUE(print.Reset(false));
    print.SetVar("VAE01", "7");
    print.SetVar("BDate", "2024-03-01 00:00:00");
    // A name that is already present keeps its first position and only its value changes, so VAE01
    // stays ahead of BDate both in Vars and in the text sent to the printer.
    print.SetVar("VAE01", "12");  // replaces the first value
    EXPECT_EQ(print.Vars(), (NameValueList{{"VAE01", "12"}, {"BDate", "2024-03-01 00:00:00"}}));
    // LoadData runs after the variables are set because the statement binds :VAE01. The row
    // written then carries VAE01="12".
    ASSERT_TRUE(print.LoadData("T.Stay"));

    // The last argument of Preview and of Design reaches the recorded job as EnabledPrint: false
    // here, true for the Design job.
    EXPECT_TRUE(print.Preview(1, 1, false));
    EXPECT_TRUE(print.PrintOut(1, 0, 1));
    EXPECT_TRUE(print.Design(1, true));

    const auto& jobs = host.services->Print->Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].Kind, "Preview");
    EXPECT_FALSE(jobs[0].EnabledPrint);
    // The variables travel as name=value lines, each ended by CRLF, in list order.
    EXPECT_EQ(jobs[0].Vars, "VAE01=12\r\nBDate=2024-03-01 00:00:00\r\n");
    EXPECT_EQ(jobs[1].Kind, "Print");
    // PrintOut's second and third arguments arrive as Flag1 and Flag2.
    EXPECT_EQ(jobs[1].Flag1, 0);
    EXPECT_EQ(jobs[1].Flag2, 1);
    EXPECT_EQ(jobs[2].Kind, "Design");
    EXPECT_TRUE(jobs[2].EnabledPrint);
    // The preview's data file holds one Row element per result row, with attributes named after
    // the columns.
    std::string data = host.ReadFile(jobs[0].File);
    EXPECT_NE(data.find("<Row VAE01=\"12\" Kind=\"入院\""), std::string::npos) << data;
    // Report data files are written into the host folder's Work directory.
    EXPECT_EQ(std::filesystem::path(jobs[0].File).parent_path(), host.folder / "Work");

    // Reset starts the next printout without the old variables.
    ASSERT_TRUE(print.Reset(false));
    EXPECT_TRUE(print.Vars().empty());
}

// The report data of the front sheet and the patient list, from the stays in the database.
TEST(PrintPackage, FrontSheetAndPatientListDataComeFromTheStays) {
    ServicesHost host;
    host.AddPatientWithStays();
    TPrintPackage& print = PrintPackage();
    // Each call resets the package, so variables of the previous report never reach the next one.
    // It then loads the data, previews it and returns the data file of the newest job.
    auto data = [&](const char* code,
                    const std::vector<std::pair<const char*, const char*>>& vars) {
        EXPECT_TRUE(print.Reset(false));
        for (const auto& [name, value] : vars) print.SetVar(name, value);
        EXPECT_TRUE(print.LoadData(code)) << code;
        EXPECT_TRUE(print.Preview(1, 1, true));
        return host.ReadFile(host.services->Print->Jobs().back().File);
    };
    // Counts occurrences of part by searching again one character after each hit, so overlapping
    // matches would count too.
    auto count = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };

    std::string sheet = data("HIS.S.0000099", {{"VAE01", "90015"}});
    EXPECT_EQ(count(sheet, "<Row "), 1u) << sheet;
    for (const char* part : {"VAE01=\"90015\"", "VAA04=\"ZY9001\"", "VAA05=\"测试甲\"",
                             "ABW02=\"女\"", "InWard=\"测试病区\""})
        EXPECT_NE(sheet.find(part), std::string::npos) << part << "\n" << sheet;

    // The list of stays that began between the two dates.
    std::string list = data("HIS.S.000007", {{"VAA01", "9001"},
                                             {"VAK01", "0"},
                                             {"BDate", "2024-02-01 00:00:00"},
                                             {"EDate", "2024-03-10 23:59:59"}});
    EXPECT_EQ(count(list, "<Row "), 4u) << list;  // the patient and three stays
    for (const char* part :
         {"VAA05=\"测试甲\"", "VAE01=\"90012\"", "VAE01=\"90013\"", "VAE01=\"90014\""})
        EXPECT_NE(list.find(part), std::string::npos) << part << "\n" << list;
}

// Unknown format 999 is refused in two ways: Preview answers false, while Design raises Error with
// the printer's text.
TEST(PrintPackage, RefusalsCarryThePrintersText) {
    ServicesHost host;
    TPrintPackage& print = PrintPackage();
    ASSERT_TRUE(print.Reset(false));
    EXPECT_FALSE(print.Preview(999, 1, true));  // the windows raise the printer's text then
    try {
        print.Design(999, true);
        FAIL() << "a refused designer must raise";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "报表格式[999]不存在.");
    }
    host.db->Execute(
        "INSERT INTO Core_PrintDataSets (DataSetCode, Seq, Name, SQL) VALUES ('X', 1, 'Bad', "
        "'SELECT * FROM NoSuchTable')");
    // A statement that fails on a missing table makes LoadData answer false instead of raising.
    EXPECT_FALSE(print.LoadData("X"));
}

TEST(PrintPackage, AMissingComponentIsReportedAndNothingPrints) {
    ServicesHost host;
    // Removing the factory makes the lookup of "Qm.Print" fail.
    host.ctx->Components.erase("Qm.Print");
    EXPECT_FALSE(PrintPackage().Reset(true));
    ASSERT_EQ(host.dialogs->messages.size(), 1u);
    // The dialog joins the access failure and the lookup error with CRLF.
    EXPECT_EQ(host.dialogs->messages[0].Message,
              "打印接口Qm.Print访问失败.\r\n没有找到组件[Qm.Print].");
    try {
        // Without the component LoadData raises, unlike the failing statement above. Its message
        // is only the first line of the dialog text.
        PrintPackage().LoadData("HIS.S.0000099");
        FAIL() << "printing without a printer must raise";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "打印接口Qm.Print访问失败.");
    }
}

// For HIS.S.000003 the combo gets two formats, each with a description and an integer id; the
// second has id 4. default_id receives 3.
TEST(PrintPackage, ReportListGivesTheFormatsOfACodeAndItsDefault) {
    ServicesHost host;
    ui::ImageComboBoxProperties combo;
    // Starts at -1 so the check shows FillReportList wrote the value.
    int32_t default_id = -1;
    PrintPackage().FillReportList(combo, "HIS.S.000003", default_id);
    ASSERT_EQ(combo.Items().size(), 2u);
    EXPECT_EQ(combo.Items()[0].description, "预交款收据");
    EXPECT_EQ(combo.Items()[1].value.AsInteger(), 4);
    EXPECT_EQ(default_id, 3);

    ui::ImageComboBoxProperties none;
    // A code containing a quote still runs and finds no formats. default_id is then set to 0 even
    // though it held 3.
    PrintPackage().FillReportList(none, "O'Neil", default_id);  // quoted, no formats
    EXPECT_TRUE(none.Items().empty());
    EXPECT_EQ(default_id, 0);
}

}  // namespace
}  // namespace qm
