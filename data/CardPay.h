#pragma once
// Member-card payment through the host's card reader and its member-consumption interface.

#include <cstdint>
#include <string>

#include "api/devices.h"
#include "platform/text/currency.h"

namespace qm {

// Pays TransAmount from the member card on `device`, or, without one, on the host's card
// reader opened as "CustomerCard". The reader is told ".AppMode=" + AppMode first; a reader
// without the member-consumption interface fails with "请升级会员消费接口.". Any failure
// answers false (and is logged). TransAmount becomes 0, and on success the confirmed amount;
// on success TransId and TransList take the reply's values as for a bank-card payment.
bool CardPay(IQMIDCard* device, int32_t AppMode, int32_t VAA01, int32_t VAA07, int32_t ACF01,
             Currency& TransAmount, const std::string& Memo, const std::string& BillNo,
             int32_t& TransId, std::string& TransList, Currency MaxMoney);

}  // namespace qm
