/*
 * Input-method lookup and switching, cursor image lookup, and the busy-cursor guard.
 */
#include "platform/toolkit/screen.h"

#include <algorithm>

namespace qm::ui {

bool Screen::HasIme(const std::string& name) const {
    auto imes = Imes();
    return std::find(imes.begin(), imes.end(), name) != imes.end();
}

void Screen::ActivateIme(const std::string& name) {
    // Asking for the method already current skips the platform call.
    if (name == current_ime_) return;
    current_ime_ = name;
    platform_.ActivateInputMethod(name);
}

std::string Screen::CursorImage(Cursor cursor) const {
    auto it = cursor_images_.find(cursor);
    return it == cursor_images_.end() ? std::string() : it->second;
}

BusyCursor::BusyCursor(Screen& screen) : screen_(screen), saved_(screen.GetCursor()) {
    // Saving the cursor first lets nested guards unwind in turn: the inner one restores HourGlass,
    // the outer one the original.
    screen_.SetCursor(cursors::HourGlass);
}

BusyCursor::~BusyCursor() { screen_.SetCursor(saved_); }

}  // namespace qm::ui
