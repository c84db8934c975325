// One admission as the benchmarks store it: a new patient's registration as the window sends
// it, the batch the window runs to store it through the procedure QMPatient_VAE1_Update, and the
// rows the procedure writes for it, with the keys and numbers given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/params.h"
#include "platform/db/query.h"

namespace qm::bench {

using RecordFields = std::vector<std::pair<std::string, std::string>>;

// A new patient's registration as the window sends it.
inline const RecordFields kRecord = {{"VAE01", "-1"},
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

// Writes one Item element whose attributes are kRecord's pairs, in order. The result begins
// `<Root><VAE1><Item RecordID="1" VAE01="-1" VAA01="0"` and ends `VAC01="0"
// SCF01="0"/></VAE1></Root>`.
inline std::string RecordXml() {
    std::string xml = "<Root><VAE1><Item RecordID=\"1\"";
    // Values are written as they stand, without escaping. No value in kRecord holds a quote, `<`
    // or `&`, so the text stays well-formed, and the empty "search" becomes `search=""`.
    for (const auto& [name, value] : kRecord) xml += " " + name + "=\"" + value + "\"";
    // VAC01 and SCF01 are not in kRecord. They follow its pairs, both as "0".
    return xml + " VAC01=\"0\" SCF01=\"0\"/></VAE1></Root>";
}

// The registration window's batch: the procedure with its outputs, read back by a select.
inline constexpr const char* kStoreAdmissionBatch =
    "Declare @PriKey int, @VBL01 int, @VAA01 int, @VAA04 varchar(20), @VBO01 int\r\n"
    "Exec QMPatient_VAE1_Update :Xml, @PriKey out, @VBL01 out, :DiagId, :EmpId, :EmpDept, "
    ":FAA01,\r\n"
    ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
    " @VAA01 out, @VAA04 out, @VBO01 out \r\n"
    "select @PriKey PriKey, @VBL01 VBL01, @VAA01 VAA01, @VAA04 VAA04, @VBO01 VBO01";

// Stores the record through the batch on `q` (its SQL already set to kStoreAdmissionBatch) and
// answers the new stay's key.
inline int64_t StoreAdmission(Query& q, const std::string& xml) {
    // Every mark in kStoreAdmissionBatch is bound here, ten in all, before each Open. The names
    // must match the marks exactly, including the spelling WarNoPre. Reusing `q` only overwrites
    // the values, so a call costs no re-preparation of the SQL text.
    q.ParamByName("Xml").SetValue(xml);
    q.ParamByName("DiagId").SetValue(0);
    // EmpId 51 and EmpDept 101 reappear in the written rows as BCE01A, BCE01B and BCE01E (51) and
    // as BCK01E (101).
    q.ParamByName("EmpId").SetValue(51);
    q.ParamByName("EmpDept").SetValue(101);
    q.ParamByName("FAA01").SetValue(0);
    q.ParamByName("EmpCode").SetValue("R001");
    q.ParamByName("EmpName").SetValue("陈静");
    q.ParamByName("WorkStation").SetValue(1);
    q.ParamByName("WardNoLen").SetValue(8);
    q.ParamByName("WarNoPre").SetValue("ZY");
    // Open runs the whole batch. Its result is the single row of the final select, from which
    // PriKey is read.
    q.Open();
    return q.FieldByName("PriKey").AsInt64();
}

// The patient row the procedure writes for the record.
inline NamedValues PatientRow(int64_t patient, const Variant& now) {
    using V = Variant;
    // Record fields are renamed and typed for the patient table. VAE46 "35" becomes VAA10 35,
    // AAY02 becomes VAA38 and VAE62 becomes VAA33. Times lose the trailing ":000", so "1989-03-01
    // 00:00:00:000" becomes "1989-03-01 00:00:00". The keys derive two texts: patient 1234 gives
    // VAA03 "B1234" and VAA04 "ZB1234". The caller passes a fresh key each time, so these stay
    // unique.
    return {{"VAA01", V(patient)},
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
            {"BCE01B", V(51)}};
}

// The stay row the procedure writes for the record.
inline NamedValues StayRow(int64_t stay, int64_t patient, const Variant& now) {
    using V = Variant;
    // VBO01 is the stay key itself, matching AccountRow's VBO01. BCK01C and BCK01D repeat BCK01A
    // and BCK01B, and ward texts become integers, so "201" becomes 201. VAE11 keeps the record's
    // time without milliseconds, and VAE82 takes `now`.
    return {{"VAE01", V(stay)},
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
            {"BCK01E", V(101)}};
}

// The stay's account.
inline NamedValues AccountRow(int64_t stay, int64_t patient, const Variant& now) {
    using V = Variant;
    // Keyed by the stay, as StayRow's VBO01 is, with VBO02 set to `now`. The benchmark inserts it
    // after the stay row.
    return {{"VBO01", V(stay)}, {"VAA01", V(patient)}, {"VAE01", V(stay)}, {"VBO02", now}};
}

}  // namespace qm::bench
