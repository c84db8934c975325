#pragma once
// Receipt batches and the use of their numbers, kept in the embedded database (FAA1 batches,
// FAB1 uses). Each user works through the current batch of a receipt kind: its next number is
// the current receipt number; a number is used once, for a collection, a reprint or voided, and
// the batch moves on; an exhausted batch closes and the user's next open batch of that kind
// becomes current. A user without an open batch of his own takes numbers from the oldest open
// shared batch of the kind (BCE01 0), which every such user works through together.
//
// A deposit receipt (kind 3) is used for a deposit entry (VBL1): its number goes into the
// entry (VBL03) and the entry's print count (VBL17) goes up, in the transaction of the use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/services/host_context.h"
#include "platform/db/connection.h"

namespace qm::host {

// The receipt kind of deposit receipts (AAK01).
inline constexpr int32_t kDepositReceipts = 3;

struct ReceiptBatch {
    int32_t Id = 0;            // FAA01
    int32_t Kind = 0;          // AAK01
    std::string Prefix;        // FAA02
    int32_t First = 0;         // FAA03
    int32_t Last = 0;          // FAA04
    int32_t Next = 0;          // FAA05
    int32_t Width = 8;         // FAA06
    bool Current = false;      // FAA08
    int32_t CheckAtPrint = 0;  // FAA11
    bool Shared = false;       // BCE01 0: the users without a batch of their own share it

    // The number `n` as written on receipts: prefix and zero-padded digits.
    std::string NumberText(int32_t n) const;
};

class ReceiptStore {
public:
    explicit ReceiptStore(HostContext& context) : ctx_(context) {}

    // The user's own batches of a kind that still have numbers, oldest first.
    std::vector<ReceiptBatch> OpenBatches(int32_t user_id, int32_t kind);
    // The user's current batch of the kind, else the shared one he takes numbers from.
    std::optional<ReceiptBatch> CurrentBatch(int32_t user_id, int32_t kind);
    // Makes an open batch of the user the current one of its kind; false when it is not one.
    bool MakeCurrent(int32_t user_id, int32_t kind, int32_t batch_id);
    // The current receipt number, empty when the user has no batch of the kind.
    std::string CurrentNumber(int32_t user_id, int32_t kind);
    // Empty when the number is the current one and unused, else the reason it may not be used.
    std::string Check(int32_t user_id, int32_t kind, const std::string& number);
    // Uses the number (reason "收款", "重打" or "作废") and moves the batch on; answers the
    // refusal as Check does, nothing being written then. A deposit receipt for an entry
    // (`vbl01` above 0) is recorded under the entry's document number and refused when the
    // entry does not exist; otherwise `vbl02` names the document.
    std::string Use(int32_t user_id, int32_t kind, const std::string& number,
                    const std::string& reason, int32_t vbl01, const std::string& vbl02);
    // Hands a batch to a user (first becomes current when the user has none of the kind), or
    // with `user_id` 0 shares it.
    int32_t AddBatch(int32_t user_id, int32_t kind, const std::string& prefix, int32_t first,
                     int32_t last, int32_t width = 8, int32_t check_at_print = 0);

private:
    std::vector<ReceiptBatch> Select(const std::string& where, const NamedValues& values);

    HostContext& ctx_;
};

}  // namespace qm::host
