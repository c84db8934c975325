#pragma once
// The front-page window: its registration by class name, and the opener the patient and
// admission lists use. The opener creates the window, shows it modally and frees it.

#include <cstdint>

#include "platform/toolkit/messages.h"

namespace qm {

void RegisterFrontPageWindows();

// The front page of a stay (its VAE01), opened as command 307 opens it.
ui::ModalResult OpenFrontPage(int32_t stay_id);

}  // namespace qm
