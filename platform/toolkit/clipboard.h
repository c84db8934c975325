#pragma once
// The clipboard's text, through the platform (tests see it in memory; the interactive host
// passes it to the person's machine).

#include <string>

#include "platform/toolkit/application.h"

namespace qm::ui {

inline std::string ClipboardText() { return Application::Current().GetPlatform().ClipboardText(); }
inline void SetClipboardText(std::string text) {
    Application::Current().GetPlatform().SetClipboardText(std::move(text));
}

}  // namespace qm::ui
