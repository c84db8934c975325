/*
 * Keeps receipt batches in FAA1 and records each used number in FAB1. Select turns FAA1 rows into
 * ReceiptBatch values; OpenBatches and CurrentBatch use it to find the batch a user draws from.
 * Check compares a number against that batch's next number, and Use records the use and advances
 * the batch in one transaction. Every method works only through the database reached from the
 * shared HostContext, and the store keeps no state of its own between calls.
 */
#include "host/components/receipt_store.h"

#include "host/services/host_log.h"
#include "host/services/service_db.h"
#include "platform/text/error.h"

namespace qm::host {

// Pads with zeros on the left up to Width and never truncates: Prefix "A", Width 8 and n 42 give
// "A00000042", while a ten-digit n keeps all ten digits.
std::string ReceiptBatch::NumberText(int32_t n) const {
    std::string digits = std::to_string(n);
    if (static_cast<int32_t>(digits.size()) < Width)
        digits.insert(0, static_cast<size_t>(Width) - digits.size(), '0');
    return Prefix + digits;
}

// The columns map by position onto ReceiptBatch's fields in declaration order. FAA08 equal to 1
// becomes Current, and BCE01 equal to 0 becomes Shared. `where` is pasted into the statement,
// while values are bound by name. Ordering by FAA01 puts the oldest batch first.
std::vector<ReceiptBatch> ReceiptStore::Select(const std::string& where,
                                               const NamedValues& values) {
    ResultSet rows = ServiceDb(ctx_).Select(
        "SELECT FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA08, FAA11, BCE01 FROM FAA1 "
        "WHERE " +
            where + " ORDER BY FAA01",
        values);
    std::vector<ReceiptBatch> batches;
    for (const auto& r : rows.rows)
        batches.push_back({r[0].AsInteger(), r[1].AsInteger(), r[2].AsText(), r[3].AsInteger(),
                           r[4].AsInteger(), r[5].AsInteger(), r[6].AsInteger(),
                           r[7].AsInteger() == 1, r[8].AsInteger(), r[9].AsInteger() == 0});
    return batches;
}

std::vector<ReceiptBatch> ReceiptStore::OpenBatches(int32_t user_id, int32_t kind) {
    return Select("BCE01 = :U AND AAK01 = :K AND FAA07 = 1",
                  {{"U", Variant(user_id)}, {"K", Variant(kind)}});
}

// The lookup has three steps. First comes the user's open batch flagged current. Failing that,
// nothing is returned while the user still has unflagged open batches of his own. Only a user with
// no open batch falls through to the oldest open shared batch, which is looked up with the kind
// parameter alone.
std::optional<ReceiptBatch> ReceiptStore::CurrentBatch(int32_t user_id, int32_t kind) {
    const NamedValues key{{"U", Variant(user_id)}, {"K", Variant(kind)}};
    std::vector<ReceiptBatch> batches =
        Select("BCE01 = :U AND AAK01 = :K AND FAA07 = 1 AND FAA08 = 1", key);
    if (!batches.empty()) return batches.front();
    if (!OpenBatches(user_id, kind).empty()) return std::nullopt;
    batches = Select("BCE01 = 0 AND AAK01 = :K AND FAA07 = 1", {key[1]});
    if (batches.empty()) return std::nullopt;
    return batches.front();
}

// Accepts only an open batch of this user and kind. The update rewrites FAA08 on every one of the
// user's batches of the kind, closed ones included, so only the chosen batch stays flagged.
bool ReceiptStore::MakeCurrent(int32_t user_id, int32_t kind, int32_t batch_id) {
    bool open = false;
    for (const ReceiptBatch& b : OpenBatches(user_id, kind)) open = open || b.Id == batch_id;
    if (!open) return false;
    Connection& db = ServiceDb(ctx_);
    db.BeginTrans();
    try {
        db.Execute(
            "UPDATE FAA1 SET FAA08 = CASE WHEN FAA01 = :B THEN 1 ELSE 0 END "
            "WHERE BCE01 = :U AND AAK01 = :K",
            {{"B", Variant(batch_id)}, {"U", Variant(user_id)}, {"K", Variant(kind)}});
        db.CommitTrans();
    } catch (...) {
        db.RollbackTrans();
        throw;
    }
    return true;
}

std::string ReceiptStore::CurrentNumber(int32_t user_id, int32_t kind) {
    std::optional<ReceiptBatch> batch = CurrentBatch(user_id, kind);
    return batch ? batch->NumberText(batch->Next) : std::string();
}

// Refusals are checked in this order: no batch, an empty number, a number already in FAB1 for this
// batch, then any number other than the batch's next one.
std::string ReceiptStore::Check(int32_t user_id, int32_t kind, const std::string& number) {
    std::optional<ReceiptBatch> batch = CurrentBatch(user_id, kind);
    if (!batch) return "没有可用的票据，请先领用票据。";
    if (number.empty()) return "票据号不能为空。";
    if (!ServiceDb(ctx_)
             .Select("SELECT 1 FROM FAB1 WHERE FAA01 = :B AND FAB03 = :N",
                     {{"B", Variant(batch->Id)}, {"N", Variant(number)}})
             .rows.empty())
        return "票据号[" + number + "]已使用。";
    std::string current = batch->NumberText(batch->Next);
    if (number != current) return "票据号[" + number + "]不是当前票据号[" + current + "]。";
    return {};
}

std::string ReceiptStore::Use(int32_t user_id, int32_t kind, const std::string& number,
                              const std::string& reason, int32_t vbl01, const std::string& vbl02) {
    std::string refusal = Check(user_id, kind, number);
    if (!refusal.empty()) return refusal;
    ReceiptBatch batch = *CurrentBatch(user_id, kind);
    Connection& db = ServiceDb(ctx_);
    // Only a deposit receipt with a positive entry id touches VBL1. The entry's own VBL02 then
    // replaces `vbl02` as the document. A missing entry is refused before the transaction begins.
    const bool for_entry = kind == kDepositReceipts && vbl01 > 0;
    std::string document = vbl02;
    if (for_entry) {
        ResultSet entry =
            db.Select("SELECT VBL02 FROM VBL1 WHERE VBL01 = :V", {{"V", Variant(vbl01)}});
        if (entry.rows.empty()) return "预交款记录[" + std::to_string(vbl01) + "]不存在。";
        document = entry.rows[0][0].AsText();
    }
    auto user_name = ctx_.UserValues.find("EmpName");
    db.BeginTrans();
    try {
        db.Execute(
            "INSERT INTO FAB1 (FAA01, FAB03, FAB04, FAB08, BCE01, BCE03, VBL01, VBL02) "
            "VALUES (:B, :N, :R, :T, :U, :E, :V, :D)",
            {{"B", Variant(batch.Id)},
             {"N", Variant(number)},
             {"R", Variant(reason)},
             {"T", Variant(NowDateTime().DateTimeText())},
             {"U", Variant(user_id)},
             {"E", Variant(user_name != ctx_.UserValues.end() ? user_name->second : std::string())},
             {"V", vbl01 ? Variant(vbl01) : Variant()},
             {"D", document.empty() ? Variant() : Variant(document)}});
        if (for_entry)
            db.Execute("UPDATE VBL1 SET VBL03 = :N, VBL17 = VBL17 + 1 WHERE VBL01 = :V",
                       {{"N", Variant(number)}, {"V", Variant(vbl01)}});
        // The batch closes when the number used is its last. With Last 100 and Next 100, FAA05
        // becomes 101 and FAA07 becomes 0; with Next 99 the batch stays open.
        const bool exhausted = batch.Next >= batch.Last;
        // A shared batch is nobody's current one.
        db.Execute("UPDATE FAA1 SET FAA05 = FAA05 + 1, FAA07 = :O, FAA08 = :C WHERE FAA01 = :B",
                   {{"O", Variant(exhausted ? 0 : 1)},
                    {"C", Variant(exhausted || batch.Shared ? 0 : 1)},
                    {"B", Variant(batch.Id)}});
        // Passes the current flag to the user's oldest remaining open batch of the kind. If none
        // is left, no row is flagged, and CurrentBatch falls back to a shared batch.
        if (exhausted && !batch.Shared)
            db.Execute(
                "UPDATE FAA1 SET FAA08 = 1 WHERE FAA01 = (SELECT min(FAA01) FROM FAA1 "
                "WHERE BCE01 = :U AND AAK01 = :K AND FAA07 = 1)",
                {{"U", Variant(user_id)}, {"K", Variant(kind)}});
        db.CommitTrans();
    } catch (...) {
        db.RollbackTrans();
        throw;
    }
    HostLogWrite(ctx_, 0, "QM.Rate", "票据", reason + " " + number);
    return {};
}

int32_t ReceiptStore::AddBatch(int32_t user_id, int32_t kind, const std::string& prefix,
                               int32_t first, int32_t last, int32_t width, int32_t check_at_print) {
    if (first > last) throw Error("票据起始号不能大于终止号。");
    Connection& db = ServiceDb(ctx_);
    // A new batch becomes current only when the user has no open batch of the kind; user 0 is
    // never flagged. FAA05 starts at `first`, so `first` is the first number handed out.
    const bool current = user_id != 0 && OpenBatches(user_id, kind).empty();
    db.Execute(
        "INSERT INTO FAA1 (AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, BCE01) "
        "VALUES (:K, :P, :F, :L, :F, :W, 1, :C, :A, :U)",
        {{"K", Variant(kind)},
         {"P", Variant(prefix)},
         {"F", Variant(first)},
         {"L", Variant(last)},
         {"W", Variant(width)},
         {"C", Variant(current ? 1 : 0)},
         {"A", Variant(check_at_print)},
         {"U", Variant(user_id)}});
    return static_cast<int32_t>(db.LastInsertId());
}

}  // namespace qm::host
