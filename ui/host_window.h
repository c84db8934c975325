#pragma once
// The host's windows as module windows reach them: by the handles of the host's system record,
// among the windows of the running application, and the host's window mode.

#include <cstdint>

#include "api/interface.h"
#include "platform/toolkit/control.h"

namespace qm {

// Window modes of the host's configuration record.
inline constexpr int32_t kWindowModeEmbedded = 1;
inline constexpr int32_t kWindowModeFree = 2;

// The window or control with that handle, or nullptr (0, or a window not made in this process).
ui::WinControl* FindWindowByHandle(Handle handle);
// The host's window mode; free-standing when there is no host to embed into.
int32_t HostWindowMode();

}  // namespace qm
