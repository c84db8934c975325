#pragma once
// The admission parameters, as the admission list's command 参数设置 opens them.

#include "platform/toolkit/messages.h"

namespace qm {

// Creates the parameters dialog, shows it modally and frees it; OK when the settings were
// stored, Cancel otherwise.
ui::ModalResult OpenAdmissionParameters();

}  // namespace qm
