#pragma once
// What an editor is, apart from where it sits: how a value is shown, how typed text becomes a
// value, which entries are refused, and the change and validate events. The same properties
// serve a stand-alone editor, a grid column and a vertical-grid row (their in-place editor).
// This header holds the text-like kinds; choice_properties.h the check box, radio group and
// the two combo boxes.
//
// Validation of an entry: the entry is converted to a value (a text that does not convert is
// an error with the kind's message); OnValidate then sees the entry and may refuse it with an
// error text, or replace the entry; an accepted entry becomes the edit value.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/regex_mask.h"

namespace qm::ui {

// Equality of values as editors compare them: null only equals null; numbers, texts and
// dates compare across types as a locate does ("1" equals 1); values that do not compare are
// compared by their texts.
bool ValuesEqual(const Variant& a, const Variant& b);

struct ValidateArgs {
    Component& sender;      // the editor, grid or vertical grid where the entry was made
    Variant display_value;  // the entry: the typed text, or the chosen value of a choice editor
    std::string error_text;
    bool error = false;
};

struct ValidationResult {
    bool ok = true;
    Variant value;
    std::string error_text;
};

enum class CharCase : uint8_t { Normal, Upper, Lower };

class EditProperties : public Persistent {
public:
    ~EditProperties() override = default;

    // The kind's name in class names: "TextEdit" gives "TcxTextEdit", bound "TcxDBTextEdit",
    // and the properties class "TcxTextEditProperties".
    virtual std::string KindName() const = 0;
    // The word for descriptions: "text", "button", "mask", "spin", "date", "memo", "currency",
    // "check", "radio", "image_combo", "lookup_combo".
    virtual std::string EditorKind() const = 0;
    // Class of the inner editing control of a stand-alone editor; empty when it has none.
    virtual std::string InnerClassName() const { return "TcxCustomInnerTextEdit"; }
    std::string PropertiesClassName() const { return "Tcx" + KindName() + "Properties"; }
    // Text editors take typed text; choice editors take a chosen value.
    virtual bool TakesText() const { return true; }
    // Whether the kind switches input methods (text-like editors).
    virtual bool HasIme() const { return TakesText(); }

    // The text shown for a value when not editing ("" for null).
    virtual std::string DisplayText(const Variant& value) const;
    // The text put into the editor when editing starts (a secret's own text: the editor
    // obscures it when shown).
    virtual std::string EditText(const Variant& value) const {
        return password_char_ != 0 ? (value.IsNull() ? std::string() : value.AsText())
                                   : DisplayText(value);
    }
    // The value of an entry; raises ConvertError with the kind's message when it does not
    // convert. Empty text is null.
    virtual Variant ValueOf(const Variant& entry) const;
    // Converts and validates an entry (see the file comment); OnValidate errors come back as
    // a refused result, never as an exception.
    ValidationResult Validate(Component& sender, const Variant& entry) const;
    // What a drop-down offers, as texts (empty for kinds without a list).
    virtual std::vector<std::string> ListTexts() const { return {}; }
    // Adds the kind's facts to a description (items, buttons).
    virtual void DescribeTo(Description& d) const {}

    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }
    const std::string& ImeName() const { return ime_name_; }
    void SetImeName(std::string name) { ime_name_ = std::move(name); }
    // The platform's input-method mode number; -1 while not set.
    int ImeMode() const { return ime_mode_; }
    void SetImeMode(int mode) { ime_mode_ = mode; }
    // Maximum characters a text entry keeps (0: no limit); longer text is cut when typed.
    int MaxLength() const { return max_length_; }
    void SetMaxLength(int length) { max_length_ = length; }
    CharCase GetCharCase() const { return char_case_; }
    void SetCharCase(CharCase value) { char_case_ = value; }
    // A secret's editor shows each character as this one (0: the text itself).
    char PasswordChar() const { return password_char_; }
    void SetPasswordChar(char c) { password_char_ = c; }
    // `text` as the editor shows it: with a password character, one per character typed.
    std::string Obscured(std::string_view text) const;
    // Applies MaxLength and CharCase to typed text.
    std::string AdjustTypedText(std::string_view text) const;

    Event<ValidateArgs&> OnValidate;
    // Every change of the entry while the user edits.
    Event<Component&> OnChange;
    // After an entry has been accepted and became the value.
    Event<Component&> OnEditValueChanged;

protected:
    void Publish(PropertyTable& table) const override;

private:
    bool read_only_ = false;
    std::string ime_name_;
    int ime_mode_ = -1;
    int max_length_ = 0;
    CharCase char_case_ = CharCase::Normal;
    char password_char_ = 0;
};

class TextEditProperties : public EditProperties {
public:
    std::string KindName() const override { return "TextEdit"; }
    std::string EditorKind() const override { return "text"; }
};

enum class MaskKind : uint8_t { Standard, RegExpr, RegExprEx };

// A text that must match a regular expression as a whole (an empty text always passes).
class MaskEditProperties : public TextEditProperties {
public:
    std::string KindName() const override { return "MaskEdit"; }
    std::string EditorKind() const override { return "mask"; }

    MaskKind GetMaskKind() const { return mask_kind_; }
    // Raises Error when the mask is not a valid regular expression.
    void SetEditMask(std::string mask, MaskKind kind = MaskKind::RegExprEx);
    const std::string& EditMask() const { return mask_; }
    bool MaskMatches(std::string_view text) const;

    Variant ValueOf(const Variant& entry) const override;

private:
    MaskKind mask_kind_ = MaskKind::RegExprEx;
    std::string mask_;
    std::shared_ptr<const RegexMask> regex_;
};

enum class ButtonKind : uint8_t { Ellipsis, Glyph, Text, Down };

struct EditButton {
    ButtonKind kind = ButtonKind::Ellipsis;
    std::string caption{};  // Text buttons ("×")
    bool visible = true;
    bool enabled = true;
    bool is_default = false;
    std::string hint{};
    int64_t tag = 0;
    Event<Component&> on_click{};
};

// A text editor with buttons (a lookup button "…", a clear button "×" ...).
class ButtonEditProperties : public MaskEditProperties {
public:
    ButtonEditProperties();
    std::string KindName() const override { return "ButtonEdit"; }
    std::string EditorKind() const override { return "button"; }

    std::vector<EditButton>& Buttons() { return buttons_; }
    const std::vector<EditButton>& Buttons() const { return buttons_; }
    EditButton& AddButton(EditButton button);
    // Runs a button's click: its own handler, then OnButtonClick. Raises Error for an index
    // out of range; a hidden or disabled button does nothing.
    void ClickButton(Component& sender, int index) const;
    Event<Component&, int> OnButtonClick;

    void DescribeTo(Description& d) const override;

private:
    std::vector<EditButton> buttons_;
};

enum class SpinValueType : uint8_t { Integer, Float };

class SpinEditProperties : public TextEditProperties {
public:
    std::string KindName() const override { return "SpinEdit"; }
    std::string EditorKind() const override { return "spin"; }

    SpinValueType ValueType() const { return value_type_; }
    void SetValueType(SpinValueType type) { value_type_ = type; }
    // The range applies when MaxValue > MinValue: accepted values are brought into it.
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    void SetRange(double min, double max) {
        min_ = min;
        max_ = max;
    }
    double Increment() const { return increment_; }
    void SetIncrement(double value) { increment_ = value; }
    // The value one step up or down from `value`, kept in the range.
    Variant Step(const Variant& value, int steps) const;

    std::string DisplayText(const Variant& value) const override;
    Variant ValueOf(const Variant& entry) const override;

private:
    Variant Clamp(double v) const;
    SpinValueType value_type_ = SpinValueType::Integer;
    double min_ = 0;
    double max_ = 0;
    double increment_ = 1;
};

enum class DateKind : uint8_t { Date, DateTime };

class DateEditProperties : public TextEditProperties {
public:
    std::string KindName() const override { return "DateEdit"; }
    std::string EditorKind() const override { return "date"; }
    bool HasIme() const override { return false; }

    DateKind Kind() const { return kind_; }
    void SetKind(DateKind kind) { kind_ = kind; }
    // A date pattern ("yyyy-mm-dd hh:nn"); empty: the fixed text forms.
    const std::string& DisplayFormat() const { return display_format_; }
    void SetDisplayFormat(std::string format) { display_format_ = std::move(format); }

    std::string DisplayText(const Variant& value) const override;
    std::string EditText(const Variant& value) const override;
    // Dates as users type them (see DateTime::Parse); a date kind drops the time.
    Variant ValueOf(const Variant& entry) const override;

private:
    DateKind kind_ = DateKind::Date;
    std::string display_format_;
};

class MemoProperties : public TextEditProperties {
public:
    std::string KindName() const override { return "Memo"; }
    std::string EditorKind() const override { return "memo"; }
    std::string InnerClassName() const override { return "TcxCustomInnerMemo"; }
    bool WantReturns() const { return want_returns_; }
    void SetWantReturns(bool value) { want_returns_ = value; }

private:
    bool want_returns_ = true;
};

class CurrencyEditProperties : public TextEditProperties {
public:
    std::string KindName() const override { return "CurrencyEdit"; }
    std::string EditorKind() const override { return "currency"; }
    bool HasIme() const override { return false; }

    // Number pattern of the shown value (see FormatNumber), "0.00" by default.
    const std::string& DisplayFormat() const { return display_format_; }
    void SetDisplayFormat(std::string format) { display_format_ = std::move(format); }
    // The range applies when MaxValue > MinValue: accepted amounts are brought into it.
    void SetRange(double min, double max) {
        min_ = min;
        max_ = max;
    }
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }

    std::string DisplayText(const Variant& value) const override;
    std::string EditText(const Variant& value) const override;
    // Amounts as currency values (four decimals).
    Variant ValueOf(const Variant& entry) const override;

private:
    std::string display_format_ = "0.00";
    double min_ = 0;
    double max_ = 0;
};

}  // namespace qm::ui
