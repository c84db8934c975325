#pragma once
// The screen as windows see it: size and work area from the platform's metrics, the input
// methods installed, the mouse cursor (the busy cursor while work runs), and the cursor images.

#include <map>
#include <string>
#include <vector>

#include "platform/toolkit/geometry.h"
#include "platform/toolkit/platform.h"

namespace qm::ui {

// Cursor numbers as the platform counts them.
using Cursor = int;
namespace cursors {
constexpr Cursor Default = 0;
constexpr Cursor Arrow = -2;
constexpr Cursor HourGlass = -11;
constexpr Cursor SQLWait = -17;
constexpr Cursor AppStart = -19;
constexpr Cursor HandPoint = -21;
}  // namespace cursors

class Screen {
public:
    explicit Screen(Platform& platform) : platform_(platform) {}

    int Width() const { return platform_.Metrics().width; }
    int Height() const { return platform_.Metrics().height; }
    Rect WorkArea() const { return platform_.Metrics().work_area; }
    ScreenMetrics Metrics() const { return platform_.Metrics(); }

    // Installed input methods, as the platform reports them.
    std::vector<std::string> Imes() const { return platform_.InputMethods(); }
    bool HasIme(const std::string& name) const;
    // The input method the keyboard was last switched to (empty: the default one).
    const std::string& CurrentIme() const { return current_ime_; }
    void ActivateIme(const std::string& name);

    // The cursor shown over every window: cursors::Default, or HourGlass while busy.
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(Cursor cursor) { cursor_ = cursor; }
    // The image shown for a cursor number; the module replaces the hour-glass by the host's
    // animated busy cursor. Empty text: the platform's own image.
    std::string CursorImage(Cursor cursor) const;
    void SetCursorImage(Cursor cursor, std::string image) {
        cursor_images_[cursor] = std::move(image);
    }

private:
    Platform& platform_;
    std::string current_ime_;
    Cursor cursor_ = cursors::Default;
    std::map<Cursor, std::string> cursor_images_;
};

// Shows the busy cursor for as long as it lives, then puts back the cursor it found.
class BusyCursor {
public:
    explicit BusyCursor(Screen& screen);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Screen& screen_;
    Cursor saved_;
};

}  // namespace qm::ui
