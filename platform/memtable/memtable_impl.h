#pragma once
// Inside of MemTable, shared by memtable.cpp and field.cpp only.
//
// Records are physical rows numbered from 0 in the order they were stored; a row id never
// changes while the table holds the record, which is what a bookmark names. `order` lists the
// live rows in table order (sorting rewrites it); `view` is `order` with the filter applied and is
// what the cursor, RecNo and RecordCount walk.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/memtable/column.h"
#include "platform/memtable/filter_expr.h"
#include "platform/memtable/memtable.h"
#include "platform/text/strings.h"

namespace qm {

class MemTable::Impl {
public:
    explicit Impl(MemTable& table) : t(table) {}

    MemTable& t;
    std::vector<Column> columns;
    // The fields by name: a record of a hundred fields is read and written by name, and a
    // query's result defines its fields one by one.
    std::unordered_map<std::string, Field*, SameTextHash, SameTextEqual> by_name;
    std::vector<uint8_t> deleted;  // per physical row
    std::vector<uint32_t> order;
    std::vector<uint32_t> view;
    int cursor = -1;  // index into view; -1 without a current record
    uint32_t epoch = 1;

    // Pending record of Edit and Insert state.
    std::vector<Variant> buffer;
    int insert_at = 0;                    // view index the new record takes
    uint32_t insert_before = UINT32_MAX;  // row it goes before in `order`; none: at the end
    int cursor_before_insert = -1;

    std::shared_ptr<FilterExpr> filter;  // applied while Filtered
    std::vector<std::pair<std::string, std::shared_ptr<FilterExpr>>> compiled;  // recent texts

    std::vector<DataSource*> sources;
    DataSetState state_at_disable = DataSetState::Inactive;
    size_t bulk_rows = 0, bulk_order = 0;

    size_t Rows() const { return deleted.size(); }
    bool Editing() const {
        return t.state_ == DataSetState::Edit || t.state_ == DataSetState::Insert;
    }
    std::string Prefix() const { return t.name_.empty() ? std::string() : t.name_ + ": "; }

    void CheckActive() const;
    // Posts a modified pending record, cancels an unmodified one.
    void CheckBrowseMode();
    void SetState(DataSetState state);
    void Notify(DataNotice notice, Field* field = nullptr);
    void Fire(const Event& event);
    // Makes view[index] current (-1: none) with the scroll events unless it already is and
    // `always` is false; Bof/Eof take the given values.
    void ScrollTo(int index, bool bof, bool eof, bool always);
    void GoFirst();

    std::shared_ptr<FilterExpr> Compile(const std::string& text);
    void ForgetCompiled();
    void RebuildView();
    int ViewIndexOf(uint32_t row) const;
    void DropPending();
    void StoreNewRow();
    void CheckBulkCell(int column) const;

    Variant CurrentValue(int field) const;
    bool CurrentIsNull(int field) const;
    void SetFieldValue(Field& field, const Variant& value);
    uint32_t ViewRow(int index) const;
};

}  // namespace qm
