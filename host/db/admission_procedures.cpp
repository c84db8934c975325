/*
 * Implements the bodies of three procedures and registers them, together with StoreAdmission from
 * admission_store, under their procedure names. Each body takes the call's connection and reads
 * its integer arguments. It looks up the patient, stay or registration it names and refuses when
 * that row is missing, before any write. It then writes through parameterized SQL.
 * AfterRegistration journals the notice before touching the reservation. InsuranceSelfPay answers
 * through its two output parameters instead of refusing when the centre had already registered the
 * stay.
 */
#include "host/db/admission_procedures.h"

#include "host/db/admission_store.h"
#include "host/db/record_document.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// @Status of the after-registration notice.
constexpr int kNoticeRegistered = 0;
constexpr int kNoticeCancelled = 1;
// SCF06 values written to a reservation: kReservationOpen when a cancellation releases it,
// kReservationAdmitted when a registration takes it.
constexpr int kReservationOpen = 0;
constexpr int kReservationAdmitted = 1;
// IAR32 values: kCentreRegistered is read to skip the change to self-pay, and kGivenUpForSelfPay
// is written when the change happens.
constexpr int kCentreRegistered = 1;
constexpr int kGivenUpForSelfPay = 3;

// Keeps one VAB1 row per patient: a later call for the same VAA01 overwrites photo, authority and
// validity and restamps VAB06 with the database time instead of adding a row. The patient check
// comes first so no card row is written for an unknown VAA01.
void StoreIdentityCard(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t patient = call.IntegerArg("VAA01");
    if (db.Select("SELECT VAA01 FROM VAA1 WHERE VAA01 = :P", {{"P", Variant(patient)}})
            .rows.empty())
        Refuse("病人ID[" + std::to_string(patient) + "]不存在，可能已被合并或删除");
    db.Execute(
        "INSERT INTO VAB1 (VAA01, VAB02, VAB03, VAB04, VAB05, VAB06) VALUES (:P, :Photo, "
        ":Authority, :From, :To, getdate()) ON CONFLICT (VAA01) DO UPDATE SET VAB02 = "
        "excluded.VAB02, VAB03 = excluded.VAB03, VAB04 = excluded.VAB04, VAB05 = excluded.VAB05, "
        "VAB06 = excluded.VAB06",
        {{"P", Variant(patient)},
         {"Photo", call.Arg("VAB02")},
         {"Authority", call.Arg("VAB03")},
         {"From", call.Arg("VAB04")},
         {"To", call.Arg("VAB05")}});
}

void AfterRegistration(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t stay = call.IntegerArg("VAE01");
    const int64_t status = call.IntegerArg("Status");
    // Any status other than 0 or 1 is refused before the journal row is written.
    if (status != kNoticeRegistered && status != kNoticeCancelled)
        Refuse("入院登记通知的状态[" + std::to_string(status) + "]无效(0 登记, 1 取消)");
    ResultSet r =
        db.Select("SELECT VAA01, SCF01 FROM VAE1 WHERE VAE01 = :S", {{"S", Variant(stay)}});
    if (r.rows.empty()) Refuse("入院记录[" + std::to_string(stay) + "]不存在，可能已被合并或删除");
    // The reservation is taken from the stay's own VAE1 row, not from the caller, so the notice
    // always acts on the reservation the stay currently holds.
    const Variant reservation = r.rows[0][1];
    // The journal row is written for every valid notice, including stays without a reservation and
    // repeated notices for the same stay.
    db.Execute(
        "INSERT INTO QMInterface_HpRegistrations (VAE01, VAA01, SCF01, Status, EventTime) VALUES "
        "(:S, :P, :R, :Status, getdate())",
        {{"S", Variant(stay)},
         {"P", r.rows[0][0]},
         {"R", reservation},
         {"Status", Variant(status)}});
    // A stay without SCF01 ends here with only the journal row.
    if (reservation.IsNull()) return;
    // On registration the reservation becomes admitted and points at this stay. On cancellation it
    // is reopened only while it points at no stay or at this one, so a reservation since taken by
    // another stay is left alone.
    if (status == kNoticeRegistered)
        db.Execute("UPDATE SCF1 SET SCF06 = :Admitted, VAE01 = :S WHERE SCF01 = :R",
                   {{"Admitted", Variant(kReservationAdmitted)},
                    {"S", Variant(stay)},
                    {"R", reservation}});
    else
        db.Execute(
            "UPDATE SCF1 SET SCF06 = :Open, VAE01 = NULL WHERE SCF01 = :R AND (VAE01 IS NULL OR "
            "VAE01 = :S)",
            {{"Open", Variant(kReservationOpen)}, {"R", reservation}, {"S", Variant(stay)}});
}

// Reads the insurance registration with the patient's name and number left-joined, so the desk
// message can name the patient.
void InsuranceSelfPay(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t registration = call.IntegerArg("IAR01");
    ResultSet r = db.Select(
        "SELECT r.IAR32, r.ACF01, r.VAA07, a.VAA05, a.VAA04 FROM IAR1 r LEFT JOIN VAA1 a ON "
        "a.VAA01 = r.VAA01 WHERE r.IAR01 = :R",
        {{"R", Variant(registration)}});
    if (r.rows.empty()) Refuse("医保登记记录[" + std::to_string(registration) + "]不存在");
    const auto& row = r.rows[0];
    const std::string patient = "病人[" + row[3].AsText() + "](住院号:" + row[4].AsText() + ")";
    // DoStyle is set before the branch so both answers carry 1.
    call.SetOutput("DoStyle", Variant(1));
    // A null IAR32, or any value other than kCentreRegistered, goes on to self-pay. IAR32 = 1 only
    // answers the message and writes nothing.
    if (!row[0].IsNull() && row[0].AsInteger() == kCentreRegistered) {
        call.SetOutput("ShowInfo", Variant(patient + "已在中心办理医保入院，不需要转为自费。"));
        return;
    }
    db.Execute("UPDATE IAR1 SET IAR32 = :State WHERE IAR01 = :R",
               {{"State", Variant(kGivenUpForSelfPay)}, {"R", Variant(registration)}});
    // The stay changes only when ACF01 is 2. The VAE1 row is the one whose VAE01 equals the
    // registration's VAA07. Its institution is cleared, its fee class becomes the lowest-numbered
    // ABC1 row with ISDEF 1 (kept as it was when no such row exists), and VAE82 is restamped.
    if (row[1].AsInteger() == 2)
        db.Execute(
            "UPDATE VAE1 SET IAA01 = NULL, ABC02 = IfNull((SELECT ABC02 FROM ABC1 WHERE ISDEF = 1 "
            "ORDER BY ABC01 LIMIT 1), ABC02), VAE82 = getdate() WHERE VAE01 = :S",
            {{"S", row[2]}});
    call.SetOutput("ShowInfo",
                   Variant(patient + "医保入院登记失败，已转为自费病人；医保手续办好后请重新"
                                     "登记医保。"));
}

}  // namespace

// Each definition binds a procedure name to its parameter list, in the order callers pass them,
// and to its body. The Out parameters are the ones the bodies fill with SetOutput.
void RegisterAdmissionProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(ProcedureDef{
        "QMPatient_VAE1_Update",
        {ProcParam::In("Xml", T::WideMemo), ProcParam::Out("PriKey", T::Integer),
         ProcParam::Out("VBL01", T::Integer), ProcParam::In("DiagId", T::Integer),
         ProcParam::In("EmpId", T::Integer), ProcParam::In("EmpDept", T::Integer),
         ProcParam::In("FAA01", T::Integer), ProcParam::In("EmpCode", T::WideString),
         ProcParam::In("EmpName", T::WideString), ProcParam::In("WorkStation", T::Integer),
         ProcParam::In("WardNoLen", T::Integer), ProcParam::In("WarNoPre", T::WideString),
         ProcParam::Out("VAA01", T::Integer), ProcParam::Out("VAA04", T::WideString),
         ProcParam::Out("VBO01", T::Integer)},
        StoreAdmission});
    registry.Add(
        ProcedureDef{"QMPatient_VAB1_Update",
                     {ProcParam::In("VAA01", T::Integer), ProcParam::In("VAB02", T::Blob),
                      ProcParam::In("VAB03", T::WideString), ProcParam::In("VAB04", T::DateTime),
                      ProcParam::In("VAB05", T::DateTime)},
                     StoreIdentityCard});
    registry.Add(
        ProcedureDef{"QMInterface_HpRegistration_After",
                     {ProcParam::In("VAE01", T::Integer), ProcParam::In("Status", T::Integer)},
                     AfterRegistration});
    registry.Add(
        ProcedureDef{"Insure_IAR1_After",
                     {ProcParam::In("IAR01", T::Integer), ProcParam::Out("ShowInfo", T::WideString),
                      ProcParam::Out("DoStyle", T::Integer)},
                     InsuranceSelfPay});
}

}  // namespace qm::host
