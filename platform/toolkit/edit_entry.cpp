/*
 * Keeps a pending entry apart from the committed value, and derives texts and next entries from
 * the two. Each method takes the editor's EditProperties as a parameter, so one EditEntry works
 * with whatever kind the caller passes. SetText and Choose set modified_, after which ShownText,
 * TypingText and AfterChar read entry_ instead of the value, until Reset clears it.
 */
#include "platform/toolkit/edit_entry.h"

#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"

namespace qm::ui {

std::string EditEntry::ShownText(const EditProperties& p, const Variant& value) const {
    if (!modified_) return p.DisplayText(value);
    // While modified, a text kind shows its raw entry text, and a choice kind shows the chosen
    // value through DisplayText.
    return p.TakesText() ? entry_.AsText() : p.DisplayText(entry_);
}

std::string EditEntry::TypingText(const EditProperties& p, const Variant& value) const {
    return modified_ ? entry_.AsText() : p.EditText(value);
}

void EditEntry::SetText(const EditProperties& p, std::string_view text, Component& sender) {
    entry_ = Variant(p.AdjustTypedText(text));
    modified_ = true;
    p.OnChange(sender);
}

bool EditEntry::Choose(const EditProperties& p, const Variant& entry, Component& sender) {
    entry_ = entry;
    modified_ = true;
    p.OnChange(sender);
    auto* check = dynamic_cast<const CheckBoxProperties*>(&p);
    // Only a check box whose ImmediatePost is set answers true; every other kind leaves the entry
    // pending.
    return check && check->ImmediatePost();
}

void EditEntry::Reset() {
    entry_ = Variant();
    modified_ = false;
}

bool EditEntry::EnterBreaksLine(const EditProperties& p) {
    auto* memo = dynamic_cast<const MemoProperties*>(&p);
    return memo && memo->WantReturns();
}

std::optional<Variant> EditEntry::AfterChar(const EditProperties& p, const Variant& value,
                                            char ch) const {
    if (auto* check = dynamic_cast<const CheckBoxProperties*>(&p)) {
        if (ch != ' ') return std::nullopt;
        // Only the space bar moves a check box, and it steps from the pending entry when there is
        // one.
        return check->ValueOfState(check->NextState(check->StateOf(modified_ ? entry_ : value)));
    }
    if (!p.TakesText()) return std::nullopt;
    std::string text = TypingText(p, value);
    if (ch == '\b') {
        if (!text.empty()) {
            size_t last = 0;
            // Stepping pos by NextCharEnd leaves last at the position where the final character
            // starts, so a multi-byte UTF-8 character is erased whole rather than one byte at a
            // time.
            for (size_t pos = 0; pos < text.size(); pos = NextCharEnd(text, pos)) last = pos;
            text.erase(last);
        }
    } else if (ch == '\r' && dynamic_cast<const MemoProperties*>(&p)) {
        text += "\r\n";
    } else if (static_cast<unsigned char>(ch) >= 0x20) {
        text += ch;
    } else {
        return std::nullopt;
    }
    return Variant(std::move(text));
}

}  // namespace qm::ui
