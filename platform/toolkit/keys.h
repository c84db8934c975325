#pragma once
// Keys, shift states and short-cuts as the platform numbers them: virtual key codes, and a
// short-cut word of key code plus modifier bits (Shift 0x2000, Ctrl 0x4000, Alt 0x8000).

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::ui {

using Key = uint16_t;

namespace keys {
constexpr Key None = 0;
constexpr Key Back = 8;
constexpr Key Tab = 9;
constexpr Key Return = 13;
constexpr Key Shift = 16;
constexpr Key Control = 17;
constexpr Key Menu = 18;
constexpr Key Escape = 27;
constexpr Key Space = 32;
constexpr Key Prior = 33;
constexpr Key Next = 34;
constexpr Key End = 35;
constexpr Key Home = 36;
constexpr Key Left = 37;
constexpr Key Up = 38;
constexpr Key Right = 39;
constexpr Key Down = 40;
constexpr Key Insert = 45;
constexpr Key Delete = 46;
constexpr Key F1 = 112;
constexpr Key F2 = 113;
constexpr Key F3 = 114;
constexpr Key F4 = 115;
constexpr Key F5 = 116;
constexpr Key F6 = 117;
constexpr Key F7 = 118;
constexpr Key F8 = 119;
constexpr Key F9 = 120;
constexpr Key F10 = 121;
constexpr Key F11 = 122;
constexpr Key F12 = 123;
}  // namespace keys

// Modifier keys held with a key or a mouse click.
using ShiftState = uint8_t;
namespace shift {
constexpr ShiftState None = 0;
constexpr ShiftState Shift = 1;
constexpr ShiftState Alt = 2;
constexpr ShiftState Ctrl = 4;
}  // namespace shift

using ShortCut = uint16_t;
constexpr ShortCut kShortCutShift = 0x2000;
constexpr ShortCut kShortCutCtrl = 0x4000;
constexpr ShortCut kShortCutAlt = 0x8000;

ShortCut MakeShortCut(Key key, ShiftState state);
Key ShortCutKey(ShortCut shortcut);
ShiftState ShortCutShift(ShortCut shortcut);

// "F5", "Ctrl+N", "Shift+Ctrl+A", "Esc", "Enter", "Del"; modifiers in any order and case.
// An empty text is no short-cut (0); an unknown key name raises Error.
ShortCut TextToShortCut(std::string_view text);
// The platform's text form: modifiers in the order Shift+Ctrl+Alt, then the key ("Ctrl+Y").
std::string ShortCutToText(ShortCut shortcut);

// The character a key types with this shift state (letters, digits, blank, Enter as '\r',
// Esc as '\x1b', Backspace as '\b'); 0 for keys that type nothing.
char KeyChar(Key key, ShiftState state);

}  // namespace qm::ui
