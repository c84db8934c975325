#pragma once
// Points, rectangles and colours in the platform's conventions: pixel coordinates, rectangles
// with exclusive right and bottom edges, colours as BGR integers (red is 0x0000FF).

#include <algorithm>
#include <cstdint>

namespace qm::ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect FromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect Inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // The common part; an empty rectangle when they do not overlap.
    Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

using Color = int32_t;

namespace colors {
constexpr Color Black = 0x000000;
constexpr Color White = 0xFFFFFF;
constexpr Color Red = 0x0000FF;
constexpr Color Blue = 0xFF0000;
constexpr Color Navy = 0x800000;
constexpr Color Green = 0x008000;
constexpr Color Grey = 0x808080;
constexpr Color MoneyGreen = 0xC0DCC0;
// Not a colour: "use the default" and "nothing assigned".
constexpr Color Default = 0x20000000;
constexpr Color None = 0x1FFFFFFF;
// System colours resolve through the look (selection background and text).
constexpr Color Highlight = static_cast<Color>(0xFF00000D);
constexpr Color HighlightText = static_cast<Color>(0xFF00000E);
}  // namespace colors

}  // namespace qm::ui
