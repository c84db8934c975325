/*
 * A column joins a view's column list, and the view sets view_. The setters that change what the
 * view shows call Changed, which calls the view's ColumnsChanged; caption, width, footer and band
 * setters do not. The bound field is looked up by name and cached against the view's field
 * generation.
 */
#include "platform/toolkit/grid_column.h"

#include <algorithm>

#include "platform/memtable/memtable.h"
#include "platform/toolkit/grid_view.h"

namespace qm::ui {

GridColumn::GridColumn(Component* owner) : Component(owner) {}

GridColumn::~GridColumn() {
    // Leaves the view's column list and tells the view, so the view keeps no pointer to a
    // destroyed column.
    if (view_) {
        auto& cols = view_->columns_;
        cols.erase(std::remove(cols.begin(), cols.end(), this), cols.end());
        view_->ColumnsChanged();
    }
}

std::string GridColumn::ClassName() const {
    // Built from the view's type and data source, e.g. a bound column in a banded view gives
    // "TcxGridDBBandedColumn" and an unbound one in a plain view "TcxGridColumn".
    bool banded = dynamic_cast<GridBandedTableView*>(view_) != nullptr;
    bool bound = view_ && view_->GetDataSource();
    return std::string(bound ? "TcxGridDB" : "TcxGrid") + (banded ? "BandedColumn" : "Column");
}

void GridColumn::Changed() {
    if (view_) view_->ColumnsChanged();
}

void GridColumn::SetCaption(std::string caption) { caption_ = std::move(caption); }

void GridColumn::SetFieldName(std::string name) {
    field_name_ = std::move(name);
    // Resets the cache stamp; GetField looks the field up again whenever the stamp differs from
    // the view's field generation.
    cached_generation_ = 0;
    Changed();
}

Field* GridColumn::GetField() const {
    if (!view_) return nullptr;
    // A miss (no table, empty name or unknown field) is cached as nullptr under the current
    // generation too, and is retried only when the generation changes.
    if (cached_generation_ != view_->field_generation_) {
        MemTable* t = view_->Table();
        cached_field_ = t && !field_name_.empty() ? t->FindField(field_name_) : nullptr;
        cached_generation_ = view_->field_generation_;
    }
    return cached_field_;
}

FieldType GridColumn::ValueType() const {
    Field* f = GetField();
    return f ? f->Type() : FieldType::Unknown;
}

void GridColumn::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Changed();
}

// Negative widths become 0.
void GridColumn::SetWidth(int width) { width_ = std::max(0, width); }

int GridColumn::Index() const {
    if (!view_) return -1;
    const auto& cols = view_->columns_;
    auto it = std::find(cols.begin(), cols.end(), this);
    return it == cols.end() ? -1 : static_cast<int>(it - cols.begin());
}

void GridColumn::SetIndex(int index) {
    if (!view_) return;
    auto& cols = view_->columns_;
    auto it = std::find(cols.begin(), cols.end(), this);
    if (it == cols.end()) return;
    cols.erase(it);
    // The column is taken out first, so the index is clamped to the remaining count: with 5
    // columns, SetIndex(9) puts it last and SetIndex(-2) first. A column not in the list is left
    // alone.
    index = std::clamp(index, 0, static_cast<int>(cols.size()));
    cols.insert(cols.begin() + index, this);
    Changed();
}

int GridColumn::VisibleIndex() const {
    if (!view_ || !visible_) return -1;
    int i = 0;
    // Counts only the visible columns before this one: with A visible, B hidden and C visible, C
    // gets 1.
    for (GridColumn* c : view_->columns_) {
        if (c == this) return i;
        if (c->visible_) ++i;
    }
    return -1;
}

void GridColumn::SetGroupIndex(int index) {
    // Any value below -1 means not grouped.
    if (index < -1) index = -1;
    if (index == group_index_) return;
    group_index_ = index;
    Changed();
}

void GridColumn::SetSortOrder(SortOrder order) {
    if (order == sort_order_) return;
    sort_order_ = order;
    if (order == SortOrder::None) {
        sort_index_ = -1;
    } else if (sort_index_ < 0) {
        int next = 0;
        if (view_) {
            for (GridColumn* c : view_->columns_) next = std::max(next, c->sort_index_ + 1);
        }
        sort_index_ = next;
    }
    Changed();
}

void GridColumn::ClearProperties() {
    properties_.reset();
    Changed();
}

void GridColumn::SetFooter(SummaryKind kind, std::string format) {
    footer_kind_ = kind;
    footer_format_ = std::move(format);
}

void GridColumn::SetBandIndex(int index) { band_index_ = index; }

void GridColumn::Publish(PropertyTable& table) const {
    Component::Publish(table);
    // The table's getters and setters need a mutable column, and the lambdas hold this raw
    // pointer, so the table must not outlive the column.
    auto* self = const_cast<GridColumn*>(this);
    PublishCaptionVisible(table, self);
    table.Add(
        "Width", [self] { return Variant(self->Width()); },
        [self](const Variant& v) { self->SetWidth(v.AsInteger()); });
    table.AddObject("Properties", [self] { return static_cast<Persistent*>(self->Properties()); });
}

Description GridColumn::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.visible = visible_;
    if (!field_name_.empty()) d.Set("field", field_name_);
    d.Set("width", std::to_string(width_));
    if (group_index_ >= 0) d.Set("group_index", std::to_string(group_index_));
    if (sort_order_ != SortOrder::None)
        d.Set("sort", sort_order_ == SortOrder::Ascending ? "asc" : "desc");
    if (properties_) d.Set("editor_kind", properties_->EditorKind());
    if (view_) {
        // The view's footer texts are joined with newlines; the key is left out when the view
        // gives none.
        std::vector<std::string> footer = view_->FooterTexts(*this);
        std::string text;
        for (const std::string& t : footer) text += (text.empty() ? "" : "\n") + t;
        if (!footer.empty()) d.Set("footer", text);
    }
    return d;
}

}  // namespace qm::ui
