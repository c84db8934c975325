/*
 * Resolves the table and field afresh on every call, going through the data source's open table,
 * so a closed table or a missing field reads as null instead of failing. Bind swaps the source
 * subscription. Write raises the writing flag around the store and lowers it again on every exit
 * path.
 */
#include "platform/toolkit/field_link.h"

#include "platform/memtable/memtable.h"
#include "platform/text/error.h"

namespace qm::ui {

void FieldLink::Bind(DataSource* source, std::string field_name, Handler on_notice) {
    // The old subscription ends before the new source is observed, so a rebind never leaves two
    // handlers feeding the control.
    subscription_.Reset();
    source_ = source;
    field_name_ = std::move(field_name);
    if (source_ && on_notice) subscription_ = source_->Observe(std::move(on_notice));
}

void FieldLink::Unbind() {
    subscription_.Reset();
    source_ = nullptr;
    field_name_.clear();
}

MemTable* FieldLink::Table() const {
    MemTable* t = source_ ? source_->DataSet() : nullptr;
    return t && t->Active() ? t : nullptr;
}

Field* FieldLink::GetField() const {
    MemTable* t = Table();
    return t && !field_name_.empty() ? t->FindField(field_name_) : nullptr;
}

Variant FieldLink::Value() const {
    Field* f = GetField();
    if (!f) return {};
    MemTable& t = f->DataSet();
    // A browsed empty table has no current record, so the value is null whatever the field object
    // holds.
    if (t.State() == DataSetState::Browse && t.IsEmpty()) return {};
    return f->Value();
}

bool FieldLink::CanModify() const {
    Field* f = GetField();
    if (!f || f->ReadOnly()) return false;
    DataSetState state = f->DataSet().State();
    return state == DataSetState::Edit || state == DataSetState::Insert || source_->AutoEdit();
}

void FieldLink::Write(const Variant& value) {
    Field* f = GetField();
    if (!f) throw Error("Field '" + field_name_ + "' not found");
    if (f->ReadOnly()) throw Error("Field '" + field_name_ + "' cannot be modified");
    MemTable& t = f->DataSet();
    writing_ = true;
    try {
        if (t.State() == DataSetState::Browse) {
            if (!source_->AutoEdit()) throw Error("Dataset not in edit or insert mode");
            t.Edit();
            f = t.FindField(field_name_);
        }
        f->SetValue(value);
    } catch (...) {
        // The flag is lowered before the exception passes on, so a refused write (no AutoEdit, or
        // the field's own check) does not leave the link reporting that it is writing.
        writing_ = false;
        throw;
    }
    writing_ = false;
}

}  // namespace qm::ui
