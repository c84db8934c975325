// Report queries through the host's component "QM.System": what is sent, how the reply fills a
// memory table or a query, the report-query window, and the refusals.

#include <gtest/gtest.h>

#include "data/ReportQuery.h"
#include "data/TCoreDM.h"
#include "platform/db/query.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/test_driver.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

// A report component that records what it is asked and answers a fixed reply.
class RecordingComponent : public RefObject<IQMExtention> {
public:
    RecordingComponent(std::string reply, int32_t result)
        : reply_(std::move(reply)), result_(result) {}
    Status GetVersion(double& v) override { return v = 1, kOk; }
    Status GetName(std::string& n) override { return n = "QM.System", kOk; }
    Status GetLastError(std::string& t) override { return t.clear(), kOk; }
    Status GetModuleHandle(Handle& h) override { return h = 0, kOk; }
    Status GetInitialized(bool& i) override { return i = true, kOk; }
    Status Notify(int32_t, int32_t, const std::string&, int32_t& r) override { return r = 0, kOk; }
    Status Execute(int32_t command, int32_t param, std::string& text, int32_t& result) override {
        calls.push_back(std::to_string(command) + "|" + std::to_string(param) + "|" + text);
        text = reply_;
        result = result_;
        return kOk;
    }
    std::vector<std::string> calls;

private:
    std::string reply_;
    int32_t result_;
};

ComPtr<RecordingComponent> InstallComponent(ServicesHost& host, std::string reply, int32_t result) {
    auto component = MakeRef<RecordingComponent>(std::move(reply), result);
    host.ctx->Components["QM.System"] = [component](int32_t, const std::string&) {
        return ComPtr<IInterface>(component);
    };
    return component;
}

void AddReport(ServicesHost& host, int id, const char* code, const char* sql) {
    host.db->Execute(
        "INSERT INTO Core_ReportQueries (ID, Code, Caption, SQL) VALUES (:I, :C, '测试', :S)",
        {{"I", Variant(id)}, {"C", Variant(code)}, {"S", Variant(sql)}});
}

TEST(ReportQuery, NoDialogAddsExactlyOneLineAndADeclineLeavesTheTarget) {
    ServicesHost host;
    auto component = InstallComponent(host, "", 2);
    MemTable table("kbm_Patient");
    table.AddField("Kept", FieldType::Integer);
    table.Open();
    EXPECT_FALSE(ReportQuery::Open(table, "QM.S.QueryPatient", true, "BCK01=3\r\nAtype=0"));
    EXPECT_FALSE(ReportQuery::Open(table, "QM.S.QueryPatient", false, "BCK01=3\r\nAtype=0"));
    EXPECT_EQ(component->calls, (std::vector<std::string>{"23|1|BCK01=3\r\nAtype=0\r\n##NoDialog=1",
                                                          "23|1|BCK01=3\r\nAtype=0"}));
    EXPECT_TRUE(table.Active());
    EXPECT_NE(table.FindField("Kept"), nullptr);
}

TEST(ReportQuery, TheReplyGivesTheStatementAndEveryParameterAsText) {
    ServicesHost host;
    AddReport(host, 50, "T.Echo", "x");
    InstallComponent(host,
                     "$SQL=" + TextToHex("SELECT :Name AS Name, :Absent AS Absent, :Ward AS Ward") +
                         "\r\nName=张三",
                     1);
    MemTable table("kbm_Echo");
    ASSERT_TRUE(ReportQuery::Open(&table, "T.Echo", true, "Ward=0012\r\nName=ignored"));
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("Name").AsString(), "张三");        // the reply comes first
    EXPECT_EQ(table.FieldByName("Ward").Value(), Variant("0012"));  // as text, zeros kept
    EXPECT_EQ(table.FieldByName("Absent").Value(), Variant(""));    // no line: empty text
    table.Edit();
    table.FieldByName("Name").SetValue(Variant("李四"));  // loaded fields stay writable
    table.Post();

    // A query target is opened in place with its parameters sized for long texts.
    std::unique_ptr<Query> query = CoreDM().NewQuery(true);
    ASSERT_TRUE(ReportQuery::Open(query.get(), "T.Echo", true, "Ward=7"));
    EXPECT_EQ(query->FieldByName("Ward").AsText(), "7");
    EXPECT_EQ(query->ParamByName("Ward").Size(), 8000);
}

TEST(ReportQuery, TheHostComponentAsksForTheParametersInItsWindow) {
    ServicesHost host;
    AddReport(host, 51, "T.Ask", "SELECT :Name AS Name, :Dept AS Dept");
    host.db->Execute(
        "INSERT INTO Core_ReportQueryParams (ReportID, Seq, Name, Caption, DefaultValue) VALUES "
        "(51, 1, 'Name', '姓名', ''), (51, 2, 'Dept', '科室', '内科')");
    ui::TestDriver ui;
    MemTable table("kbm_Ask");

    ui.OnModalOnce("THostReportQuery", [&](ui::Form& form) {
        EXPECT_EQ(ui.Find<ui::TextEdit>(form, "edt_Name").Text(), "王五");  // the caller's value
        EXPECT_EQ(ui.Find<ui::TextEdit>(form, "edt_Dept").Text(), "内科");  // the default
        ui.Type(ui.Find<ui::TextEdit>(form, "edt_Dept"), "外科");
        ui.Click(ui.Find<ui::Button>(form, "btn_OK"));
    });
    ASSERT_TRUE(ReportQuery::Open(table, "T.Ask", false, "Name=王五"));
    EXPECT_EQ(table.FieldByName("Dept").AsString(), "外科");

    ui.OnModalOnce("THostReportQuery",
                   [&](ui::Form& form) { ui.Click(ui.Find<ui::Button>(form, "btn_Cancel")); });
    EXPECT_FALSE(ReportQuery::Open(table, "T.Ask", false, "Name=王五"));
    EXPECT_EQ(table.FieldByName("Dept").AsString(), "外科");

    // No window when the caller says so: the default stands.
    ASSERT_TRUE(ReportQuery::Open(table, "T.Ask", true, "Name=王五"));
    EXPECT_EQ(table.FieldByName("Dept").AsString(), "内科");
}

// The report queries the windows run while they load and save: answered from the database
// without the report-query window (the test driver fails on a window nobody expects).
TEST(ReportQuery, TheWindowsLookupsAnswerFromTheStaysWithoutAWindow) {
    ServicesHost host;
    host.AddPatientWithStays();
    host.db->Execute(
        "INSERT INTO VAA1 (VAA01, VAA05, VAA75) VALUES (9002, '测试乙', '2024-01-01 08:00:00')");
    host.db->Execute("INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44) VALUES (90021, 9002, 0, 6)");
    ui::TestDriver ui;
    auto rows = [&](const char* code, const std::string& params, const char* column) {
        MemTable table("kbm_Check");
        EXPECT_TRUE(ReportQuery::Open(table, code, false, params)) << code;
        std::vector<std::string> values;
        for (table.First(); !table.Eof(); table.Next())
            values.push_back(table.FieldByName(column).AsString());
        return values;
    };
    using Rows = std::vector<std::string>;
    struct Case {
        const char* code;
        std::string params;
        const char* column;
        Rows expected;
    } cases[] = {
        // Discharged and in-hospital stays count; cancelled ones and bookings do not.
        {"QM.HospitalizationTimes", "VAA01=9001\r\nVAE04=0", "VAE19", {"3"}},
        {"QM.HospitalizationTimes", "VAA01=9001\r\nVAE04=1", "VAE19", {"2"}},
        {"QM.HospitalizationTimes", "VAA01=9003\r\nVAE04=0", "VAE19", {"1"}},
        // In hospital in another stay: refused; under observation in another stay: asked.
        {"QM.S.BeforeInhosCheck", "VAA01=9001\r\nVAE01=0", "DoStyle", {"2"}},
        {"QM.S.BeforeInhosCheck",
         "VAA01=9001\r\nVAE01=0",
         "ShowInfo",
         {"病人[测试甲]已在院(住院号:ZY9001，入院时间:2024-03-12 10:00:00),不能重复登记入院。"}},
        {"QM.S.BeforeInhosCheck", "VAA01=9001\r\nVAE01=90015", "DoStyle", {"3"}},
        {"QM.S.BeforeInhosCheck", "VAA01=9002\r\nVAE01=0", "DoStyle", {}},
        // Deposits may be refunded by the methods that serve deposits for every user: not by
        // transfers, which one cashier alone books.
        {"QM.Clinical.HSYJK.02",
         "",
         "BBP02",
         {"现金", "支票", "银行卡", "微信支付", "支付宝", "会员卡"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.params);
        EXPECT_EQ(rows(c.code, c.params, c.column), c.expected);
    }

    // The patient list's query still asks in its window, under captions of its own.
    std::string caption;
    ui.OnModalOnce("THostReportQuery", [&](ui::Form& f) {
        caption = ui.Find<ui::Control>(f, "lbl_BDate").Caption();
        ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
    });
    MemTable patients("kbm_Patient");
    ASSERT_TRUE(ReportQuery::Open(patients, "QM.S.QueryPatient", false, "BCK01=0\r\nAtype=0"));
    EXPECT_EQ(caption, "登记开始时间");
}

TEST(ReportQuery, RefusalsNameTheirReason) {
    ServicesHost host;
    MemTable table;
    auto message = [&](ReportTarget target, const char* code) {
        try {
            ReportQuery::Open(target, code, true, "");
        } catch (const Error& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(nullptr, "QM.S.QueryPatient"), "请指定返回数据集对象。");
    EXPECT_EQ(message(&table, "NoSuchCode"), "报表查询[0]不存在.");
    host.ctx->Components.erase("QM.System");
    EXPECT_EQ(message(&table, "QM.S.QueryPatient"), "没有找到组件[QM.System].");
}

}  // namespace
}  // namespace qm
