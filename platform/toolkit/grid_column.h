#pragma once
// A column of a grid table view: caption, bound field, visibility, width, position, grouping
// and sorting, what the user may do with it, the editor properties that show its values, and
// its own footer summary. Columns are components of the window (found by name, "col_VAA05").

#include <memory>
#include <string>

#include "platform/memtable/field.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/edit_properties.h"
#include "platform/toolkit/event.h"

namespace qm::ui {

class GridTableView;

enum class SummaryKind : uint8_t { None, Sum, Min, Max, Count, Average };
enum class SortOrder : uint8_t { None, Ascending, Descending };

// What the user may do with a column.
struct ColumnOptions {
    bool editing = true;
    bool filtering = true;
    bool sorting = true;
    bool moving = true;
    bool horz_sizing = true;
    bool grouping = true;
    bool cell_merging = false;
    bool focusing = true;
};

struct ColumnDef {
    std::string name{};
    std::string field{};
    std::string caption{};
    bool visible = true;
    int width = 64;
    int group_index = -1;
    SortOrder sort = SortOrder::None;
    ColumnOptions options{};
    SummaryKind footer_kind = SummaryKind::None;
    std::string footer_format{};
    int64_t tag = 0;
    int band = 0;  // banded views: the band the column sits in
};

class GridColumn : public Component {
public:
    explicit GridColumn(Component* owner);
    ~GridColumn() override;

    std::string ClassName() const override;
    std::string Kind() const override { return "column"; }

    GridTableView* View() const { return view_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    const std::string& FieldName() const { return field_name_; }
    void SetFieldName(std::string name);
    // The bound field in the view's table; nullptr when unbound or the table lacks it.
    Field* GetField() const;
    // The type of the column's values: the field's type; Unknown for an unbound column.
    FieldType ValueType() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    int Width() const { return width_; }
    void SetWidth(int width);
    // Position among the view's columns; setting it moves the column.
    int Index() const;
    void SetIndex(int index);
    // Position among the visible columns; -1 when hidden.
    int VisibleIndex() const;

    // Grouping level (0 first); -1 when the view is not grouped by this column.
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index);
    SortOrder GetSortOrder() const { return sort_order_; }
    void SetSortOrder(SortOrder order);
    // Order among sorted columns (earlier sorts first); -1 when not sorted.
    int SortIndex() const { return sort_index_; }

    ColumnOptions& Options() { return options_; }
    const ColumnOptions& Options() const { return options_; }

    // The editor properties that show and edit the column's values; none by default (values
    // then show the field's display text).
    EditProperties* Properties() const { return properties_.get(); }
    template <class P>
    P& SetProperties() {
        auto p = std::make_unique<P>();
        P& ref = *p;
        properties_ = std::move(p);
        Changed();
        return ref;
    }
    void ClearProperties();

    // The column's own footer summary.
    SummaryKind FooterKind() const { return footer_kind_; }
    const std::string& FooterFormat() const { return footer_format_; }
    void SetFooter(SummaryKind kind, std::string format = {});

    // Adjusts the text a cell shows (record index in the view's data, text to change).
    Event<GridColumn&, int, std::string&> OnGetDisplayText;

    // Banded views: the band that holds the column.
    int BandIndex() const { return band_index_; }
    void SetBandIndex(int index);

    bool DescribedByAnother() const override { return view_ != nullptr; }
    Description Describe() const override;

protected:
    void Publish(PropertyTable& table) const override;

private:
    friend class GridTableView;
    void Changed();

    GridTableView* view_ = nullptr;
    std::string caption_;
    std::string field_name_;
    bool visible_ = true;
    int width_ = 64;
    int group_index_ = -1;
    SortOrder sort_order_ = SortOrder::None;
    int sort_index_ = -1;
    ColumnOptions options_;
    std::unique_ptr<EditProperties> properties_;
    SummaryKind footer_kind_ = SummaryKind::None;
    std::string footer_format_;
    int band_index_ = 0;
    // The bound field, looked up once per structure of the view's table.
    mutable Field* cached_field_ = nullptr;
    mutable uint64_t cached_generation_ = 0;
};

}  // namespace qm::ui
