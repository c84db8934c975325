#include "platform/toolkit/editor.h"

#include "platform/memtable/field.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"

namespace qm::ui {

// ---- InnerEdit

InnerEdit::InnerEdit(Component* owner, Editor& editor) : WinControl(owner), editor_(editor) {}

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
    if (!properties_->InnerClassName().empty()) {
        inner_ = &Create<InnerEdit>("", *this);
        inner_->SetParent(this);
        inner_->SetBounds(ClientRect());
    }
}

Editor::~Editor() = default;

std::string Editor::ClassName() const {
    return std::string(DataBound() ? "TcxDB" : "Tcx") + properties_->KindName();
}

std::string Editor::Text() const {
    if (!modified_) return DisplayText();
    return properties_->TakesText() ? entry_.AsText() : properties_->DisplayText(entry_);
}

bool Editor::ReadOnly() const {
    if (properties_->ReadOnly()) return true;
    return link_.Bound() && !link_.CanModify();
}

void Editor::SetEditValue(const Variant& value) {
    if (link_.Bound() && link_.Table()) link_.Write(value);
    bool changed = !ValuesEqual(value, value_) || value.Type() != value_.Type();
    value_ = value;
    entry_ = Variant();
    modified_ = false;
    if (changed) properties_->OnEditValueChanged(*this);
}

void Editor::SetEditText(std::string_view text) {
    if (!properties_->TakesText()) throw Error("Editor " + Name() + " takes no typed text");
    if (ReadOnly()) throw Error("Editor " + Name() + " is read-only");
    entry_ = Variant(properties_->AdjustTypedText(text));
    modified_ = true;
    properties_->OnChange(*this);
}

void Editor::SetEntry(const Variant& entry) {
    if (ReadOnly()) throw Error("Editor " + Name() + " is read-only");
    entry_ = entry;
    modified_ = true;
    properties_->OnChange(*this);
    if (auto* check = dynamic_cast<CheckBoxProperties*>(properties_.get()); check && check->ImmediatePost()) {
        ValidateEdit(true);
    }
}

bool Editor::ValidateEdit(bool raise) {
    if (!modified_) return true;
    ValidationResult r = properties_->Validate(*this, entry_);
    if (!r.ok) {
        if (raise) throw ValidationError(r.error_text);
        return false;
    }
    try {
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
    entry_ = Variant();
    modified_ = false;
    if (changed) properties_->OnEditValueChanged(*this);
}

void Editor::Reset() {
    entry_ = Variant();
    modified_ = false;
}

void Editor::SetDataBinding(DataSource* source, std::string field_name) {
    link_.Bind(source, std::move(field_name), [this](const DataChange& change) {
        switch (change.notice) {
            case DataNotice::UpdateData:
                if (modified_) ValidateEdit(true);
                break;
            case DataNotice::StateChanged:
                break;
            case DataNotice::RecordChanged:
                if (!change.field || SameText(change.field->Name(), link_.FieldName())) RefreshFromField();
                break;
            default:
                RefreshFromField();
        }
    });
    RefreshFromField();
}

void Editor::RefreshFromField() {
    if (link_.Writing()) return;
    value_ = link_.Value();
    entry_ = Variant();
    modified_ = false;
}

void Editor::ClickButton(int index) {
    auto* buttons = dynamic_cast<ButtonEditProperties*>(properties_.get());
    if (!buttons) throw Error("Editor " + Name() + " has no buttons");
    buttons->ClickButton(*this, index);
}

CheckState Editor::State() const {
    auto* check = dynamic_cast<CheckBoxProperties*>(properties_.get());
    if (!check) return CheckState::Unchecked;
    return check->StateOf(modified_ ? entry_ : value_);
}

void Editor::Click() {
    if (auto* check = dynamic_cast<CheckBoxProperties*>(properties_.get()); check && !ReadOnly()) {
        SetEntry(check->ValueOfState(check->NextState(State())));
    }
    WinControl::Click();
}

WinControl* Editor::FocusTarget() { return inner_ ? static_cast<WinControl*>(inner_) : this; }

bool Editor::WantsKey(Key key, ShiftState shift) const {
    if (key == keys::Escape) return modified_;
    if (key == keys::Return) {
        auto* memo = dynamic_cast<MemoProperties*>(properties_.get());
        return memo && memo->WantReturns();
    }
    return false;
}

void Editor::KeyDown(Key& key, ShiftState shift) {
    WinControl::KeyDown(key, shift);
    if (key != 0) EditKeyDown(key, shift);
}

void Editor::KeyPress(char& ch) {
    WinControl::KeyPress(ch);
    if (ch != 0) EditKeyPress(ch);
}

void Editor::EditKeyDown(Key& key, ShiftState shift) {
    if (key == keys::Escape && modified_) {
        Reset();
        key = 0;
        return;
    }
    auto* spin = dynamic_cast<SpinEditProperties*>(properties_.get());
    if (spin && (key == keys::Up || key == keys::Down) && !ReadOnly()) {
        Variant current = value_;
        if (modified_) {
            try {
                current = spin->ValueOf(entry_);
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
            Click();
            ch = 0;
        }
        return;
    }
    if (!properties_->TakesText() || ReadOnly()) return;
    std::string text = modified_ ? entry_.AsText() : properties_->EditText(value_);
    if (ch == '\b') {
        if (!text.empty()) {
            size_t last = 0;
            for (size_t pos = 0; pos < text.size(); pos = NextCharEnd(text, pos)) last = pos;
            text.erase(last);
        }
    } else if (ch == '\r' && dynamic_cast<MemoProperties*>(properties_.get())) {
        text += "\r\n";
    } else if (static_cast<unsigned char>(ch) >= 0x20) {
        text += ch;
    } else {
        return;
    }
    SetEditText(text);
    ch = 0;
}

bool Editor::InsertText(std::string_view text) {
    if (!properties_->TakesText() || ReadOnly()) return false;
    std::string current = modified_ ? entry_.AsText() : properties_->EditText(value_);
    SetEditText(current + std::string(text));
    return true;
}

void Editor::DoEnter() {
    WinControl::DoEnter();
    if (properties_->HasIme() && !properties_->ImeName().empty()) {
        Application::Current().GetScreen().ActivateIme(properties_->ImeName());
    }
}

bool Editor::DoExit() {
    try {
        if (!ValidateEdit(true)) return false;
    } catch (...) {
        Application::Current().HandleException(std::current_exception());
        return false;
    }
    return WinControl::DoExit();
}

void Editor::Notification(Component* removed) { WinControl::Notification(removed); }

void Editor::Publish(PropertyTable& table) const {
    WinControl::Publish(table);
    auto* self = const_cast<Editor*>(this);
    table.AddObject("Properties", [self]() -> Persistent* { return &self->Properties(); });
    table.Add("Text", [self] { return Variant(self->Text()); },
              [self](const Variant& v) { self->SetEditText(v.AsText()); });
    table.Add("EditValue", [self] { return self->EditValue(); },
              [self](const Variant& v) { self->SetEditValue(v); });
}

Description Editor::Describe() const {
    Description d = Control::Describe();
    d.value = Text();
    d.focused = ContainsFocus();
    d.Set("editor_kind", properties_->EditorKind());
    if (ReadOnly()) d.Set("read_only", "1");
    if (modified_) d.Set("modified", "1");
    if (DataBound()) d.Set("field", DataField());
    if (dynamic_cast<CheckBoxProperties*>(properties_.get())) {
        static const char* kStates[] = {"unchecked", "checked", "grayed"};
        d.Set("state", kStates[static_cast<int>(State())]);
    }
    properties_->DescribeTo(d);
    return d;
}

}  // namespace qm::ui
