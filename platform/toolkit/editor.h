#pragma once
// A stand-alone editor: a control showing one value through its edit properties (text,
// button, mask, spin, date, memo, currency, check box, radio group, image combo, lookup
// combo). The value (EditValue) is apart from the entry the user is making: typing changes the
// entry only (OnChange); leaving the editor, or posting its table, validates the entry and, when
// accepted, makes it the value (OnEditValueChanged) and writes it to the bound field. A refused
// entry keeps the focus in the editor and shows the error text.
//
// Text-like editors hold an inner editing control that takes the focus for them (its class is
// "TcxCustomInnerTextEdit"); keys that reach it are the editor's keys.

#include <memory>
#include <string>

#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/edit_entry.h"
#include "platform/toolkit/edit_properties.h"
#include "platform/toolkit/field_link.h"
#include "platform/toolkit/style.h"

namespace qm::ui {

class Editor;

// The error shown when an entry is refused.
class ValidationError : public Error {
public:
    explicit ValidationError(const std::string& message) : Error(message, "EEditValidationError") {}
};

class InnerEdit : public WinControl {
public:
    InnerEdit(Component* owner, Editor& editor);
    std::string ClassName() const override;
    std::string Kind() const override { return "inner_edit"; }
    Editor& GetEditor() const { return editor_; }
    bool WantsKey(Key key, ShiftState shift) const override;
    void KeyDown(Key& key, ShiftState shift) override;
    void KeyPress(char& ch) override;
    bool InsertText(std::string_view text) override;

private:
    Editor& editor_;
};

class Editor : public WinControl {
public:
    Editor(Component* owner, std::unique_ptr<EditProperties> properties);
    ~Editor() override;

    std::string ClassName() const override;
    std::string Kind() const override { return "editor"; }

    EditProperties& Properties() const { return *properties_; }
    // The editor's own look; what it does not set comes from the default style controller.
    EditStyle& Style() { return style_; }
    const EditStyle& Style() const { return style_; }

    // ---- Value and entry
    const Variant& EditValue() const { return value_; }
    // Sets the value from code: the entry is dropped; a bound editor writes the field.
    // OnEditValueChanged runs when the value changed.
    void SetEditValue(const Variant& value);
    // The entry being made, as text (text-like editors) or value (choice editors).
    const Variant& Entry() const { return entry_.Value(); }
    bool Modified() const { return entry_.Modified(); }
    // The text a person sees: the entry while modified, else the display text of the value.
    std::string Text() const;
    std::string DisplayText() const { return properties_->DisplayText(value_); }
    // Typing: replaces the entry's text (MaxLength and CharCase applied); OnChange runs.
    // Raises Error for a read-only editor or a choice editor.
    void SetEditText(std::string_view text);
    // Choosing: the check state, radio item or combo item as the entry; OnChange runs.
    // A check box with ImmediatePost validates and posts at once.
    void SetEntry(const Variant& entry);
    // Validates a modified entry and makes it the value (writing the bound field). A refused
    // entry stays; with `raise` the refusal raises ValidationError, otherwise it answers false.
    bool ValidateEdit(bool raise = false);
    // Drops the entry (Esc).
    void Reset();

    // Whether a person may change it: not read-only, and a bound field that can be written.
    bool ReadOnly() const;

    // ---- Data binding
    void SetDataBinding(DataSource* source, std::string field_name);
    DataSource* GetDataSource() const { return link_.Source(); }
    const std::string& DataField() const { return link_.FieldName(); }
    Field* GetField() const { return link_.GetField(); }
    bool DataBound() const { return link_.Bound(); }

    // ---- Kind-specific actions
    // A button of a button editor ("…", "×"): raises Error for editors without buttons.
    void ClickButton(int index);
    // Check boxes: the state shown (entry or value) and a click that moves to the next state.
    CheckState State() const;
    void Click() override;

    // ---- Focus and keys
    WinControl* FocusTarget() override;
    bool TabIntoChildren() const override { return false; }
    bool WantsKey(Key key, ShiftState shift) const override;
    void KeyDown(Key& key, ShiftState shift) override;
    void KeyPress(char& ch) override;
    bool InsertText(std::string_view text) override;
    void DoEnter() override;
    bool DoExit() override;
    InnerEdit* Inner() const { return inner_; }

    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;
    void Notification(Component* removed) override;
    // The default key handling after OnKeyDown (spin steps, Esc resets).
    virtual void EditKeyDown(Key& key, ShiftState shift);
    virtual void EditKeyPress(char& ch);

private:
    friend class InnerEdit;
    void RefreshFromField();
    void Commit(const Variant& value);

    std::unique_ptr<EditProperties> properties_;
    InnerEdit* inner_ = nullptr;
    Variant value_;
    EditEntry entry_;
    FieldLink link_;
    EditStyle style_;
};

// An editor of one kind, with its properties typed.
template <class P>
class EditorOf : public Editor {
public:
    explicit EditorOf(Component* owner) : Editor(owner, std::make_unique<P>()) {}
    P& Properties() const { return static_cast<P&>(Editor::Properties()); }
};

using TextEdit = EditorOf<TextEditProperties>;
using MaskEdit = EditorOf<MaskEditProperties>;
using ButtonEdit = EditorOf<ButtonEditProperties>;
using SpinEdit = EditorOf<SpinEditProperties>;
using DateEdit = EditorOf<DateEditProperties>;
using MemoEdit = EditorOf<MemoProperties>;
using CurrencyEdit = EditorOf<CurrencyEditProperties>;
using CheckBox = EditorOf<CheckBoxProperties>;
using RadioGroup = EditorOf<RadioGroupProperties>;
using ImageComboBox = EditorOf<ImageComboBoxProperties>;
using LookupComboBox = EditorOf<LookupComboBoxProperties>;

// Placement and binding of an editor, as a window's table of controls lists it.
struct EditorDef {
    std::string name{};
    Rect bounds{};
    DataSource* data_source = nullptr;
    std::string field{};
    std::string caption{};  // check boxes
    std::string hint{};
    bool visible = true;
    bool enabled = true;
    bool read_only = false;
    int64_t tag = 0;
};

// Creates an editor of type E inside `parent`, owned by the parent's form.
template <class E>
E& AddEditor(WinControl& parent, const EditorDef& def) {
    E& e = parent.DesignOwner().Create<E>(def.name);
    e.SetParent(&parent);
    if (!def.bounds.IsEmpty()) e.SetBounds(def.bounds);
    e.SetCaption(def.caption);
    e.SetHint(def.hint);
    e.SetVisible(def.visible);
    e.SetEnabled(def.enabled);
    e.Properties().SetReadOnly(def.read_only);
    e.SetTag(def.tag);
    if (def.data_source) e.SetDataBinding(def.data_source, def.field);
    return e;
}

}  // namespace qm::ui
