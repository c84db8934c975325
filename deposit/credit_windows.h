#pragma once
// The credit windows of a stay: the alarm-value adjustment and the guarantees. Registered by
// class name; each opener creates its window, shows it modally and frees it.

#include <cstdint>

#include "platform/toolkit/messages.h"

namespace qm {

void RegisterCreditWindows();

// 调整报警值 for the patient's stay.
ui::ModalResult OpenAlarmValue(int32_t patient_id, int32_t stay_id);
// 担保信息管理: the guarantees of the patient's stay.
ui::ModalResult OpenGuarantees(int32_t patient_id, int32_t stay_id);

}  // namespace qm
