#pragma once
// Receipt batches and the use of their numbers, kept in the embedded database (FAA1 batches,
// FAB1 uses). Each user works through the current batch of a receipt kind: its next number is
// the current receipt number; a number is used once, for a collection or voided, and the batch
// moves on; an exhausted batch closes and the user's next open batch of that kind becomes
// current.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/services/host_context.h"
#include "platform/db/connection.h"

namespace qm::host {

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

    // The number `n` as written on receipts: prefix and zero-padded digits.
    std::string NumberText(int32_t n) const;
};

class ReceiptStore {
public:
    explicit ReceiptStore(HostContext& context) : ctx_(context) {}

    // The user's batches of a kind that still have numbers, oldest first.
    std::vector<ReceiptBatch> OpenBatches(int32_t user_id, int32_t kind);
    std::optional<ReceiptBatch> CurrentBatch(int32_t user_id, int32_t kind);
    // Makes an open batch of the user the current one of its kind; false when it is not one.
    bool MakeCurrent(int32_t user_id, int32_t kind, int32_t batch_id);
    // The current receipt number, empty when the user has no batch of the kind.
    std::string CurrentNumber(int32_t user_id, int32_t kind);
    // Empty when the number is the current one and unused, else the reason it may not be used.
    std::string Check(int32_t user_id, int32_t kind, const std::string& number);
    // Uses the number (reason "收款" or "作废") and moves the batch on; answers the refusal
    // as Check does, nothing being written then.
    std::string Use(int32_t user_id, int32_t kind, const std::string& number,
                    const std::string& reason, int32_t vbl01, const std::string& vbl02);
    // Hands a batch to a user (first becomes current when the user has none of the kind).
    int32_t AddBatch(int32_t user_id, int32_t kind, const std::string& prefix, int32_t first,
                     int32_t last, int32_t width = 8, int32_t check_at_print = 0);

private:
    std::vector<ReceiptBatch> Select(const std::string& where, const NamedValues& values);

    HostContext& ctx_;
};

}  // namespace qm::host
