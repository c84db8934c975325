#pragma once
// A font as windows set it: name, point size, style and colour.

#include <string>

#include "platform/toolkit/geometry.h"

namespace qm::ui {

struct Font {
    std::string name = "宋体";
    int size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color = colors::Black;
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace qm::ui
