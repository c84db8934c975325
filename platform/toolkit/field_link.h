#pragma once
// The link of a data-aware control to one field of the table behind a data source: reads the
// field's value of the current record, writes it (putting the table into Edit state), and
// passes the source's notices to the control.
//
// The data source must outlive the link's use: while a window is torn down, the link never
// touches the source again.

#include <functional>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/text/variant.h"

namespace qm {
class Field;
class MemTable;
}  // namespace qm

namespace qm::ui {

class FieldLink {
public:
    using Handler = std::function<void(const DataChange&)>;

    FieldLink() = default;
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    // Binds to a source and field (either may be empty); `on_notice` gets every notice.
    void Bind(DataSource* source, std::string field_name, Handler on_notice);
    void Unbind();

    DataSource* Source() const { return source_; }
    const std::string& FieldName() const { return field_name_; }
    bool Bound() const { return source_ != nullptr && !field_name_.empty(); }

    // The source's table when it is open; nullptr otherwise.
    MemTable* Table() const;
    // The field, when bound to an open table that has it; nullptr otherwise.
    Field* GetField() const;
    // The field's value in the current record; null without field or record.
    Variant Value() const;
    // Whether a write could happen: an open table, a writable field, and Edit or Insert
    // state or a source that may start editing.
    bool CanModify() const;
    // Writes the value into the current record, starting Edit state when browsing. Raises
    // Error when the field cannot be written; the field's own checks may raise too.
    void Write(const Variant& value);
    // True while Write runs, so that the control can tell its own change from others'.
    bool Writing() const { return writing_; }

private:
    DataSource* source_ = nullptr;
    std::string field_name_;
    DataSubscription subscription_;
    bool writing_ = false;
};

}  // namespace qm::ui
