/*
 * Issues and takes back patient cards. IssueCard checks the card number, the patient and that the
 * number is free. For a fee above zero it writes a VAI1 bill with one VAJ1 line. It then marks the
 * patient's in-use cards replaced, inserts the new VBR1 row with a hashed password, and puts the
 * number on the patient's VAA65. ReturnCard marks one VBR1 row returned and clears VAA65 while it
 * still shows that number. RegisterCardProcedures declares both procedures' parameter lists.
 */
#include "host/db/card_procedures.h"

#include <string>
#include <vector>

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "host/db/secret_hash.h"
#include "host/db/sequence_numbers.h"
#include "platform/db/connection.h"
#include "platform/text/currency.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// VBR04 values: a card is in use, replaced by a newer card, or returned.
constexpr size_t kLongestCardNumber = 30;
constexpr int64_t kCardInUse = 1;
constexpr int64_t kCardReplaced = 2;
constexpr int64_t kCardReturned = 3;
// BBY03 value the fee's charge item must have.
constexpr const char* kCardFeeKind = "02";
constexpr int64_t kChargedToAccount = 1;  // @AType
constexpr int64_t kPaidAtDesk = 1;        // VAI1.VAK01 of a bill paid when the card is given

// The card fee as exact money; the window sends it as text with two decimals.
Currency CardFeeAmount(const Variant& value) {
    const std::string text(Trim(value.AsText()));
    if (value.IsNull() || text.empty()) return Currency();
    Currency amount;
    try {
        amount = value.AsCurrency();
    } catch (const ConvertError&) {
        Refuse("卡费[" + text + "]不是有效的金额");
    }
    if (amount < Currency()) Refuse("卡费不能小于0");
    if (amount.Scaled() % 100 != 0) Refuse("卡费[" + amount.Text() + "]最多只能有两位小数");
    return amount;
}

// Takes the part of VAI04 after its first eight characters as an integer and answers the largest,
// 0 when no number is that long. This seeds the VAI04 sequence.
int64_t LargestBillSerial(Connection& db) {
    return db
        .Select(
            "SELECT ifnull(max(CAST(substr(VAI04, 9) AS INTEGER)), 0) FROM VAI1 WHERE "
            "length(VAI04) > 8")
        .rows[0][0]
        .AsInt64();
}

// Writes the fee bill of the card and answers its id.
int64_t ChargeCardFee(ProcCall& call, const Variant& now, Currency amount) {
    Connection& db = call.Db();
    const int64_t item = call.IntegerArg("BBY01");
    // An item of 0 or below is refused without a query. Otherwise the item must exist with kind
    // kCardFeeKind.
    if (item <= 0 || db.Select("SELECT 1 FROM BBY1 WHERE BBY01 = :I AND BBY03 = :K",
                               {{"I", Variant(item)}, {"K", Variant(kCardFeeKind)}})
                         .rows.empty())
        Refuse("卡费的收费项目[" + std::to_string(item) + "]不存在");
    const std::string today = now.AsDateTime().DateText();
    // The number is the year, month and day digits cut from fixed positions of DateText, then the
    // next sequence value. The serial therefore starts at position 9, where LargestBillSerial
    // reads it back.
    const std::string number = today.substr(0, 4) + today.substr(5, 2) + today.substr(8, 2) +
                               std::to_string(NextSequenceValue(
                                   db, "VAI1", "VAI04", [&db] { return LargestBillSerial(db); }));
    // The bill number is checked against existing bills before the bill is written.
    if (!db.Select("SELECT 1 FROM VAI1 WHERE VAI04 = :N", {{"N", Variant(number)}}).rows.empty())
        Refuse("单据号[" + number + "]已被使用");
    const int64_t bill = NewKey(db, "VAI1", "VAI01");
    db.Execute(
        "INSERT INTO VAI1 (VAI01, VAI04, VAA01, VAA07, ACF01, BCK01A, BCK01B, BCE01, BCE02, BCE03, "
        "VAI22, VAK01) VALUES (:Id, :Number, :Patient, :Visit, :Kind, :DeptA, :DeptB, :Operator, "
        ":OperatorNo, :OperatorName, :Now, :Settled)",
        {{"Id", Variant(bill)},
         {"Number", Variant(number)},
         {"Patient", Variant(call.IntegerArg("VAA01"))},
         {"Visit", Variant(call.IntegerArg("VAA07"))},
         {"Kind", Variant(call.IntegerArg("ACF01"))},
         {"DeptA", Variant(call.IntegerArg("BCK01A"))},
         {"DeptB", Variant(call.IntegerArg("BCK01B"))},
         {"Operator", Variant(call.IntegerArg("BCE01"))},
         {"OperatorNo", call.Arg("BCE02")},
         {"OperatorName", call.Arg("BCE03")},
         {"Now", now},
         {"Settled",
          Variant(call.IntegerArg("AType") == kChargedToAccount ? int64_t{0} : kPaidAtDesk)}});
    // The bill gets one line: the fee item, quantity 1, the checked amount.
    db.Execute(
        "INSERT INTO VAJ1 (VAJ01, VAI01, BBY01, VAJ25, VAJ36) VALUES (:Id, :Bill, :Item, 1, "
        ":Amount)",
        {{"Id", Variant(NewKey(db, "VAJ1", "VAJ01"))},
         {"Bill", Variant(bill)},
         {"Item", Variant(item)},
         {"Amount", Variant(amount)}});
    return bill;
}

void IssueCard(ProcCall& call) {
    Connection& db = call.Db();
    const std::string number(Trim(call.Arg("CardNo").AsText()));
    if (number.empty()) Refuse("卡号不能为空");
    if (number.size() > kLongestCardNumber) Refuse("卡号[" + number + "]超过30个字符");
    const int64_t patient = call.IntegerArg("VAA01");
    // One query answers whether the patient is stopped, whether any in-use card has this number,
    // whether another patient's VAA65 holds it, and the database time.
    ResultSet found = db.Select(
        "SELECT p.VAA61, EXISTS (SELECT 1 FROM VBR1 WHERE VBR02 = :N AND VBR04 = :InUse), "
        "EXISTS (SELECT 1 FROM VAA1 WHERE VAA65 = :N AND VAA01 <> p.VAA01), getdate() FROM VAA1 p "
        "WHERE p.VAA01 = :P",
        {{"N", Variant(number)}, {"InUse", Variant(kCardInUse)}, {"P", Variant(patient)}});
    if (found.rows.empty()) Refuse("病人[" + std::to_string(patient) + "]不存在");
    const std::vector<Variant>& row = found.rows[0];
    if (row[0].AsInt64() != 0) Refuse("病人[" + std::to_string(patient) + "]已停用");
    // A number on the patient's own in-use card is refused too, so reissuing the same number
    // fails.
    if (row[1].AsInteger() != 0 || row[2].AsInteger() != 0) Refuse("卡号[" + number + "]已被使用");
    const Currency amount = CardFeeAmount(call.Arg("BBY25"));
    const Variant now = row[3];

    // A bill is written only for a fee above zero; otherwise VBR1.VAI01 stays null.
    const Variant bill =
        amount > Currency() ? Variant(ChargeCardFee(call, now, amount)) : Variant();
    // All in-use cards of the patient are marked replaced first, so the card inserted next is the
    // only one this procedure leaves in use.
    db.Execute(
        "UPDATE VBR1 SET VBR04 = :Replaced, VBR06 = :Now WHERE VAA01 = :P AND VBR04 = :InUse",
        {{"Replaced", Variant(kCardReplaced)},
         {"Now", now},
         {"P", Variant(patient)},
         {"InUse", Variant(kCardInUse)}});
    // Only a verifier is kept: the card's password never rests in the database.
    const std::string password = call.Arg("Password").IsNull() ? "" : call.Arg("Password").AsText();
    db.Execute(
        "INSERT INTO VBR1 (VBR01, VAA01, VBR02, VBR03, VBR04, VBR05, VAI01, BCE01, BCE03) VALUES "
        "(:Id, :P, :N, :Verifier, :InUse, :Now, :Bill, :Operator, :OperatorName)",
        {{"Id", Variant(NewKey(db, "VBR1", "VBR01"))},
         {"P", Variant(patient)},
         {"N", Variant(number)},
         {"Verifier", password.empty() ? Variant() : Variant(HashSecret(password))},
         {"InUse", Variant(kCardInUse)},
         {"Now", now},
         {"Bill", bill},
         {"Operator", Variant(call.IntegerArg("BCE01"))},
         {"OperatorName", call.Arg("BCE03")}});
    db.Execute("UPDATE VAA1 SET VAA65 = :N WHERE VAA01 = :P",
               {{"N", Variant(number)}, {"P", Variant(patient)}});
}

// CardNo carries the VBR01 id of the card record, not the card number. Text that is not a positive
// integer is refused.
void ReturnCard(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t patient = call.IntegerArg("VAA01");
    const std::string record(Trim(call.Arg("CardNo").AsText()));
    int64_t id = 0;
    if (!TryParseInteger(record, id) || id <= 0) Refuse("病人没有可退的卡");
    ResultSet found = db.Select("SELECT VAA01, VBR02, VBR04, getdate() FROM VBR1 WHERE VBR01 = :Id",
                                {{"Id", Variant(id)}});
    // The card record must exist and belong to the patient given.
    if (found.rows.empty() || found.rows[0][0].AsInt64() != patient)
        Refuse("卡片记录[" + record + "]不是病人[" + std::to_string(patient) + "]的卡");
    const std::vector<Variant>& row = found.rows[0];
    if (row[2].AsInt64() != kCardInUse) Refuse("卡号[" + row[1].AsText() + "]已不在使用中");
    db.Execute("UPDATE VBR1 SET VBR04 = :Returned, VBR06 = :Now WHERE VBR01 = :Id",
               {{"Returned", Variant(kCardReturned)}, {"Now", row[3]}, {"Id", Variant(id)}});
    // VAA65 is cleared only while it still holds this card's number, so a newer number on the
    // patient stays.
    db.Execute("UPDATE VAA1 SET VAA65 = NULL WHERE VAA01 = :P AND VAA65 = :N",
               {{"P", Variant(patient)}, {"N", row[1]}});
}

// Builds a WideString input with a size; the calls here give 0 for several parameters and 20 or 30
// for others.
ProcParam CardText(std::string name, int size) {
    ProcParam p = ProcParam::In(std::move(name), ParamType::WideString);
    p.size = size;
    return p;
}

}  // namespace

void RegisterCardProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    auto integer = [](const char* name) { return ProcParam::In(name, T::Integer); };
    registry.Add(ProcedureDef{
        "QMPatient_Card_Entry",
        {CardText("CardNo", 0), CardText("CardZh", 0), CardText("Password", 0),
         CardText("FAB03", 0), integer("VAA01"), integer("VAA07"), CardText("BDN01", 20),
         integer("BBY01"),
         // Kept as sent: the amount is checked and made exact money by the procedure.
         ProcParam::In("BBY25", T::Unknown), integer("BCK01A"), integer("BCK01B"), integer("ACF01"),
         integer("BCE01"), CardText("BCE02", 20), CardText("BCE03", 20), integer("AType")},
        IssueCard});
    registry.Add(ProcedureDef{
        "QMPatient_Card_Back", {integer("VAA01"), CardText("CardNo", 30)}, ReturnCard});
}

}  // namespace qm::host
