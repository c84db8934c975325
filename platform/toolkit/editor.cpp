/*
 * Implements a stand-alone editor control whose behavior comes from an owned EditProperties and
 * whose pending input lives in an EditEntry. Keys reach the Editor directly or through InnerEdit,
 * which forwards WantsKey, KeyDown, KeyPress and InsertText. Typed text and chosen values become
 * the pending entry, and ValidateEdit converts it through the properties and hands the result to
 * Commit. value_ holds the committed value: when bound, Commit writes it to the field through
 * link_, and field notices reload value_ and drop the pending entry.
 */
#include "platform/toolkit/editor.h"

#include "platform/memtable/field.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"

namespace qm::ui {

// ---- InnerEdit

InnerEdit::InnerEdit(Component* owner, Editor& editor) : WinControl(owner), editor_(editor) {}

// The inner control's class name comes from the kind, so a memo reports its own inner class.
std::string InnerEdit::ClassName() const { return editor_.Properties().InnerClassName(); }

bool InnerEdit::WantsKey(Key key, ShiftState shift) const { return editor_.WantsKey(key, shift); }
void InnerEdit::KeyDown(Key& key, ShiftState shift) { editor_.KeyDown(key, shift); }
void InnerEdit::KeyPress(char& ch) { editor_.KeyPress(ch); }
bool InnerEdit::InsertText(std::string_view text) { return editor_.InsertText(text); }

// ---- Editor

Editor::Editor(Component* owner, std::unique_ptr<EditProperties> properties)
    : WinControl(owner), properties_(std::move(properties)) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    // A kind with an empty InnerClassName gets no inner control, and FocusTarget then returns the
    // editor itself.
    if (!properties_->InnerClassName().empty()) {
        inner_ = &Create<InnerEdit>("", *this);
        inner_->SetParent(this);
        inner_->SetBounds(ClientRect());
    }
}

Editor::~Editor() = default;

std::string Editor::ClassName() const {
    // A bound TextEdit reports TcxDBTextEdit, an unbound one TcxTextEdit.
    return std::string(DataBound() ? "TcxDB" : "Tcx") + properties_->KindName();
}

std::string Editor::Text() const { return entry_.ShownText(*properties_, value_); }

bool Editor::ReadOnly() const {
    if (properties_->ReadOnly()) return true;
    // A bound editor is also read-only while its link refuses modification.
    return link_.Bound() && !link_.CanModify();
}

void Editor::SetEditValue(const Variant& value) {
    // The field is written before value_ changes, so if the write raises, value_ and the pending
    // entry stay as they were.
    if (link_.Bound() && link_.Table()) link_.Write(value);
    // The type check catches values that ValuesEqual calls equal: replacing integer 1 with text
    // "1" still fires OnEditValueChanged.
    bool changed = !ValuesEqual(value, value_) || value.Type() != value_.Type();
    value_ = value;
    entry_.Reset();
    if (changed) properties_->OnEditValueChanged(*this);
}

void Editor::SetEditText(std::string_view text) {
    // Choice kinds take values through SetEntry instead. Both checks raise rather than ignore the
    // text.
    if (!properties_->TakesText()) throw Error("Editor " + Name() + " takes no typed text");
    if (ReadOnly()) throw Error("Editor " + Name() + " is read-only");
    entry_.SetText(*properties_, text, *this);
}

void Editor::SetEntry(const Variant& entry) {
    if (ReadOnly()) throw Error("Editor " + Name() + " is read-only");
    // Only a check box with ImmediatePost commits at once, raising ValidationError on refusal;
    // other choices stay pending.
    if (entry_.Choose(*properties_, entry, *this)) ValidateEdit(true);
}

bool Editor::ValidateEdit(bool raise) {
    // With nothing pending, the committed value stands and no event fires.
    if (!entry_.Modified()) return true;
    ValidationResult r = entry_.Validate(*properties_, *this);
    if (!r.ok) {
        if (raise) throw ValidationError(r.error_text);
        return false;
    }
    try {
        // Commit's field write can fail as well; that error is also reported as a validation
        // failure, and the entry stays pending.
        Commit(r.value);
    } catch (const Error& e) {
        if (raise) throw ValidationError(e.Message());
        return false;
    }
    return true;
}

void Editor::Commit(const Variant& value) {
    if (link_.Bound() && link_.Table()) link_.Write(value);
    bool changed = !ValuesEqual(value, value_) || value.Type() != value_.Type();
    value_ = value;
    entry_.Reset();
    if (changed) properties_->OnEditValueChanged(*this);
}

void Editor::Reset() { entry_.Reset(); }

void Editor::SetDataBinding(DataSource* source, std::string field_name) {
    link_.Bind(source, std::move(field_name), [this](const DataChange& change) {
        switch (change.notice) {
            case DataNotice::UpdateData:
                // UpdateData commits a pending entry, raising if it is refused.
                if (entry_.Modified()) ValidateEdit(true);
                break;
            case DataNotice::StateChanged:
                break;
            case DataNotice::RecordChanged:
                // Field names compare with SameText; a record change that names another field
                // leaves this editor's value and entry alone.
                if (!change.field || SameText(change.field->Name(), link_.FieldName()))
                    RefreshFromField();
                break;
            default:
                RefreshFromField();
        }
    });
    // Reads the field once at binding time, without waiting for a notice.
    RefreshFromField();
}

void Editor::RefreshFromField() {
    // Notices that arrive while the link itself writes are ignored, so a Commit's own write does
    // not reload value_ or drop the entry midway.
    if (link_.Writing()) return;
    value_ = link_.Value();
    entry_.Reset();
}

void Editor::ClickButton(int index) {
    auto* buttons = dynamic_cast<ButtonEditProperties*>(properties_.get());
    if (!buttons) throw Error("Editor " + Name() + " has no buttons");
    buttons->ClickButton(*this, index);
}

CheckState Editor::State() const {
    auto* check = dynamic_cast<CheckBoxProperties*>(properties_.get());
    if (!check) return CheckState::Unchecked;
    // A pending entry takes precedence, so the state follows clicks not yet committed.
    return check->StateOf(entry_.Modified() ? entry_.Value() : value_);
}

void Editor::Click() {
    // A read-only check box keeps its state on a click but still runs the base Click.
    if (auto* check = dynamic_cast<CheckBoxProperties*>(properties_.get()); check && !ReadOnly()) {
        SetEntry(check->ValueOfState(check->NextState(State())));
    }
    WinControl::Click();
}

WinControl* Editor::FocusTarget() { return inner_ ? static_cast<WinControl*>(inner_) : this; }

bool Editor::WantsKey(Key key, ShiftState shift) const {
    // Escape is wanted only while an entry is pending, so an unchanged editor lets it pass on.
    // Return is wanted only by a memo that takes line breaks.
    if (key == keys::Escape) return entry_.Modified();
    return key == keys::Return && EditEntry::EnterBreaksLine(*properties_);
}

void Editor::KeyDown(Key& key, ShiftState shift) {
    WinControl::KeyDown(key, shift);
    // Base handlers run first; one that sets the key to 0 has consumed it.
    if (key != 0) EditKeyDown(key, shift);
}

void Editor::KeyPress(char& ch) {
    WinControl::KeyPress(ch);
    if (ch != 0) EditKeyPress(ch);
}

void Editor::EditKeyDown(Key& key, ShiftState shift) {
    if (key == keys::Escape && entry_.Modified()) {
        Reset();
        key = 0;
        return;
    }
    auto* spin = dynamic_cast<SpinEditProperties*>(properties_.get());
    if (spin && (key == keys::Up || key == keys::Down) && !ReadOnly()) {
        // Steps from the pending entry when it converts, else from the committed value; with
        // Increment 1, a pending "7" and Up give "8". The result becomes typed text, not a commit.
        Variant current = value_;
        if (entry_.Modified()) {
            try {
                current = spin->ValueOf(entry_.Value());
            } catch (const Error&) {
                current = value_;
            }
        }
        SetEditText(spin->DisplayText(spin->Step(current, key == keys::Up ? 1 : -1)));
        key = 0;
    }
}

void Editor::EditKeyPress(char& ch) {
    if (dynamic_cast<CheckBoxProperties*>(properties_.get())) {
        if (ch == ' ') {
            // Space on a check box goes through Click, which respects ReadOnly.
            Click();
            ch = 0;
        }
        return;
    }
    if (ReadOnly()) return;
    std::optional<Variant> typed = entry_.AfterChar(*properties_, value_, ch);
    if (!typed) return;
    // The whole changed text replaces the entry, so SetEditText applies MaxLength and CharCase
    // again.
    SetEditText(typed->AsText());
    ch = 0;
}

bool Editor::InsertText(std::string_view text) {
    if (!properties_->TakesText() || ReadOnly()) return false;
    std::string current = entry_.TypingText(*properties_, value_);
    // The text is appended after the current typing text, not inserted at a caret.
    SetEditText(current + std::string(text));
    return true;
}

void Editor::DoEnter() {
    WinControl::DoEnter();
    // An input method is switched only for kinds with HasIme and a named IME.
    if (properties_->HasIme() && !properties_->ImeName().empty()) {
        Application::Current().GetScreen().ActivateIme(properties_->ImeName());
    }
}

bool Editor::DoExit() {
    try {
        if (!ValidateEdit(true)) return false;
    } catch (...) {
        // Any exception, not only a validation error, goes to the application's handler, and false
        // is returned instead of reaching WinControl::DoExit.
        Application::Current().HandleException(std::current_exception());
        return false;
    }
    return WinControl::DoExit();
}

void Editor::Notification(Component* removed) { WinControl::Notification(removed); }

void Editor::Publish(PropertyTable& table) const {
    WinControl::Publish(table);
    auto* self = const_cast<Editor*>(this);
    // Properties is published as a nested object, so its own published properties such as ReadOnly
    // and MaxLength are reached through it.
    table.AddObject("Properties", [self]() -> Persistent* { return &self->Properties(); });
    table.Add(
        "Text", [self] { return Variant(self->Text()); },
        [self](const Variant& v) { self->SetEditText(v.AsText()); });
    table.Add(
        "EditValue", [self] { return self->EditValue(); },
        [self](const Variant& v) { self->SetEditValue(v); });
}

Description Editor::Describe() const {
    Description d = Control::Describe();
    d.value = Text();
    d.focused = ContainsFocus();
    d.Set("editor_kind", properties_->EditorKind());
    if (ReadOnly()) d.Set("read_only", "1");
    if (entry_.Modified()) d.Set("modified", "1");
    if (DataBound()) d.Set("field", DataField());
    if (dynamic_cast<CheckBoxProperties*>(properties_.get())) {
        static const char* kStates[] = {"unchecked", "checked", "grayed"};
        // The state word is picked by the state's numeric value.
        d.Set("state", kStates[static_cast<int>(State())]);
    }
    // The kind adds its own parts last, such as one edit_button child per button.
    properties_->DescribeTo(d);
    return d;
}

}  // namespace qm::ui
