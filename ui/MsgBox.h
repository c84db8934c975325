#pragma once
// Showing the module's message box: the answer is the result of the button pressed (ui::mr).
// Flags are the platform's message-box style numbers: an icon group (16 error, 32 question,
// 48 warning, 64 information, 128 none) plus a button set (0 OK, 1 OK Cancel, 2 Abort Retry
// Ignore, 3 Yes No Cancel, 4 Yes No, 5 Retry Cancel). Every box shown is logged at level 7
// (source "消息窗口", action "对话框") with its report text.

#include <string>

#include "platform/toolkit/messages.h"
#include "ui/TQmGraphic.h"

namespace qm {

ui::ModalResult MsgBox(const std::string& text, const std::string& caption, int flags);
// With the application's title as caption.
ui::ModalResult MsgBox(const std::string& text, int flags);
// With a read-only detail text under the message.
ui::ModalResult MsgBoxEx(const std::string& text, const std::string& detail,
                         const std::string& caption, int flags);
// With a picture instead of the style number's icon.
ui::ModalResult MsgBoxEx(const std::string& text, const std::string& detail,
                         const std::string& caption, int flags, const TQmGraphic& picture);

// The application's title: the host's, else the window application's.
std::string ApplicationTitle();

}  // namespace qm
