/*
 * Implements the conversion, display and validation rules of the text-like editor kinds. The base
 * Validate is shared by every kind: it calls the virtual ValueOf, lets OnValidate accept, refuse
 * or replace the entry, and folds conversion errors into a refused ValidationResult. The mask,
 * spin, date and currency kinds override ValueOf, DisplayText and EditText to parse, clamp and
 * format their own types. ButtonEditProperties adds a button list that ClickButton dispatches and
 * DescribeTo reports.
 */
#include "platform/toolkit/edit_properties.h"

#include <algorithm>
#include <cmath>

#include "platform/memtable/display_format.h"
#include "platform/text/strings.h"
#include "platform/toolkit/toolkit_texts.h"

namespace qm::ui {

bool ValuesEqual(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    try {
        // Variant::Compare raises Error for values it cannot compare; those fall back to their
        // texts, so values of unrelated types are equal when they print the same.
        return Variant::Compare(a, b) == 0;
    } catch (const Error&) {
        return a.AsText() == b.AsText();
    }
}

// ---- EditProperties

std::string EditProperties::DisplayText(const Variant& value) const {
    return value.IsNull() ? std::string() : Obscured(value.AsText());
}

std::string EditProperties::Obscured(std::string_view text) const {
    if (password_char_ == 0) return std::string(text);
    size_t characters = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes
    return std::string(characters, password_char_);
}

Variant EditProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    std::string text = entry.AsText();
    // Empty text converts to null, so clearing an editor yields null rather than an empty string.
    if (text.empty()) return {};
    return Variant(std::move(text));
}

ValidationResult EditProperties::Validate(Component& sender, const Variant& entry) const {
    // display_value starts as the entry, so the handler sees what was typed and can replace it by
    // assigning another.
    ValidateArgs args{sender, entry, {}, false};
    Variant value;
    try {
        value = ValueOf(entry);
    } catch (const Error& e) {
        args.error = true;
        // A conversion failure does not stop validation here: OnValidate still runs with error set
        // and may change the message or the entry.
        args.error_text = e.Message();
    }
    OnValidate(args);
    if (args.error) {
        // A refusal without its own text gets the shared invalid-input text.
        return {false, {}, args.error_text.empty() ? Texts().invalid_input : args.error_text};
    }
    // Compared with Variant's operator== rather than ValuesEqual. The entry is converted again
    // only when the handler changed it, and a conversion error in that replacement refuses the
    // entry.
    if (!(args.display_value == entry)) {
        // The handler replaced the entry: that is what becomes the value.
        try {
            value = ValueOf(args.display_value);
        } catch (const Error& e) {
            return {false, {}, e.Message()};
        }
    }
    return {true, value, {}};
}

std::string EditProperties::AdjustTypedText(std::string_view text) const {
    std::string out(text);
    // MaxLength counts characters through CharCount, not bytes; with MaxLength 3, "abcd" becomes
    // "abc". The case change runs after the cut.
    if (max_length_ > 0 && CharCount(out) > static_cast<size_t>(max_length_)) {
        out = std::string(LeftChars(out, static_cast<size_t>(max_length_)));
    }
    if (char_case_ == CharCase::Upper)
        out = UpperCase(out);
    else if (char_case_ == CharCase::Lower)
        out = LowerCase(out);
    return out;
}

void EditProperties::Publish(PropertyTable& table) const {
    // The getters and setters must change this object, so the lambdas capture a non-const pointer;
    // they are usable only while these properties live.
    auto* self = const_cast<EditProperties*>(this);
    table.Add(
        "ReadOnly", [self] { return Variant(self->ReadOnly()); },
        [self](const Variant& v) { self->SetReadOnly(v.AsBoolean()); });
    table.Add(
        "PasswordChar",
        [self] {
            // Published as a one-character text, empty for none; the setter keeps only the first
            // byte of what it is given.
            return Variant(self->PasswordChar() ? std::string(1, self->PasswordChar()) : "");
        },
        [self](const Variant& v) {
            const std::string c = v.AsText();
            self->SetPasswordChar(c.empty() ? 0 : c[0]);
        });
    table.Add(
        "MaxLength", [self] { return Variant(self->MaxLength()); },
        [self](const Variant& v) { self->SetMaxLength(v.AsInteger()); });
    // IME properties are published only for kinds whose HasIme is true, so date and currency
    // editors leave them out.
    if (HasIme()) {
        table.Add(
            "ImeName", [self] { return Variant(self->ImeName()); },
            [self](const Variant& v) { self->SetImeName(v.AsText()); });
        table.Add(
            "ImeMode", [self] { return Variant(self->ImeMode()); },
            [self](const Variant& v) { self->SetImeMode(v.AsInteger()); });
    }
}

// ---- MaskEditProperties

void MaskEditProperties::SetEditMask(std::string mask, MaskKind kind) {
    std::shared_ptr<const RegexMask> re;
    // The regex is built before any member changes, so a mask that fails to compile raises and
    // leaves the previous mask in place. Standard masks and an empty mask get no regex, and
    // MaskMatches then lets every text pass.
    if (!mask.empty() && kind != MaskKind::Standard) re = std::make_shared<const RegexMask>(mask);
    mask_ = std::move(mask);
    mask_kind_ = kind;
    regex_ = std::move(re);
}

bool MaskEditProperties::MaskMatches(std::string_view text) const {
    if (text.empty() || !regex_) return true;
    return regex_->Matches(text);
}

Variant MaskEditProperties::ValueOf(const Variant& entry) const {
    Variant value = TextEditProperties::ValueOf(entry);
    // The base conversion has already turned empty text into null, which skips the mask check.
    if (!value.IsNull() && !MaskMatches(value.AsText())) throw ConvertError(Texts().invalid_input);
    return value;
}

// ---- ButtonEditProperties

ButtonEditProperties::ButtonEditProperties() { buttons_.push_back(EditButton{}); }

EditButton& ButtonEditProperties::AddButton(EditButton button) {
    buttons_.push_back(std::move(button));
    return buttons_.back();
}

void ButtonEditProperties::ClickButton(Component& sender, int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        throw Error("Button index out of bounds (" + std::to_string(index) + ")");
    }
    const EditButton& b = buttons_[static_cast<size_t>(index)];
    // A hidden or disabled button returns silently; otherwise the button's own handler runs before
    // the shared OnButtonClick.
    if (!b.visible || !b.enabled) return;
    b.on_click(sender);
    OnButtonClick(sender, index);
}

void ButtonEditProperties::DescribeTo(Description& d) const {
    static const char* kKinds[] = {"ellipsis", "glyph", "text", "down"};
    for (const EditButton& b : buttons_) {
        Description bd;
        bd.kind = "edit_button";
        // kKinds follows ButtonKind's order, so a button without a caption is described by its
        // kind word; Glyph gives "glyph".
        bd.caption = b.caption.empty() ? kKinds[static_cast<int>(b.kind)] : b.caption;
        bd.visible = b.visible;
        bd.enabled = b.enabled;
        d.children.push_back(std::move(bd));
    }
}

// ---- SpinEditProperties

Variant SpinEditProperties::Clamp(double v) const {
    // Without a range (MaxValue not above MinValue) nothing is clamped. Integer kinds round half
    // away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (max_ > min_) v = std::clamp(v, min_, max_);
    if (value_type_ == SpinValueType::Integer)
        return Variant(static_cast<int64_t>(std::llround(v)));
    return Variant(v);
}

Variant SpinEditProperties::Step(const Variant& value, int steps) const {
    double v = value.IsNull() ? 0.0 : value.AsFloat();
    // A null value steps from 0. With value 3, Increment 0.5 and steps 1 the sum is 3.5, which an
    // Integer kind rounds to 4; with range 0..3 it is first clamped to 3.
    return Clamp(v + steps * increment_);
}

std::string SpinEditProperties::DisplayText(const Variant& value) const {
    if (value.IsNull()) return {};
    if (value_type_ == SpinValueType::Integer && value.IsNumeric())
        return std::to_string(value.AsInt64());
    return value.AsText();
}

Variant SpinEditProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    // Numbers are clamped directly, without going through text.
    if (entry.IsNumeric()) return Clamp(entry.AsFloat());
    std::string text(Trim(entry.AsText()));
    if (text.empty()) return {};
    if (value_type_ == SpinValueType::Integer) {
        int64_t n = ParseInteger(text);
        if (max_ > min_) return Clamp(static_cast<double>(n));
        // Without a range, an integer is returned as parsed, skipping the round trip through
        // double that Clamp makes; with range 0..10, "12" becomes 10.
        return Variant(n);
    }
    return Clamp(ParseFloat(text));
}

// ---- DateEditProperties

std::string DateEditProperties::DisplayText(const Variant& value) const {
    if (value.IsNull()) return {};
    DateTime dt = value.AsDateTime();
    if (!display_format_.empty()) return FormatDateTime(display_format_, dt);
    // Without a DisplayFormat, a date kind shows only the date part.
    return kind_ == DateKind::Date ? dt.DateText() : dt.Text();
}

std::string DateEditProperties::EditText(const Variant& value) const {
    if (value.IsNull()) return {};
    DateTime dt = value.AsDateTime();
    // Ignores DisplayFormat, so editing always starts from the fixed text form, whatever pattern
    // the value is shown in.
    return kind_ == DateKind::Date ? dt.DateText() : dt.Text();
}

Variant DateEditProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    if (entry.Type() == VarType::DateTime) {
        DateTime dt = entry.Get<DateTime>();
        // A value that already is a DateTime is kept without parsing; a date kind drops its time.
        return Variant(kind_ == DateKind::Date ? dt.DateOnly() : dt);
    }
    std::string text(Trim(entry.AsText()));
    if (text.empty()) return {};
    DateTime dt = DateTime::Parse(text);
    return Variant(kind_ == DateKind::Date ? dt.DateOnly() : dt);
}

// ---- CurrencyEditProperties

std::string CurrencyEditProperties::DisplayText(const Variant& value) const {
    if (value.IsNull()) return {};
    return FormatNumber(display_format_, value.AsFloat());
}

std::string CurrencyEditProperties::EditText(const Variant& value) const {
    if (value.IsNull()) return {};
    return value.AsCurrency().Text();
}

Variant CurrencyEditProperties::ValueOf(const Variant& entry) const {
    if (entry.IsNull()) return {};
    Currency amount;
    if (entry.IsNumeric()) {
        // Numeric entries convert directly; only text is trimmed and parsed.
        amount = entry.AsCurrency();
    } else {
        std::string text(Trim(entry.AsText()));
        if (text.empty()) return {};
        amount = Currency::Parse(text);
    }
    // The bounds are compared as doubles, and a clamped amount is rebuilt with FromDouble; with
    // range 0..100 an entry of 150 becomes 100.
    if (max_ > min_) {
        if (amount.ToDouble() < min_) amount = Currency::FromDouble(min_);
        if (amount.ToDouble() > max_) amount = Currency::FromDouble(max_);
    }
    return Variant(amount);
}

}  // namespace qm::ui
