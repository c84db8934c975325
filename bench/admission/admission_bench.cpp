// Storing one admission, against its physical limit in the same run:
//   admission_store  a new patient and stay through the registration window's five-line batch
//                    (QMPatient_VAE1_Update: the record read from its XML, checks, keys,
//                    outpatient and inpatient numbers, the stay's account), against inserting
//                    the same three rows with their keys known, in one transaction, on the
//                    same connection.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A new patient's registration as the window sends it.
const Fields kRecord = {{"VAE01", "-1"},
                        {"VAA01", "0"},
                        {"VAE04", "0"},
                        {"VAE44", "1"},
                        {"VAE19", "1"},
                        {"VAE08", "0"},
                        {"VAA05", "王小明"},
                        {"ABBRP", "WXM"},
                        {"ABBRW", "GIJ"},
                        {"VAA15", "330106198903011234"},
                        {"ABW01", "1"},
                        {"VAE46", "35"},
                        {"AAU01", "Y"},
                        {"VAA12", "1989-03-01 00:00:00:000"},
                        {"ACK01", "2"},
                        {"ACK02", "已婚"},
                        {"ACC02", "中国"},
                        {"AAY02", "大学本科"},
                        {"ABQ02", "汉族"},
                        {"AAT02", "职员"},
                        {"BDP02", "普通病人"},
                        {"ABC02", "自费"},
                        {"ABJ01", "7"},
                        {"VAE60", "浙江省"},
                        {"VAE61", "杭州市"},
                        {"VCT41", "西湖区"},
                        {"VAE62", "浙江省杭州市西湖区文三路1号"},
                        {"VAE63", "0571-88001234"},
                        {"VAE64", "13800000000"},
                        {"VAE68", "王大明"},
                        {"VAE71", "13900000000"},
                        {"AAZ02", "父亲"},
                        {"BCK01B", "101"},
                        {"InDept", "心血管内科"},
                        {"BCK01A", "201"},
                        {"InWard", "心内科病区"},
                        {"ABR01", "1"},
                        {"ABO01", "3"},
                        {"ABK02", "治疗"},
                        {"BAK01A", "1"},
                        {"BAK05A", "原发性高血压3级"},
                        {"BAK01C", "1"},
                        {"BAK05C", "原发性高血压3级"},
                        {"BCE03A", "王建国"},
                        {"VAE11", "2024-02-01 10:30:00:000"},
                        {"VAE88", "9999-12-30 00:00:00:000"},
                        {"BCE03E", "陈静"},
                        {"BEP05", "500"},
                        {"BEP06", "0"},
                        {"search", ""},
                        {"VAA04", ""}};

std::string RecordXml() {
    std::string xml = "<Root><VAE1><Item RecordID=\"1\"";
    for (const auto& [name, value] : kRecord) xml += " " + name + "=\"" + value + "\"";
    return xml + " VAC01=\"0\" SCF01=\"0\"/></VAE1></Root>";
}

struct DemoDatabase {
    DemoDatabase() : db("Database=:memory:") {
        db.Open();
        qm::host::PrepareDatabase(db, qm::host::DatabaseOptions{true});
    }
    int64_t Max(const char* sql) { return db.Select(sql).rows[0][0].AsInt64(); }
    qm::Connection db;
};

void BM_StoreAdmissionProcedure(benchmark::State& state) {
    DemoDatabase demo;
    qm::Query q(&demo.db);
    q.SetSQL(
        "Declare @PriKey int, @VBL01 int, @VAA01 int, @VAA04 varchar(20), @VBO01 int\r\n"
        "Exec QMPatient_VAE1_Update :Xml, @PriKey out, @VBL01 out, :DiagId, :EmpId, :EmpDept, "
        ":FAA01,\r\n"
        ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
        " @VAA01 out, @VAA04 out, @VBO01 out \r\n"
        "select @PriKey PriKey, @VBL01 VBL01, @VAA01 VAA01, @VAA04 VAA04, @VBO01 VBO01");
    const std::string xml = RecordXml();
    for (auto _ : state) {
        q.ParamByName("Xml").SetValue(xml);
        q.ParamByName("DiagId").SetValue(0);
        q.ParamByName("EmpId").SetValue(51);
        q.ParamByName("EmpDept").SetValue(101);
        q.ParamByName("FAA01").SetValue(0);
        q.ParamByName("EmpCode").SetValue("R001");
        q.ParamByName("EmpName").SetValue("陈静");
        q.ParamByName("WorkStation").SetValue(1);
        q.ParamByName("WardNoLen").SetValue(8);
        q.ParamByName("WarNoPre").SetValue("ZY");
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName("PriKey").AsInteger());
    }
}

// The same rows the procedure writes, with the keys and numbers already known: one insert per
// table, every value a parameter bound in order (as every statement of ours takes values,
// and as the procedure binds them), in one transaction.
void InsertRow(qm::Connection& db, const char* table, const qm::NamedValues& values) {
    std::string names, marks;
    qm::Params params;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + name;
        marks += (marks.empty() ? ":" : ", :") + name;
        params.Add(name).SetValue(value);
    }
    db.Run(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")", &params,
           nullptr);
}

void BM_StoreAdmissionRawInserts(benchmark::State& state) {
    DemoDatabase demo;
    qm::Connection& db = demo.db;
    int64_t patient = demo.Max("SELECT max(VAA01) FROM VAA1") + 1000;
    int64_t stay = demo.Max("SELECT max(VAE01) FROM VAE1") + 1000;
    using V = qm::Variant;
    for (auto _ : state) {
        ++patient, ++stay;
        const V now("2024-02-01 10:31:00");
        db.BeginTrans();
        InsertRow(db, "VAA1",
                  {{"VAA01", V(patient)},
                   {"VAA03", V("B" + std::to_string(patient))},
                   {"VAA04", V("ZB" + std::to_string(patient))},
                   {"VAA05", V("王小明")},
                   {"ABBRP", V("WXM")},
                   {"ABBRW", V("GIJ")},
                   {"VAA15", V("330106198903011234")},
                   {"ABW01", V("1")},
                   {"VAA10", V(35)},
                   {"AAU01", V("Y")},
                   {"VAA12", V("1989-03-01 00:00:00")},
                   {"ACK01", V("2")},
                   {"ACC02", V("中国")},
                   {"VAA38", V("大学本科")},
                   {"ABQ02", V("汉族")},
                   {"AAT02", V("职员")},
                   {"BDP02", V("普通病人")},
                   {"ABC02", V("自费")},
                   {"ABJ01", V("7")},
                   {"VAA31", V("浙江省")},
                   {"VAA33", V("浙江省杭州市西湖区文三路1号")},
                   {"VAA34", V("0571-88001234")},
                   {"VAA35", V("13800000000")},
                   {"VAA40", V("王大明")},
                   {"VAA43", V("13900000000")},
                   {"VAA41", V("父亲")},
                   {"VAA61", V(0)},
                   {"VAA75", now},
                   {"BCE01A", V(51)},
                   {"BCE01B", V(51)}});
        InsertRow(db, "VAE1",
                  {{"VAE01", V(stay)},
                   {"VAA01", V(patient)},
                   {"VAE04", V(0)},
                   {"VAE44", V(1)},
                   {"VAE19", V(1)},
                   {"VAE08", V(0)},
                   {"VBO01", V(stay)},
                   {"VAE46", V(35)},
                   {"AAU01", V("Y")},
                   {"BDP02", V("普通病人")},
                   {"ABC02", V("自费")},
                   {"ABJ01", V("7")},
                   {"VAE60", V("浙江省")},
                   {"VAE61", V("杭州市")},
                   {"VCT41", V("西湖区")},
                   {"VAE62", V("浙江省杭州市西湖区文三路1号")},
                   {"VAE63", V("0571-88001234")},
                   {"VAE64", V("13800000000")},
                   {"VAE68", V("王大明")},
                   {"VAE71", V("13900000000")},
                   {"AAZ02", V("父亲")},
                   {"BCK01A", V(201)},
                   {"BCK01B", V(101)},
                   {"BCK01C", V(201)},
                   {"BCK01D", V(101)},
                   {"ABR01", V("1")},
                   {"ABO01", V("3")},
                   {"ABK02", V("治疗")},
                   {"BAK01A", V(1)},
                   {"BAK05A", V("原发性高血压3级")},
                   {"BAK01C", V(1)},
                   {"BAK05C", V("原发性高血压3级")},
                   {"BCE03A", V("王建国")},
                   {"VAE11", V("2024-02-01 10:30:00")},
                   {"VAE88", V("9999-12-30 00:00:00")},
                   {"VAE82", now},
                   {"BCE03E", V("陈静")},
                   {"BEP05", V(500)},
                   {"BEP06", V(0)},
                   {"BCE01E", V(51)},
                   {"BCK01E", V(101)}});
        InsertRow(db, "VBO1",
                  {{"VBO01", V(stay)}, {"VAA01", V(patient)}, {"VAE01", V(stay)}, {"VBO02", now}});
        db.CommitTrans();
    }
}

BENCHMARK(BM_StoreAdmissionProcedure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreAdmissionRawInserts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("admission_store", "BM_StoreAdmissionProcedure",
                             "BM_StoreAdmissionRawInserts");
    return qm::bench::Main(argc, argv);
}
