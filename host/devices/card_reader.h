#pragma once
// The host object "IQMIDCard": a simulated card reader over the cards of the card file.
// Devices: "Default" reads identity cards and decodes typed identity numbers; "VBU_Card" and
// "CustomerCard" read the member card in the reader. When the settings allow it, the reader
// also offers member consumption (IQMCustomerCard): kind 1 takes "TransAmount" from the
// card's balance (at most "MaxMoney" when that is above 0; the card must belong to "VAA01"
// when both are known) and answers "TransAmountOk", "TransId" and "TransHISNo" (hexadecimal
// GBK text), or "ErrorMsg" with result 0.

#include <memory>

#include "api/devices.h"
#include "host/devices/card_file.h"
#include "host/services/host_context.h"
#include "host/services/service_settings.h"

namespace qm::host {

ComPtr<IQMIDCard> MakeCardReader(std::shared_ptr<HostContext> context,
                                 std::shared_ptr<const ServiceSettings> settings,
                                 std::shared_ptr<CardFile> cards);

}  // namespace qm::host
