/*
 * Records deposit collections for a stay and refunds them. RecordCollection checks the amount,
 * document number, payment method and stay in one read, writes a VBL1 row with VBL05 0 and adds
 * the amount to the stay's VBO1 account. RefundCollection writes a counter row with the negated
 * amount under a new date-based document number, links the original to it through VBL01A and
 * subtracts the amount. Both use AddToStayAccount, which finds or opens the stay's account when
 * the stay names none.
 */
#include "host/db/deposit_procedures.h"

#include <cmath>
#include <optional>
#include <string>

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "host/db/sequence_numbers.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Values of VBL05: 0 for a collection, 1 for a refund row or for a collection that has been
// refunded.
constexpr int kCollection = 0;
constexpr int kRefund = 1;

[[noreturn]] void RefuseRefund(const std::string& why) { throw Error(why + "，不能退款。"); }

// The amount of a collection as exact money: the window sends a floating-point number, other
// callers money or text. Refuses what is no amount, not above 0, too large or finer than a cent.
Currency DepositAmount(const Variant& value) {
    // A missing amount is refused outright, unlike the credit amounts, where null means 0.
    if (value.IsNull()) Refuse("预交金额不能为空");
    const std::string text = value.AsText();
    const VarType type = value.Type();
    if (type == VarType::Integer || type == VarType::Int64 || type == VarType::Float) {
        // Looked at as a number first: no conversion to money may overflow.
        const double number = value.AsFloat();
        if (!std::isfinite(number)) Refuse("预交金额[" + text + "]不是有效的金额");
        if (number <= 0) Refuse("预交金额必须大于0");
        // Compared with a margin of 1, so a value up to 1 above the limit passes here and is left
        // to the exact money check below; for example, the limit plus 0.50 is refused there.
        if (number > kLargestDeposit.ToDouble() + 1)
            Refuse("预交金额[" + text + "]超过上限" + kLargestDeposit.FixedText(2));
    }
    Currency amount;
    try {
        // Only a ConvertError becomes a refusal; any other error from the conversion propagates
        // unchanged.
        amount = value.AsCurrency();
    } catch (const ConvertError&) {
        Refuse("预交金额[" + text + "]不是有效的金额");
    }
    // Repeated after conversion because text amounts, such as "0" or "-5", never went through the
    // numeric check.
    if (amount <= Currency()) Refuse("预交金额必须大于0");
    if (amount > kLargestDeposit)
        Refuse("预交金额[" + amount.Text() + "]超过上限" + kLargestDeposit.FixedText(2));
    // Checked on the scaled integer, so the test is exact and not subject to floating-point
    // rounding.
    if (amount.Scaled() % 100 != 0) Refuse("预交金额[" + amount.Text() + "]最多只能有两位小数");
    return amount;
}

// A payment method as stored in BBP1: its name BBP02 and its kind AAO01, both copied into the VBL1
// row.
struct PaymentMethod {
    std::string name;
    std::string kind;  // AAO01
};

// The method of that name; none when there is no such method.
std::optional<PaymentMethod> FindPaymentMethod(Connection& db, const std::string& name) {
    ResultSet r =
        db.Select("SELECT BBP02, AAO01 FROM BBP1 WHERE BBP02 = :N", {{"N", Variant(name)}});
    if (r.rows.empty()) return std::nullopt;
    return PaymentMethod{r.rows[0][0].AsText(), r.rows[0][1].AsText()};
}

// A stay with its account: the account's id and deposits are null when the stay has none.
struct StayAccount {
    int64_t patient = 0;
    Variant account;
    Currency deposits;
};

// The account is left-joined, so a stay without one is still found; none is answered only when the
// stay does not exist.
std::optional<StayAccount> ReadStayAccount(Connection& db, int64_t stay) {
    ResultSet r = db.Select(
        "SELECT e.VAA01, o.VBO01, o.VBO03 FROM VAE1 e LEFT JOIN VBO1 o ON o.VBO01 = e.VBO01 "
        "WHERE e.VAE01 = :S",
        {{"S", Variant(stay)}});
    if (r.rows.empty()) return std::nullopt;
    return StayAccount{r.rows[0][0].AsInt64(), r.rows[0][1], r.rows[0][2].AsCurrency()};
}

// Adds `amount` (negative for a refund) to the deposits of the stay's account. A stay that
// does not name its account gets the account kept for it, or a new one: one account per stay,
// under the stay's number, as the admission store opens it.
void AddToStayAccount(Connection& db, int64_t stay, StayAccount s, Currency amount) {
    // The stay's own VAE1.VBO01 is null, so the account kept under VAE01 is looked up first; a
    // second call then reuses it instead of opening another.
    if (s.account.IsNull()) {
        ResultSet r =
            db.Select("SELECT VBO01, VBO03 FROM VBO1 WHERE VAE01 = :S", {{"S", Variant(stay)}});
        if (r.rows.empty()) {
            db.Execute(
                "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03) VALUES (:S, :P, :S, "
                "getdate(), 0)",
                {{"S", Variant(stay)}, {"P", Variant(s.patient)}});
            s.account = Variant(stay);
        } else {
            // The found account's own deposits replace what the caller passed, since the caller
            // read no account.
            s.account = r.rows[0][0];
            s.deposits = r.rows[0][1].AsCurrency();
        }
        db.Execute("UPDATE VAE1 SET VBO01 = :A WHERE VAE01 = :S",
                   {{"A", s.account}, {"S", Variant(stay)}});
    }
    // For example, deposits of 500.00 and a refund of -200.00 leave 300.00; `s` is a copy, so the
    // caller's StayAccount is not changed.
    db.Execute("UPDATE VBO1 SET VBO03 = :Deposits WHERE VBO01 = :A",
               {{"Deposits", Variant(s.deposits + amount)}, {"A", s.account}});
}

bool DocumentNumberUsed(Connection& db, const std::string& number) {
    return !db.Select("SELECT 1 FROM VBL1 WHERE VBL02 = :D", {{"D", Variant(number)}}).rows.empty();
}

void RecordCollection(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t kind = call.IntegerArg("VBL05");
    // Only collections come through here: a non-zero flag is refused, and refunds must go through
    // the refund procedure.
    if (kind != kCollection)
        Refuse("收款记录的退款标志[VBL05=" + std::to_string(kind) + "]无效，退款请用退款操作");
    const Currency amount = DepositAmount(call.Arg("VBL13"));
    const std::string document(Trim(call.Arg("VBL02").AsText()));
    if (document.empty()) Refuse("单据号不能为空");
    // The number is written into the statements that list its receipts: letters and digits only.
    for (char c : document)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            Refuse("单据号[" + document + "]只能由字母和数字组成");
    const std::string method_name(Trim(call.Arg("VBL14").AsText()));
    if (method_name.empty()) Refuse("支付方式不能为空");

    // What the collection is checked against, in one statement: the stay with its account, the
    // method, whether the document number is taken, and the time.
    const int64_t patient = call.IntegerArg("VAA01");
    const int64_t stay = call.IntegerArg("VAA07");
    // The method is left-joined too, so an unknown method gives a row with null method columns; no
    // row at all means the stay is missing.
    ResultSet found = db.Select(
        "SELECT e.VAA01, o.VBO01, o.VBO03, m.BBP02, m.AAO01, EXISTS (SELECT 1 FROM VBL1 WHERE "
        "VBL02 = :D), getdate() FROM VAE1 e LEFT JOIN VBO1 o ON o.VBO01 = e.VBO01 LEFT JOIN BBP1 m "
        "ON m.BBP02 = :M WHERE e.VAE01 = :S",
        {{"D", Variant(document)}, {"M", Variant(method_name)}, {"S", Variant(stay)}});
    if (found.rows.empty()) Refuse("入院记录[" + std::to_string(stay) + "]不存在");
    const std::vector<Variant>& row = found.rows[0];
    const StayAccount account{row[0].AsInt64(), row[1], row[2].AsCurrency()};
    if (account.patient != patient)
        Refuse("入院记录[" + std::to_string(stay) + "]不是病人[" + std::to_string(patient) +
               "]的记录");
    if (row[3].IsNull()) Refuse("支付方式[" + method_name + "]不存在");
    const PaymentMethod method{row[3].AsText(), row[4].AsText()};
    // The EXISTS column is 1 when another record already holds the document number.
    if (row[5].AsInteger() != 0) Refuse("单据号[" + document + "]已被使用");

    const Variant now = row[6];
    const Variant collected = call.Arg("VBL18").IsNull() ? now : call.Arg("VBL18");
    const Variant recorded = call.Arg("VBL19").IsNull() ? now : call.Arg("VBL19");
    const int64_t id = NewKey(db, "VBL1", "VBL01");
    // A new collection is written with VBL05 0, VBL01A 0 (not refunded), VAK01 0 (not settled) and
    // PARTS 0. The method name is stored as BBP1 holds it, a blank receipt number becomes null,
    // and a missing VBL04 becomes 4.
    db.Execute(
        "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL04, VBL05, VBL01A, VBL11, VBL12, VBL13, VBL14, "
        "VBL15, VBL17, VBL18, VBL19, VAA01, VAA07, BCK01, BAQ03, BBO02, BCE01, BCE02, BCE03, "
        "FAA01, FAF01, VBU01, VAK01, PARTS) VALUES (:Id, :Document, :Receipt, :EntryKind, 0, 0, "
        ":Account, :Memo, :Amount, :Method, :MethodKind, 0, :Collected, :Recorded, :Patient, "
        ":Stay, :Dept, :Unit, :Bank, :Operator, :OperatorNo, :OperatorName, :Batch, :Pos, "
        ":Member, 0, 0)",
        {{"Id", Variant(id)},
         {"Document", Variant(document)},
         {"Receipt", Trim(call.Arg("VBL03").AsText()).empty() ? Variant() : call.Arg("VBL03")},
         {"EntryKind", call.Arg("VBL04").IsNull() ? Variant(4) : call.Arg("VBL04")},
         {"Account", call.Arg("VBL11")},
         {"Memo", call.Arg("VBL12")},
         {"Amount", Variant(amount)},
         {"Method", Variant(method.name)},
         {"MethodKind", Variant(method.kind)},
         {"Collected", collected},
         {"Recorded", recorded},
         {"Patient", Variant(patient)},
         {"Stay", Variant(stay)},
         {"Dept", call.Arg("BCK01")},
         {"Unit", call.Arg("BAQ03")},
         {"Bank", call.Arg("BBO02")},
         {"Operator", Variant(call.IntegerArg("BCE01"))},
         {"OperatorNo", call.Arg("BCE02")},
         {"OperatorName", call.Arg("BCE03")},
         {"Batch", Variant(call.IntegerArg("FAA01"))},
         {"Pos", Variant(call.IntegerArg("FAF01"))},
         {"Member", Variant(call.IntegerArg("VBU01"))}});
    AddToStayAccount(db, stay, account, amount);
    call.SetOutput("VBL01", Variant(id));
}

// The largest sequence value a document number (YYYYMMDD followed by the value) holds, where
// the VBL1.VBL02 sequence has not been started yet.
int64_t LargestDocumentSerial(Connection& db) {
    // The characters from the ninth on, after the eight date digits, are read as the serial;
    // numbers of eight characters or fewer are skipped, and an empty table gives 0.
    return db
        .Select(
            "SELECT ifnull(max(CAST(substr(VBL02, 9) AS INTEGER)), 0) FROM VBL1 WHERE "
            "length(VBL02) > 8")
        .rows[0][0]
        .AsInt64();
}

void RefundCollection(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t id = call.IntegerArg("VBL01");
    ResultSet r = db.Select(
        "SELECT VBL02, VBL04, VBL05, VBL01A, VBL11, VBL13, VBL14, VBL15, VAA01, VAA07, BCK01, "
        "BAQ03, BBO02, VBU01, VAK01 FROM VBL1 WHERE VBL01 = :Id",
        {{"Id", Variant(id)}});
    if (r.rows.empty()) RefuseRefund("预交款记录[" + std::to_string(id) + "]不存在");
    const auto& entry = r.rows[0];
    const std::string document = entry[0].AsText();
    // A refund row is written with VBL05 1 and VBL01A 0, while a refunded collection has VBL01A
    // pointing at its refund. This test must come before the next one to tell the two apart.
    if (entry[2].AsInteger() == kRefund && entry[3].AsInt64() == 0)
        RefuseRefund("单据[" + document + "]是退款记录");
    if (entry[2].AsInteger() == kRefund) RefuseRefund("单据[" + document + "]已经退款");
    // VAK01 above 0 marks a settled collection, which cannot be refunded.
    if (entry[14].AsInt64() > 0) RefuseRefund("单据[" + document + "]已经结账");
    const int64_t stay = entry[9].AsInt64();
    const std::optional<StayAccount> account = ReadStayAccount(db, stay);
    if (!account)
        RefuseRefund("单据[" + document + "]的入院记录[" + std::to_string(stay) + "]不存在");

    // The refund uses the collection's method unless a method name is sent, and that method must
    // then exist in BBP1.
    PaymentMethod method{entry[6].AsText(), entry[7].AsText()};
    const std::string method_name(Trim(call.Arg("VBL14").AsText()));
    if (!method_name.empty()) {
        std::optional<PaymentMethod> chosen = FindPaymentMethod(db, method_name);
        if (!chosen) RefuseRefund("支付方式[" + method_name + "]不存在");
        method = *chosen;
    }

    const Variant now = db.Select("SELECT getdate() AS Now").rows[0][0];
    const std::string today = now.AsDateTime().DateText();
    // The year, month and day digits are taken from positions 0, 5 and 8 of the date text,
    // skipping the separators between them. The next VBL1.VBL02 sequence value is then appended,
    // so serial 57 follows the eight date digits.
    const std::string number = today.substr(0, 4) + today.substr(5, 2) + today.substr(8, 2) +
                               std::to_string(NextSequenceValue(db, "VBL1", "VBL02", [&db] {
                                   return LargestDocumentSerial(db);
                               }));
    // A number already present in VBL1 is refused rather than reused.
    if (DocumentNumberUsed(db, number)) RefuseRefund("新单据号[" + number + "]已被使用");
    const Currency amount = entry[5].AsCurrency();
    const int64_t refund = NewKey(db, "VBL1", "VBL01");
    // The refund row copies the original's kind, account text, stay, department, unit, bank and
    // member. It has no receipt number, 0 for FAA01 and FAF01, both times set to now, and a memo
    // naming the refunded document.
    db.Execute(
        "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL04, VBL05, VBL01A, VBL11, VBL12, VBL13, VBL14, "
        "VBL15, VBL17, VBL18, VBL19, VAA01, VAA07, BCK01, BAQ03, BBO02, BCE01, BCE02, BCE03, "
        "FAA01, FAF01, VBU01, VAK01, PARTS) VALUES (:Id, :Document, NULL, :EntryKind, 1, 0, "
        ":Account, :Memo, :Amount, :Method, :MethodKind, 0, :Now, :Now, :Patient, :Stay, :Dept, "
        ":Unit, :Bank, :Operator, :OperatorNo, :OperatorName, 0, 0, :Member, 0, 0)",
        {{"Id", Variant(refund)},
         {"Document", Variant(number)},
         {"EntryKind", entry[1]},
         {"Account", entry[4]},
         {"Memo", Variant("退单据号:" + document)},
         {"Amount", Variant(-amount)},
         {"Method", Variant(method.name)},
         {"MethodKind", Variant(method.kind)},
         {"Now", now},
         {"Patient", entry[8]},
         {"Stay", entry[9]},
         {"Dept", entry[10]},
         {"Unit", entry[11]},
         {"Bank", entry[12]},
         {"Operator", Variant(call.IntegerArg("EmpId"))},
         {"OperatorNo", call.Arg("EmpNo")},
         {"OperatorName", call.Arg("EmpName")},
         {"Member", entry[13]}});
    // The condition VBL05 = 0 updates the original only while it is still an unrefunded
    // collection; VBL01A then points at the refund row.
    db.Execute("UPDATE VBL1 SET VBL05 = 1, VBL01A = :Refund WHERE VBL01 = :Id AND VBL05 = 0",
               {{"Refund", Variant(refund)}, {"Id", Variant(id)}});
    AddToStayAccount(db, stay, *account, -amount);
    call.SetOutput("VBL01", Variant(refund));
}

ProcParam Text(std::string name, int size = 0) {
    ProcParam p = ProcParam::In(std::move(name), ParamType::WideString);
    p.size = size;
    return p;
}

}  // namespace

void RegisterDepositProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    auto integer = [](const char* name) { return ProcParam::In(name, T::Integer); };
    auto time = [](const char* name) { return ProcParam::In(name, T::DateTime); };
    registry.Add(ProcedureDef{
        "QMPatient_PrePay_Entry",
        {ProcParam::Out("VBL01", T::Integer), Text("VBL02", 32), Text("VBL03", 32),
         integer("VBL04"), integer("VBL05"), integer("VAA01"), integer("VAA07"), integer("BCK01"),
         Text("BAQ03", 100), Text("BBO02", 50), Text("VBL11", 50), Text("VBL12", 128),
         // Kept as sent: the amount is checked and made exact money by the procedure.
         ProcParam::In("VBL13", T::Unknown), Text("VBL14", 32), time("VBL18"), time("VBL19"),
         integer("BCE01"), Text("BCE02", 20), Text("BCE03", 20), integer("FAA01"), integer("FAF01"),
         integer("VBU01")},
        RecordCollection});
    // The collection's id is passed in through the output VBL01 itself, which RefundCollection
    // reads as input and then overwrites with the refund's id.
    registry.Add(
        ProcedureDef{"QMPatient_PrePay_Delete",
                     {ProcParam::Out("VBL01", T::Integer), integer("EmpId"), integer("VBM03"),
                      Text("VBL14", 32), Text("VBL15", 2), Text("EmpNo", 20), Text("EmpName", 20)},
                     RefundCollection});
}

}  // namespace qm::host
