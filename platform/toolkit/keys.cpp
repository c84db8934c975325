/*
 * Converts between key codes, modifier states, packed short-cut words and their text forms.
 * TextToShortCut peels "Shift+", "Ctrl+" or "Alt+" prefixes and names the rest through
 * KeyFromName, and ShortCutToText reverses this. kNamedKeys serves both directions; writing takes
 * the first entry for a key, so each key's preferred spelling comes before its alternatives.
 */
#include "platform/toolkit/keys.h"

#include <array>
#include <utility>

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::ui {
namespace {

struct KeyName {
    Key key;
    const char* name;
};

constexpr std::array<KeyName, 20> kNamedKeys{{
    {keys::Back, "BkSp"},
    {keys::Tab, "Tab"},
    {keys::Return, "Enter"},
    {keys::Escape, "Esc"},
    {keys::Space, "Space"},
    {keys::Prior, "PgUp"},
    {keys::Next, "PgDn"},
    {keys::End, "End"},
    {keys::Home, "Home"},
    {keys::Left, "Left"},
    {keys::Up, "Up"},
    {keys::Right, "Right"},
    {keys::Down, "Down"},
    {keys::Insert, "Ins"},
    {keys::Delete, "Del"},
    // Alternative spellings accepted when reading.
    {keys::Return, "Return"},
    {keys::Escape, "Escape"},
    {keys::Delete, "Delete"},
    {keys::Back, "Backspace"},
    {keys::Insert, "Insert"},
}};

std::string InvalidShortCut(std::string_view text) {
    std::string message = "Invalid short-cut '";
    message.append(text);
    message += '\'';
    return message;
}

// A single letter maps to its upper-case code, so "n" and "N" both give 78. "F1" to "F12" in any
// case give F1 plus the number less one, so "f5" gives 116, while "F13" or "Fx" fall through to
// the table. A lone "F" is the letter.
Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Key>(c);
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        bool digits = true;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (digits && n >= 1 && n <= 12) return static_cast<Key>(keys::F1 + n - 1);
    }
    // Table names match in any case.
    for (const KeyName& k : kNamedKeys) {
        if (SameText(k.name, name)) return k.key;
    }
    return keys::None;
}

}  // namespace

ShortCut MakeShortCut(Key key, ShiftState state) {
    // The key keeps its low 13 bits under the modifier bits: Ctrl+N is 78 | 0x4000, that is
    // 0x404E.
    ShortCut s = key & 0x1FFF;
    if (state & shift::Shift) s |= kShortCutShift;
    if (state & shift::Ctrl) s |= kShortCutCtrl;
    if (state & shift::Alt) s |= kShortCutAlt;
    return s;
}

Key ShortCutKey(ShortCut shortcut) { return static_cast<Key>(shortcut & 0x1FFF); }

ShiftState ShortCutShift(ShortCut shortcut) {
    ShiftState state = shift::None;
    if (shortcut & kShortCutShift) state |= shift::Shift;
    if (shortcut & kShortCutCtrl) state |= shift::Ctrl;
    if (shortcut & kShortCutAlt) state |= shift::Alt;
    return state;
}

ShortCut TextToShortCut(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return 0;
    ShiftState state = shift::None;
    // The key itself may be "+" only in theory; our short-cuts never use it.
    while (true) {
        size_t plus = text.find('+');
        // A '+' that ends the text stops the split, so "Ctrl+" is taken whole as a key name and
        // rejected.
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        std::string_view mod = text.substr(0, plus);
        if (SameText(mod, "Shift"))
            state |= shift::Shift;
        else if (SameText(mod, "Ctrl"))
            state |= shift::Ctrl;
        else if (SameText(mod, "Alt"))
            state |= shift::Alt;
        else
            throw Error(InvalidShortCut(text));
        text = text.substr(plus + 1);
    }
    Key key = KeyFromName(text);
    // The message quotes only what is left after the modifiers, e.g. 'Foo' for "Ctrl+Foo".
    if (key == keys::None) throw Error(InvalidShortCut(text));
    return MakeShortCut(key, state);
}

std::string ShortCutToText(ShortCut shortcut) {
    if (shortcut == 0) return {};
    std::string text;
    if (shortcut & kShortCutShift) text += "Shift+";
    if (shortcut & kShortCutCtrl) text += "Ctrl+";
    if (shortcut & kShortCutAlt) text += "Alt+";
    Key key = ShortCutKey(shortcut);
    // Letters and digits are their own code; F-keys count from F1, so 116 writes "F5".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        text += static_cast<char>(key);
    } else if (key >= keys::F1 && key <= keys::F12) {
        text += 'F';
        text += std::to_string(key - keys::F1 + 1);
    } else {
        for (const KeyName& k : kNamedKeys) {
            if (k.key == key) {
                text += k.name;
                return text;
            }
        }
        // A key with no name is written as '#' and its code, e.g. "#186"; TextToShortCut does not
        // read that form back.
        text += '#';
        text += std::to_string(key);
    }
    return text;
}

char KeyChar(Key key, ShiftState state) {
    // Ctrl or Alt types nothing; Shift gives upper-case letters, and shifted digits fall through
    // to the switch and give 0.
    if (state & (shift::Ctrl | shift::Alt)) return 0;
    if (key >= 'A' && key <= 'Z') {
        return static_cast<char>((state & shift::Shift) ? key : key - 'A' + 'a');
    }
    if (key >= '0' && key <= '9' && !(state & shift::Shift)) return static_cast<char>(key);
    switch (key) {
        case keys::Space:
            return ' ';
        case keys::Return:
            return '\r';
        case keys::Escape:
            return '\x1b';
        case keys::Back:
            return '\b';
        default:
            return 0;
    }
}

}  // namespace qm::ui
