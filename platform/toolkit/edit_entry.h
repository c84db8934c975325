#pragma once
// The entry a person makes in an editor, apart from the value it becomes once accepted: typed
// text for text-like kinds, a chosen value for choice kinds (check box, combo). A stand-alone
// editor and the in-place editor of a vertical grid's cell both keep one, so typing, Enter in a
// memo, the check box's space bar and validation behave alike in both.

#include <optional>
#include <string>
#include <string_view>

#include "platform/toolkit/edit_properties.h"
#include "platform/toolkit/keys.h"

namespace qm::ui {

class EditEntry {
public:
    bool Modified() const { return modified_; }
    const Variant& Value() const { return entry_; }

    // What the editor shows: the entry while one is made, else the value's display text.
    std::string ShownText(const EditProperties& p, const Variant& value) const;
    // The text typing starts from: the entry's text, else the value's edit text.
    std::string TypingText(const EditProperties& p, const Variant& value) const;

    // Typed text (MaxLength and CharCase applied); OnChange runs with `sender`.
    void SetText(const EditProperties& p, std::string_view text, Component& sender);
    // A chosen value; OnChange runs. Answers whether the kind posts it at once (a check box
    // with ImmediatePost).
    bool Choose(const EditProperties& p, const Variant& entry, Component& sender);
    void Reset();

    // Whether Enter belongs to the text (a memo that takes line breaks) rather than moving on.
    static bool EnterBreaksLine(const EditProperties& p);
    // The entry a typed character makes from the value: text changed by the character
    // (Backspace deletes the last one, Enter in a memo breaks the line), or a check box's next
    // state on the space bar. Empty when the character edits nothing.
    std::optional<Variant> AfterChar(const EditProperties& p, const Variant& value, char ch) const;

    // Converts and validates the entry with the kind's rules and OnValidate.
    ValidationResult Validate(const EditProperties& p, Component& sender) const {
        return p.Validate(sender, entry_);
    }

private:
    Variant entry_;
    bool modified_ = false;
};

}  // namespace qm::ui
