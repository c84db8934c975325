/*
 * Implements the two credit procedures of a stay. UpdateCredit writes new alarm, credit and charge
 * limits and guarantor data and logs the change in VBW1, while CreditLimit computes the credit
 * that a deposit and a guarantee give a patient class. Every amount argument arrives untyped and
 * passes through CreditMoney, which turns null or blank into 0 and refuses anything that is not
 * money. Guarantees pass through CreditGuarantee, which also refuses values below 0.
 */
#include "host/db/credit_procedures.h"

#include <cmath>
#include <string>

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "platform/db/connection.h"
#include "platform/text/currency.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// An amount of the credit as exact money; empty is 0. The window sends floating-point numbers,
// other callers money or text.
Currency CreditMoney(const Variant& value, const char* caption) {
    if (value.IsNull()) return Currency();
    const std::string text = value.AsText();
    // Blank text, such as spaces sent for an empty field, counts as 0 just like null.
    if (Trim(text).empty()) return Currency();
    // Infinity and NaN are refused here, before any conversion to money is tried.
    if (value.Type() == VarType::Float && !std::isfinite(value.AsFloat()))
        Refuse(std::string(caption) + "[" + text + "]不是有效的金额");
    try {
        // Any Error raised by the conversion becomes a refusal that names the field by its
        // caption.
        return value.AsCurrency();
    } catch (const Error&) {
        Refuse(std::string(caption) + "[" + text + "]不是有效的金额");
    }
}

Currency CreditGuarantee(const Variant& value) {
    const Currency amount = CreditMoney(value, "担保额度");
    // Zero is allowed; only amounts below 0 are refused.
    if (amount < Currency()) Refuse("担保额度不能为负数");
    return amount;
}

Variant CreditVariant(Currency amount) { return Variant(amount); }

// A stored money column as money, null as 0.
Currency StoredMoney(const Variant& value) { return value.IsNull() ? Currency() : value.AsCurrency(); }

void UpdateCredit(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t patient = call.IntegerArg("VAA01");
    const int64_t stay = call.IntegerArg("VAA07");
    const Currency alarm_before = CreditMoney(call.Arg("BEP05A"), "原报警值");
    const Currency credit_before = CreditMoney(call.Arg("BEP06A"), "原信用额度");
    const Currency alarm = CreditMoney(call.Arg("BEP05B"), "报警值");
    const Currency credit = CreditMoney(call.Arg("BEP06B"), "信用额度");
    const Currency limit_before = CreditMoney(call.Arg("BEP07A"), "原限制费用总额");
    const Currency limit = CreditMoney(call.Arg("BEP07B"), "限制费用总额");
    const Currency guarantee_before = CreditMoney(call.Arg("VAA54A"), "原担保额度");
    const Currency guarantee = CreditGuarantee(call.Arg("VAA54B"));
    const std::string guarantor(Trim(call.Arg("VBW10").AsText()));

    // One read gives the stay's stored limits, the patient's guarantor and guarantee, and the
    // server time used later for the log row.
    ResultSet r = db.Select(
        "SELECT e.VAA01, e.BEP05, e.BEP06, e.BEP07, p.VAA53, p.VAA54, getdate() FROM VAE1 e "
        "JOIN VAA1 p ON p.VAA01 = e.VAA01 WHERE e.VAE01 = :S",
        {{"S", Variant(stay)}});
    if (r.rows.empty()) Refuse("入院记录[" + std::to_string(stay) + "]不存在");
    const std::vector<Variant>& row = r.rows[0];
    // The stay must belong to the given patient, or nothing is written.
    if (row[0].AsInt64() != patient)
        Refuse("入院记录[" + std::to_string(stay) + "]不是病人[" + std::to_string(patient) +
               "]的记录");
    // Only the new "B" values are compared with what is stored, with null columns counting as 0
    // and the guarantor compared trimmed; the "A" values are only copied into the log row.
    const bool unchanged = StoredMoney(row[1]) == alarm && StoredMoney(row[2]) == credit &&
                           StoredMoney(row[3]) == limit && std::string(Trim(row[4].AsText())) == guarantor &&
                           StoredMoney(row[5]) == guarantee;
    if (unchanged) {
        // No change means no log row, and 0 tells the caller that nothing was recorded.
        call.SetOutput("VBW01", Variant(0));
        return;
    }

    db.Execute("UPDATE VAE1 SET BEP05 = :Alarm, BEP06 = :Credit, BEP07 = :Limit WHERE VAE01 = :S",
               {{"Alarm", CreditVariant(alarm)},
                {"Credit", CreditVariant(credit)},
                {"Limit", CreditVariant(limit)},
                {"S", Variant(stay)}});
    // An empty guarantor is stored as null rather than as empty text.
    db.Execute("UPDATE VAA1 SET VAA53 = :Guarantor, VAA54 = :Amount WHERE VAA01 = :P",
               {{"Guarantor", guarantor.empty() ? Variant() : Variant(guarantor)},
                {"Amount", CreditVariant(guarantee)},
                {"P", Variant(patient)}});
    const int64_t id = NewKey(db, "VBW1", "VBW01");
    // The operator's BCE01 is the smallest one among BCE1 rows whose BCE03 matches the name sent,
    // or null when none matches; VBW15 repeats the new guarantee amount.
    db.Execute(
        "INSERT INTO VBW1 (VBW01, VAA01, VAE01, ACF01, BEP06A, BEP06B, BEP05A, BEP05B, BEP07A, "
        "BEP07B, VAA54A, VAA54B, BCE01, BCE03, VBW08, VBW10, VBW15, VBW14) VALUES (:Id, :P, :S, "
        ":Kind, :CreditA, :CreditB, :AlarmA, :AlarmB, :LimitA, :LimitB, :AmountA, :AmountB, "
        "(SELECT min(BCE01) FROM BCE1 WHERE BCE03 = :Operator), :Operator, :Now, :Guarantor, "
        ":AmountB, :Remark)",
        {{"Id", Variant(id)},
         {"P", Variant(patient)},
         {"S", Variant(stay)},
         {"Kind", Variant(call.IntegerArg("ACF01"))},
         {"CreditA", CreditVariant(credit_before)},
         {"CreditB", CreditVariant(credit)},
         {"AlarmA", CreditVariant(alarm_before)},
         {"AlarmB", CreditVariant(alarm)},
         {"LimitA", CreditVariant(limit_before)},
         {"LimitB", CreditVariant(limit)},
         {"AmountA", CreditVariant(guarantee_before)},
         {"AmountB", CreditVariant(guarantee)},
         {"Operator", call.Arg("BCE03")},
         {"Now", row[6]},
         {"Guarantor", guarantor.empty() ? Variant() : Variant(guarantor)},
         {"Remark", call.Arg("VBW14")}});
    call.SetOutput("VBW01", Variant(id));
}

void CreditLimit(ProcCall& call) {
    Connection& db = call.Db();
    const Currency deposit = CreditMoney(call.Arg("Deposit"), "押金");
    const Currency guarantee = CreditGuarantee(call.Arg("Guarantee"));
    // The class is trimmed before the lookup; an unlisted class or a null share gives a factor of
    // 1.
    ResultSet share = db.Select("SELECT BDP12 FROM BDP1 WHERE BDP02 = :C",
                                {{"C", Variant(std::string(Trim(call.Arg("BDP02").AsText())))}});
    const double ratio = share.rows.empty() || share.rows[0][0].IsNull() ? 1.0
                                                                         : share.rows[0][0].AsFloat();
    const Currency base = deposit + guarantee;
    // The share applies to whole money; the result is rounded to the cent.
    const double credit = std::round(base.ToDouble() * ratio * 100.0) / 100.0;
    // The answer is a one-row result with a single Currency column, CreditLimit, not an output
    // parameter.
    ResultSet result;
    ColumnInfo column;
    column.name = "CreditLimit";
    column.type = FieldType::Currency;
    result.columns.push_back(column);
    result.rows.push_back({Variant(Currency::FromDouble(credit))});
    call.SetResult(std::move(result));
}

// A wide-string input parameter with its declared size.
ProcParam CreditText(std::string name, int size) {
    ProcParam p = ProcParam::In(std::move(name), ParamType::WideString);
    p.size = size;
    return p;
}

}  // namespace

void RegisterCreditProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    // Amounts are kept as sent: each is checked and made exact money by the procedure.
    auto amount = [](const char* name) { return ProcParam::In(name, T::Unknown); };
    auto integer = [](const char* name) { return ProcParam::In(name, T::Integer); };
    // Parameters are listed in call order, with the only output, VBW01, first.
    registry.Add(ProcedureDef{
        "QMpatient_BEP1_Update",
        {ProcParam::Out("VBW01", T::Integer), integer("VAA01"), integer("VAA07"), integer("ACF01"),
         amount("BEP05A"), amount("BEP06A"), amount("BEP05B"), amount("BEP06B"), CreditText("BCE03", 20),
         CreditText("VBW10", 50), CreditText("VBW14", 255), amount("BEP07A"), amount("BEP07B"),
         amount("VAA54A"), amount("VAA54B")},
        UpdateCredit});
    registry.Add(ProcedureDef{"GetCreditLimit",
                              {amount("Deposit"), amount("Guarantee"), CreditText("BDP02", 50),
                               integer("VAE01"), integer("VAA01")},
                              CreditLimit});
}

}  // namespace qm::host
