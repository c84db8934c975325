#pragma once
// What a person could act on in the open windows, read from the host's own description of them
// (the answer of "windows"): the soak test finds every window, control, grid row, tree node and
// message box button there instead of knowing them beforehand.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qm::testing {

// A named part of a window.
struct Target {
    std::string kind;                // the description's kind: "action", "editor", "grid_view" ...
    std::string name;                // its component name
    bool usable = true;              // shown and enabled, as far as the description tells
    int count = 0;                   // rows of a view, levels of a grid, pages, a tree's nodes,
                                     // cells of a multi-editor row
    int buttons = 0;                 // buttons of an editor or row
    std::vector<std::string> texts;  // what a tree's nodes show; captions of pages
};

struct WindowTargets {
    int64_t handle = 0;
    std::string class_name;
    bool modal = false;
    bool active = false;
    nlohmann::json box_buttons;  // a message box's buttons ("caption", "result"); else null
    std::vector<Target> targets;

    // The targets of these kinds.
    std::vector<const Target*> Of(std::initializer_list<std::string_view> kinds) const;
};

struct OpenWindows {
    std::vector<WindowTargets> windows;

    // The window that a message without "window" reaches: the innermost modal one, else the
    // active one; null when there is none.
    const WindowTargets* Default() const;
    size_t ModalCount() const;
    // Puts the window in place of the one with its handle.
    void Replace(WindowTargets window);
};

// Reads the answer of {"op":"windows"}.
OpenWindows ReadOpenWindows(const nlohmann::json& answer);
// Reads one window's description, as "windows" answers it.
WindowTargets ReadWindow(const nlohmann::json& description);

}  // namespace qm::testing
