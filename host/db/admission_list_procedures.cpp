/*
 * Registers five stored procedures that act on an admission record in VAE1. They accept a booked
 * stay, convert its registration kind, mark leaving or its cancellation, cancel the stay, note it
 * as overdue, and set the inpatient-number sequence. Each handler first reads the stay through
 * ReadListedStay and refuses on a missing stay, a wrong patient or a wrong state. Most then update
 * VAE1, and every handler except SetInpatientSerial writes a QMPatient_StayEvents row through
 * Journal using the same connection.
 */
#include "host/db/admission_list_procedures.h"

#include <string>

#include "host/db/record_document.h"
#include "host/db/sequence_numbers.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// The first five values are stay statuses kept in VAE44, and the last three are registration kinds
// kept in VAE04.
constexpr int kBooked = 0;
constexpr int kRegistered = 1;
constexpr int kDischarged = 4;
constexpr int kCancelled = 5;
constexpr int kLeft = 6;
constexpr int kInpatient = 0;
constexpr int kOutpatientObservation = 1;
constexpr int kInpatientObservation = 2;

struct ListedStay {
    int64_t patient = 0;
    int status = 0;
    int kind = 0;
    std::string name;
    bool has_bed = false;
    double deposits = 0;
    double fees = 0;
};

// The stay, refused when it does not exist or (with a patient given) is another patient's.
ListedStay ReadListedStay(Connection& db, int64_t stay, int64_t patient = 0) {
    ResultSet r = db.Select(
        "SELECT e.VAA01, e.VAE44, e.VAE04, a.VAA05, e.BCQ04B, IfNull(o.VBO03, 0), "
        "IfNull(o.VBO04, 0) FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 LEFT JOIN VBO1 o ON "
        "o.VAE01 = e.VAE01 WHERE e.VAE01 = :S",
        {{"S", Variant(stay)}});
    if (r.rows.empty()) Refuse("入院记录[" + std::to_string(stay) + "]不存在，可能已被合并或删除");
    const auto& row = r.rows[0];
    // The left join with IfNull turns a stay without a VBO1 row into zero deposits and zero fees.
    // has_bed is set only when BCQ04B is non-null and non-empty.
    ListedStay s{row[0].AsInt64(),
                 row[1].AsInteger(),
                 row[2].AsInteger(),
                 row[3].AsText(),
                 !row[4].IsNull() && !row[4].AsText().empty(),
                 row[5].AsFloat(),
                 row[6].AsFloat()};
    // A patient of 0 skips the ownership check, which the status and overdue procedures rely on.
    if (patient != 0 && s.patient != patient)
        Refuse("入院记录[" + std::to_string(stay) + "]不是病人[" + std::to_string(patient) +
               "]的记录");
    return s;
}

// Stamps the event with the database's getdate(). Callers pass an empty Variant for any detail,
// memo or employee value they lack.
void Journal(Connection& db, int64_t stay, const char* event, const Variant& detail,
             const Variant& memo, const Variant& emp_id, const Variant& emp_name) {
    db.Execute(
        "INSERT INTO QMPatient_StayEvents (VAE01, Event, Detail, Memo, EmpId, EmpName, "
        "EventTime) VALUES (:S, :E, :D, :M, :I, :N, getdate())",
        {{"S", Variant(stay)},
         {"E", Variant(event)},
         {"D", detail},
         {"M", memo},
         {"I", emp_id},
         {"N", emp_name}});
}

const char* KindName(int kind) {
    switch (kind) {
        case kInpatient:
            return "住院";
        case kOutpatientObservation:
            return "门诊留观";
        default:
            return "住院留观";
    }
}

void ChangeKindOrAccept(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t stay = call.IntegerArg("VAE01");
    const int64_t type = call.IntegerArg("AType");
    const ListedStay s = ReadListedStay(db, stay, call.IntegerArg("VAA01"));
    // AType 1 to 3 accepts a booked stay as kind AType - 1. For example, AType 2 gives kind 1,
    // outpatient observation. VAE11 and VAE82 are then both set to now.
    if (type >= 1 && type <= 3) {
        if (s.status != kBooked) Refuse("病人[" + s.name + "]不是预约登记，不能接受");
        const int kind = static_cast<int>(type) - 1;  // 1 inpatient, 2 and 3 the observations
        db.Execute(
            "UPDATE VAE1 SET VAE44 = :Status, VAE04 = :Kind, VAE11 = getdate(), "
            "VAE82 = getdate() WHERE VAE01 = :S",
            {{"Status", Variant(kRegistered)}, {"Kind", Variant(kind)}, {"S", Variant(stay)}});
        Journal(db, stay, "accept", Variant(type), Variant(), Variant(), Variant());
        return;
    }
    struct Change {
        int64_t type;
        int from;
        int to;
    };
    // AType 4 to 7 each allow exactly one conversion. For example, 6 turns inpatient into
    // outpatient observation, and it is refused when the stay's current kind differs.
    static const Change kChanges[] = {{4, kInpatientObservation, kInpatient},
                                      {5, kOutpatientObservation, kInpatient},
                                      {6, kInpatient, kOutpatientObservation},
                                      {7, kInpatient, kInpatientObservation}};
    for (const Change& c : kChanges) {
        if (c.type != type) continue;
        // Only statuses 1 to 4 count as in hospital. Booked, cancelled and left stays cannot be
        // converted.
        if (s.status == kBooked || s.status >= kCancelled)
            Refuse("病人[" + s.name + "]不在院，不能转换登记类型");
        if (s.kind != c.from)
            Refuse("病人[" + s.name + "]的登记类型是" + KindName(s.kind) + "，不能转为" +
                   KindName(c.to));
        db.Execute("UPDATE VAE1 SET VAE04 = :Kind, VAE82 = getdate() WHERE VAE01 = :S",
                   {{"Kind", Variant(c.to)}, {"S", Variant(stay)}});
        Journal(db, stay, "convert", Variant(type), Variant(), Variant(), Variant());
        return;
    }
    Refuse("操作类型[" + std::to_string(type) + "]无效(1 至 7)");
}

void LeaveOrReturn(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t stay = call.IntegerArg("VAE01");
    const int64_t status = call.IntegerArg("Status");
    const ListedStay s = ReadListedStay(db, stay);
    // Status 6 marks a discharged stay as left, and status 4 takes a left stay back to discharged.
    // Any other requested status is refused.
    if (status == kLeft && s.status != kDischarged)
        Refuse("病人[" + s.name + "]还没有出院，不能办理离院");
    else if (status == kDischarged && s.status != kLeft)
        Refuse("病人[" + s.name + "]没有离院，不能取消离院");
    else if (status != kLeft && status != kDischarged)
        Refuse("病人状态[" + std::to_string(status) + "]无效(4 取消离院, 6 离院)");
    db.Execute("UPDATE VAE1 SET VAE44 = :Status, VAE82 = getdate() WHERE VAE01 = :S",
               {{"Status", Variant(status)}, {"S", Variant(stay)}});
    Journal(db, stay, "status", Variant(status), Variant(), call.Arg("EmpId"), call.Arg("EmpName"));
}

void CancelStay(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t stay = call.IntegerArg("VAE01");
    const ListedStay s = ReadListedStay(db, stay, call.IntegerArg("VAA01"));
    // Cancellation is allowed only for a booked or registered stay that has no bed, no unsettled
    // fees and no deposits left. The checks run in that order, so the first one that fails decides
    // the message.
    if (s.status != kBooked && s.status != kRegistered)
        Refuse("病人[" + s.name + "]已经入科或出院，不能取消入院");
    if (s.has_bed) Refuse("此病人已经办理入科手续，不能再取消入院！");
    if (s.fees > 0) Refuse("病人[" + s.name + "]还有费用未结，不能取消入院！");
    if (s.deposits > 0) Refuse("病人[" + s.name + "]还有押金未退，不能取消入院！");
    db.Execute("UPDATE VAE1 SET VAE44 = :Status, VAE82 = getdate() WHERE VAE01 = :S",
               {{"Status", Variant(kCancelled)}, {"S", Variant(stay)}});
    Journal(db, stay, "cancel", Variant(kCancelled), Variant(), call.Arg("EmpID"), Variant());
}

void MarkOverdue(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t stay = call.IntegerArg("VAE01");
    // Read only to refuse a missing stay. The stay's status is not changed, and only a journal
    // entry records the memo.
    ReadListedStay(db, stay);
    Journal(db, stay, "overdue", Variant(), call.Arg("Memo"), call.Arg("EmpId"),
            call.Arg("EmpName"));
}

void SetInpatientSerial(ProcCall& call) {
    const int64_t value = call.IntegerArg("Value");
    if (value < 1) Refuse("住院号初始值[" + std::to_string(value) + "]必须大于0");
    // Stores one below the requested start: Value 1000 is stored as 999 for VAA1.VAA04.
    SetSequenceValue(call.Db(), "VAA1", "VAA04", value - 1);
}

}  // namespace

// The procedure and parameter names are registered exactly as callers must send them, including
// each parameter's case.
void RegisterAdmissionListProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(
        ProcedureDef{"QMPatient_VAE1_Status",
                     {ProcParam::In("VAA01", T::Integer), ProcParam::In("VAE01", T::Integer),
                      ProcParam::In("AType", T::Integer)},
                     ChangeKindOrAccept});
    registry.Add(
        ProcedureDef{"QMPatient_VAE1_Sattus",
                     {ProcParam::In("VAE01", T::Integer), ProcParam::In("Status", T::Integer),
                      ProcParam::In("EmpId", T::Integer), ProcParam::In("EmpName", T::WideString)},
                     LeaveOrReturn});
    registry.Add(
        ProcedureDef{"QMPatient_VAE1_Cancel",
                     {ProcParam::In("VAA01", T::Integer), ProcParam::In("VAE01", T::Integer),
                      ProcParam::In("EmpID", T::Integer)},
                     CancelStay});
    registry.Add(
        ProcedureDef{"QMPatient_VAE1_OverDue",
                     {ProcParam::In("VAE01", T::Integer), ProcParam::In("Memo", T::WideString),
                      ProcParam::In("EmpId", T::Integer), ProcParam::In("EmpName", T::WideString)},
                     MarkOverdue});
    registry.Add(ProcedureDef{
        "QMPatient_InpatientSerial_Set", {ProcParam::In("Value", T::Integer)}, SetInpatientSerial});
}

}  // namespace qm::host
