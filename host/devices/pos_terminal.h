#pragma once
// The host object "IQMPOSClient": a simulated "UnionPayPOS" bank-card terminal that approves,
// declines or fails as the service settings say. Approved payments and refunds are journaled
// in Core_PosTransactions; a refund must name an approved payment not refunded already and ask
// at most its amount. Replies are "name=value" lines: "TransAmountOk" (two decimals),
// "TransId", and "TransHISNo", the bank's reference as hexadecimal text of its GBK bytes; a
// declined transaction answers "ErrorMsg" instead, with result 0.

#include <memory>

#include "api/devices.h"
#include "host/services/host_context.h"
#include "host/services/service_settings.h"

namespace qm::host {

ComPtr<IQMPOSClient> MakePosTerminal(std::shared_ptr<HostContext> context,
                                     std::shared_ptr<const ServiceSettings> settings);

}  // namespace qm::host
