#pragma once
// Bank-card payments and refunds on the host's POS terminal ("IQMPOSClient", terminal type
// "UnionPayPOS"), and the reply every card payment gives. Requests and replies are "name=value"
// lines; the memo travels as the hexadecimal text of its Chinese code-page bytes, amounts with
// two decimals.

#include <cstdint>
#include <string>

#include "api/devices.h"
#include "platform/text/currency.h"

namespace qm {

class TCommonPOS {
public:
    // Asks the host for the terminal, selects "UnionPayPOS" and opens it; Ready tells whether
    // the terminal is present and open. Nothing here raises.
    TCommonPOS();
    TCommonPOS(const TCommonPOS&) = delete;
    TCommonPOS& operator=(const TCommonPOS&) = delete;

    // Windows offer bank-card payment only when the terminal is ready.
    bool Ready() const { return ready_; }

    // A transaction of `kind` (1 pay, 2 refund); `text` carries the request in and the reply
    // out. Raises "设备不可以，打开或初始化失败。" when the terminal is not ready; a failing
    // terminal answers false.
    bool Transact(int32_t kind, std::string& text);
    // A payment. TransAmount becomes 0, and on success the confirmed amount; on success TransId
    // and TransList take the reply's transaction id and its decoded "TransHISNo", otherwise
    // they keep their values.
    bool Pay(int32_t VAA01, int32_t VAA07, int32_t ACF01, Currency& TransAmount,
             const std::string& Memo, const std::string& BillNo, int32_t& TransId,
             std::string& TransList, Currency MaxMoney, Currency YJK);
    // A refund of the payment FAF01; the reply is read as for Pay.
    bool Refund(int32_t VAA01, int32_t VAA07, int32_t ACF01, int32_t FAF01, Currency& TransAmount,
                const std::string& Memo, int32_t& TransId, std::string& TransList);

private:
    ComPtr<IQMPOSClient> device_;
    bool ready_ = false;
};

// The reply of a successful card payment: TransAmount := "TransAmountOk" rounded to four
// decimals (0 when absent or not a number), TransId := "TransId" (0 when absent or not a
// number), TransList := "TransHISNo" decoded from hexadecimal.
void ReadPaymentReply(const std::string& reply, Currency& TransAmount, int32_t& TransId,
                      std::string& TransList);

// The shared instance, created on first use (the deposit bill window asks for it first).
TCommonPOS& CommonPOS();
bool CommonPOSExists();
// Frees it (at lifecycle stage 1).
void FreeCommonPOS();

}  // namespace qm
