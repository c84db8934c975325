/*
 * Drives the host's POS terminal for bank-card payments and refunds, and reads their replies. The
 * constructor finds and opens the terminal once and records whether it is ready. Pay and Refund
 * format request lines and hand them to Transact; on success they decode the reply with
 * ReadPaymentReply, which CardPay also uses. CommonPOS creates one shared instance on first use,
 * and FreeCommonPOS drops it.
 */
#include "data/TCommonPOS.h"

#include <climits>
#include <memory>

#include "frame/TQmApplication.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/hex.h"
#include "platform/text/name_value_lines.h"
#include "platform/text/strings.h"

namespace qm {
void ReadPaymentReply(const std::string& reply, Currency& TransAmount, int32_t& TransId,
                      std::string& TransList) {
    // A missing or non-numeric amount becomes 0.
    std::optional<Currency> amount = Currency::TryParse(Trim(LineValue(reply, "TransAmountOk")));
    TransAmount = amount ? *amount : Currency();
    int64_t id = 0;
    // The id is parsed as 64-bit and kept only within int32 range: "3000000000" is too large and
    // gives 0.
    TransId =
        TryParseInteger(Trim(LineValue(reply, "TransId")), id) && id >= INT32_MIN && id <= INT32_MAX
            ? static_cast<int32_t>(id)
            : 0;
    // The payment has gone through by now: a list that is not GBK text is kept as the terminal
    // sent it rather than failing a payment the card holder has already made.
    const std::string list = LineValue(reply, "TransHISNo");
    try {
        TransList = HexToText(list);
    } catch (const ConvertError&) {
        TransList = list;
    }
}

TCommonPOS::TCommonPOS() {
    try {
        // A failure while finding, selecting or opening the terminal leaves ready_ false instead
        // of raising.
        device_ = QmApplication().QueryObject("IQMPOSClient", 0).As<IQMPOSClient>();
        if (!device_) return;
        device_->SelectDevice("UnionPayPOS");
        bool present = false;
        int32_t opened = 0;
        // Ready needs the terminal to report present and Open to answer 1; the chain stops at the
        // first failure.
        ready_ = Succeeded(device_->GetPresent(present)) && present &&
                 Succeeded(device_->Open(opened)) && opened == 1;
    } catch (const std::exception&) {
        ready_ = false;
    }
}

bool TCommonPOS::Transact(int32_t kind, std::string& text) {
    if (!ready_) throw Error("设备不可以，打开或初始化失败。");
    // The request is copied so that text keeps it when the terminal call fails. text takes the
    // reply whenever the call succeeds, even when result is not 1.
    std::string reply = text;
    int32_t result = 0;
    if (Failed(device_->Transact(kind, reply, result))) return false;
    text = reply;
    return result == 1;
}

bool TCommonPOS::Pay(int32_t VAA01, int32_t VAA07, int32_t ACF01, Currency& TransAmount,
                     const std::string& Memo, const std::string& BillNo, int32_t& TransId,
                     std::string& TransList, Currency MaxMoney, Currency YJK) {
    std::string text = Format(
        "VAA01=%d\r\nVAA07=%d\r\nACF01=%d\r\nTransAmount=%f\r\nMemo=%s\r\nBillNo=%s\r\n"
        "TransId=%d\r\nMaxMoney=%f\r\nYJK=%f\r\nTransList=%s",
        {Variant(VAA01), Variant(VAA07), Variant(ACF01), Variant(TransAmount),
         Variant(TextToHex(Memo)), Variant(BillNo), Variant(TransId), Variant(MaxMoney),
         Variant(YJK), Variant(TransList)});
    bool ok = Transact(1, text);
    // Reset on every outcome, so a declined payment leaves 0 rather than the requested amount.
    TransAmount = Currency();
    if (ok) ReadPaymentReply(text, TransAmount, TransId, TransList);
    return ok;
}

bool TCommonPOS::Refund(int32_t VAA01, int32_t VAA07, int32_t ACF01, int32_t FAF01,
                        Currency& TransAmount, const std::string& Memo, int32_t& TransId,
                        std::string& TransList) {
    std::string text = Format(
        "VAA01=%d\r\nVAA07=%d\r\nACF01=%d\r\nFAF01=%d\r\nTransAmount=%f\r\nMemo=%s\r\n"
        "TransId=%d\r\nTransList=%s",
        {Variant(VAA01), Variant(VAA07), Variant(ACF01), Variant(FAF01), Variant(TransAmount),
         Variant(TextToHex(Memo)), Variant(TransId), Variant(TransList)});
    bool ok = Transact(2, text);
    TransAmount = Currency();
    // Refund fills the outputs only on success, the same way Pay does.
    if (ok) ReadPaymentReply(text, TransAmount, TransId, TransList);
    return ok;
}

TCommonPOS& CommonPOS() {
    // Created on the first call; later calls share it until FreeCommonPOS.
    if (!SharedInstance<TCommonPOS>())
        SharedInstance<TCommonPOS>() = std::make_unique<TCommonPOS>();
    return *SharedInstance<TCommonPOS>();
}

// Answers without creating the instance.
bool CommonPOSExists() { return static_cast<bool>(SharedInstance<TCommonPOS>()); }

// A later CommonPOS builds a new instance and opens the terminal again.
void FreeCommonPOS() { SharedInstance<TCommonPOS>().reset(); }

}  // namespace qm
