/*
 * Saves and restores a grid view's column layout as XML through the host's grid configuration
 * service. GridLayoutXML writes the current layout, the service's dialog edits it, and
 * ApplyGridLayout reads the result back into view options, columns and footer summaries.
 * KeyedService sets the module, window class and grid name on the service before each load,
 * configure or delete. Views bound to a data source name their entries by field, and others by
 * position. Menu items reach configure, delete and AutoFitColumns, which sizes columns to their
 * captions and first records.
 */
#include "ui/grid_layout.h"

#include <algorithm>

#include "frame/TQmApplication.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/text_measure.h"

namespace qm {
namespace {

// The message-box flags passed with every notice in this file.
constexpr int kInformation = 64;
// AutoFitColumns measures at most this many records.
constexpr int kFittedRecords = 21;
// The format of unlabelled summaries and of every column footer set here.
constexpr const char* kPlainFooterFormat = "0.######";

// A view bound to a data source names its columns by field, whether or not a table is there.
bool IsDataView(const ui::GridTableView& view) { return view.GetDataSource() != nullptr; }

// Walks up the owner chain and answers the nearest Form, or nullptr when none owns the component.
ui::Form* FormOf(const ui::Component& c) {
    for (ui::Component* o = c.Owner(); o; o = o->Owner())
        if (auto* form = dynamic_cast<ui::Form*>(o)) return form;
    return nullptr;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// The service with the layout key given; null without a service.
ComPtr<IQMGridConfig> KeyedService(ui::GridTableView& view, const std::string& grid_name) {
    // The three setters below key the stored layout to module, window class and grid; an empty
    // grid_name falls back to the view's Name.
    TQmApplication& app = QmApplication();
    ComPtr<IQMGridConfig> service = app.GetGridConfig();
    // Without a service the null pointer goes back, and every caller treats that as nothing to do.
    if (!service) return service;
    ui::Form* form = FormOf(view);
    CheckHostCall(service->SetModule(app.ModuleName()), service.Get());
    CheckHostCall(service->SetFormClass(form ? form->ClassName() : std::string()), service.Get());
    CheckHostCall(service->SetGrid(grid_name.empty() ? view.Name() : grid_name), service.Get());
    return service;
}

// `found` lets callers tell an absent attribute from an empty one.
std::string Attribute(IQMXMLNode& node, const char* name, bool* found = nullptr) {
    std::string value;
    bool present = false;
    CheckHostCall(node.GetAttribute(name, value, present), &node);
    if (found) *found = present;
    return value;
}

// Only the text "1" counts as on; an absent attribute or any other text is off.
bool IsOn(IQMXMLNode& node, const char* name) { return Attribute(node, name) == "1"; }

// A flag of an entry when it is there; absent keeps `current`.
bool FlagOr(IQMXMLNode& node, const char* name, bool current) {
    bool found = false;
    const std::string v = Attribute(node, name, &found);
    // For example, an absent Visible keeps the column's current visibility, while "0" hides it.
    return found ? v == "1" : current;
}

// Trims before parsing, so " 120 " gives 120, while "" or "abc" gives the fallback.
int IntegerOr(const std::string& text, int fallback) {
    int64_t n = 0;
    return TryParseInteger(Trim(text), n) ? static_cast<int>(n) : fallback;
}

// Types that allow Sum and Average; Max and Min also accept date types.
bool IsNumeric(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::AutoInc:
        case FieldType::LargeInt:
            return true;
        default:
            return false;
    }
}

bool IsDate(FieldType type) {
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// One footer attribute of an entry: its XML name, the summary kind, and the format used when
// FooterFormat is on.
struct FooterKind {
    const char* attribute;
    ui::SummaryKind kind;
    const char* labelled;
};
// The order of this table is the order in which footer flags are written and applied.
constexpr FooterKind kFooterKinds[] = {
    {"F_Sum", ui::SummaryKind::Sum, "合计(0.######)"},
    {"F_Average", ui::SummaryKind::Average, "平均值(0.######)"},
    {"F_Max", ui::SummaryKind::Max, "最大值(0.######)"},
    {"F_Min", ui::SummaryKind::Min, "最小值(0.######)"},
    {"F_Count", ui::SummaryKind::Count, "共(0)条"},
};

// Used only when writing: true when the column already has a summary of that kind.
bool HasFooterSummary(const ui::GridTableView& view, const ui::GridColumn& column,
                      ui::SummaryKind kind) {
    for (const auto& item : view.FooterSummaries())
        if (item->Column() == &column && item->Kind() == kind) return true;
    return false;
}

void AddFooterSummary(ui::GridTableView& view, ui::GridColumn& column, const FooterKind& wanted,
                      bool labelled, bool data_view) {
    // The kind drops to None when the column's type cannot carry it. For example, Sum on a text
    // column becomes None, and the item is still added so the footer shows its format text. Count
    // is never dropped.
    ui::SummaryKind kind = wanted.kind;
    const FieldType type = column.ValueType();
    // In a data view a column of unknown type keeps only Count.
    if (data_view && type == FieldType::Unknown && kind != ui::SummaryKind::Count)
        kind = ui::SummaryKind::None;
    if ((kind == ui::SummaryKind::Sum || kind == ui::SummaryKind::Average) && !IsNumeric(type))
        kind = ui::SummaryKind::None;
    if ((kind == ui::SummaryKind::Max || kind == ui::SummaryKind::Min) && !IsNumeric(type) &&
        !IsDate(type))
        kind = ui::SummaryKind::None;
    // Labelled entries take the table's text; otherwise the plain format is used, except Count,
    // which gets an empty format.
    std::string format;
    if (labelled)
        format = wanted.labelled;
    else if (wanted.kind != ui::SummaryKind::Count)
        format = kPlainFooterFormat;
    ui::SummaryItem& item = view.AddFooterSummary(&column, kind, format);
    // An item that cannot summarise its column shows its format text instead of a value.
    item.OnGetText = [](const ui::SummaryItem& i, const Variant&, std::string& text) {
        if (i.Kind() == ui::SummaryKind::None) text = i.Format();
    };
    // The column's own footer is set only for real summaries, and always with the plain format.
    if (kind != ui::SummaryKind::None) column.SetFooter(kind, kPlainFooterFormat);
}

void ApplyEntry(ui::GridTableView& view, ui::GridColumn& column, int position, IQMXMLNode& entry,
                bool auto_width, bool cell_merging, bool labelled, bool data_view) {
    // The position is clamped to the last index; for example, entry 9 on a 5-column view goes to
    // index 4.
    column.SetIndex(std::min(position, view.ColumnCount() - 1));
    // A ByBox that is absent or unparsable gives -1, which leaves the column ungrouped.
    column.SetGroupIndex(IntegerOr(Attribute(entry, "ByBox"), -1));
    column.SetVisible(FlagOr(entry, "Visible", column.Visible()));
    column.SetCaption(Attribute(entry, "Caption"));
    // With AutoWidth the saved widths are ignored; AutoFitColumns sizes the columns after all
    // entries are applied.
    if (!auto_width) {
        bool found = false;
        const std::string width = Attribute(entry, "Width", &found);
        if (found) {
            const int w = IntegerOr(width, column.Width());
            // In a banded view the width goes to the column's band when its band index is in
            // range, and to the column otherwise.
            auto* banded = dynamic_cast<ui::GridBandedTableView*>(&view);
            if (banded && column.BandIndex() >= 0 &&
                column.BandIndex() < static_cast<int>(banded->Bands().size()))
                banded->Bands()[static_cast<size_t>(column.BandIndex())].width = w;
            else
                column.SetWidth(w);
        }
    }
    bool has_mode = false, has_name = false;
    const std::string mode = Attribute(entry, "ImeMode", &has_mode);
    const std::string ime = Attribute(entry, "Ime", &has_name);
    // IME settings apply only when both attributes are present and the column's editor supports
    // IME; an unparsable mode becomes -1.
    if (has_mode && has_name && column.Properties() && column.Properties()->HasIme()) {
        column.Properties()->SetImeMode(IntegerOr(mode, -1));
        column.Properties()->SetImeName(ime);
    }
    ui::ColumnOptions& o = column.Options();
    // When the root's CellMerg is off, every column loses merging whatever its entry says.
    o.cell_merging = cell_merging ? FlagOr(entry, "CellMerg", o.cell_merging) : false;
    o.moving = FlagOr(entry, "Move", o.moving);
    o.sorting = FlagOr(entry, "Sort", o.sorting);
    o.filtering = FlagOr(entry, "Filter", o.filtering);
    o.horz_sizing = FlagOr(entry, "Sizing", o.horz_sizing);
    // Each footer attribute set to "1" adds one summary; ApplyGridLayout cleared the old ones
    // before the entries.
    for (const FooterKind& k : kFooterKinds)
        if (IsOn(entry, k.attribute)) AddFooterSummary(view, column, k, labelled, data_view);
}

// A band is shown exactly when at least one of its columns is visible; a band with no columns is
// hidden.
void ShowBandsOfVisibleColumns(ui::GridBandedTableView& view) {
    std::vector<ui::GridBand>& bands = view.Bands();
    for (size_t b = 0; b < bands.size(); ++b) {
        bool shown = false;
        for (ui::GridColumn* c : view.BandColumns(static_cast<int>(b))) shown |= c->Visible();
        bands[b].visible = shown;
    }
}

}  // namespace

// The root carries view-wide flags, then a CustomFilter child holds the filter text, then one "Ie"
// per column in current order. Fixed is forced to "1" for views without a data source, and
// ReadOnly is the inverse of editing.
std::string GridLayoutXML(ui::GridTableView& view, bool fixed, const std::string& filter) {
    const bool data_view = IsDataView(view);
    ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
    IQMXMLDocument& doc = *document;
    ComPtr<IQMXMLNode> root;
    CheckHostCall(doc.CreateRoot("Root", root), &doc);
    const ui::GridViewOptions& v = view.OptionsView();
    auto set = [&doc](IQMXMLNode& node, const char* name, const std::string& value) {
        CheckHostCall(node.SetAttribute(name, value), &doc);
    };
    set(*root, "Indicator", Flag(v.indicator));
    set(*root, "Indicator_Serial", Flag(v.indicator && v.indicator_row_numbers));
    set(*root, "Footer", Flag(v.footer));
    set(*root, "GroupBox", Flag(v.group_by_box));
    set(*root, "Fixed", Flag(data_view ? fixed : true));
    set(*root, "ReadOnly", Flag(!view.OptionsData().editing));
    ComPtr<IQMXMLNode> custom;
    CheckHostCall(root->AppendChild("CustomFilter", custom), &doc);
    CheckHostCall(custom->SetText(filter), &doc);
    // Data views name an entry by its field, others "Col_" plus its position, matching how
    // ApplyGridLayout finds columns.
    for (int i = 0; i < view.ColumnCount(); ++i) {
        ui::GridColumn& c = view.Column(i);
        ComPtr<IQMXMLNode> e;
        CheckHostCall(root->AppendChild("Ie", e), &doc);
        const ui::ColumnOptions& o = c.Options();
        set(*e, "ByBox", std::to_string(c.GroupIndex()));
        set(*e, "Name", data_view ? c.FieldName() : "Col_" + std::to_string(i));
        set(*e, "Caption", c.Caption());
        set(*e, "Visible", Flag(c.Visible()));
        set(*e, "Editing", Flag(o.editing));
        // IME is written only for a mode of 0 or more; ApplyEntry needs both attributes before it
        // applies either.
        if (c.Properties() && c.Properties()->HasIme() && c.Properties()->ImeMode() >= 0) {
            set(*e, "ImeMode", std::to_string(c.Properties()->ImeMode()));
            set(*e, "Ime", c.Properties()->ImeName());
        }
        set(*e, "Sizing", Flag(o.horz_sizing));
        set(*e, "Width", std::to_string(c.Width()));
        set(*e, "Filter", Flag(o.filtering));
        set(*e, "Sort", Flag(o.sorting));
        set(*e, "Move", Flag(o.moving));
        set(*e, "CellMerg", Flag(o.cell_merging));
        // Only data views write footer flags; other views write IsNum "0" and no footer flags, so
        // applying their layout adds no summaries.
        if (data_view) {
            for (const FooterKind& k : kFooterKinds)
                set(*e, k.attribute, Flag(HasFooterSummary(view, c, k.kind)));
        } else {
            set(*e, "IsNum", "0");
        }
    }
    std::string xml;
    CheckHostCall(doc.GetXML(xml), &doc);
    return xml;
}

// Reads the root flags first, then applies each "Ie" entry to its column, then band visibility and
// optional auto-fit.
void ApplyGridLayout(ui::GridTableView& view, IQMXMLNode& root) {
    const bool data_view = IsDataView(view);
    // AutoWidth, CellMerg and FooterFormat are read here but not written by GridLayoutXML; they
    // arrive only in the layout the service answers.
    const bool auto_width = IsOn(root, "AutoWidth");
    const bool serial = IsOn(root, "Indicator_Serial");
    const bool cell_merging = IsOn(root, "CellMerg");
    const bool group_box = IsOn(root, "GroupBox");
    const bool footer = IsOn(root, "Footer");
    const bool labelled = IsOn(root, "FooterFormat");
    bool fixed = true;
    if (data_view) {
        const std::string f = Attribute(root, "Fixed");
        // An absent Fixed or "1" means fixed; views without a data source are always fixed.
        fixed = f.empty() || f == "1";
    }

    // Every path after BeginUpdate ends the update: the catch calls EndUpdate before rethrowing.
    view.BeginUpdate();
    try {
        ui::GridViewOptions& v = view.OptionsView();
        // Row numbers live in the indicator, so Indicator_Serial turns the indicator on.
        v.indicator = serial || IsOn(root, "Indicator");
        v.indicator_row_numbers = serial;
        v.group_by_box = group_box;
        v.footer = footer;
        v.footer_multi_summaries = footer;
        // Automatic column width stays off; auto_width instead fits the columns once through
        // AutoFitColumns.
        v.column_auto_width = false;
        v.group_footers = group_box;
        v.group_summary_aligned = group_box;
        // Cleared so the entries rebuild the footer summaries from scratch.
        view.ClearFooterSummaries();

        int32_t count = 0;
        CheckHostCall(root.GetChildCount(count), &root);
        int position = 0;
        for (int32_t n = 0; n < count; ++n) {
            ComPtr<IQMXMLNode> entry;
            CheckHostCall(root.GetChild(n, entry), &root);
            std::string name;
            CheckHostCall(entry->GetName(name), entry.Get());
            // Other children, such as CustomFilter, are skipped and take no position.
            if (name != "Ie") continue;
            const int i = position++;
            // A fixed layout stops once the entries outnumber the columns; for example, with 3
            // columns entries 3 and 4 are ignored.
            if (fixed && i >= view.ColumnCount()) break;
            ui::GridColumn* column = nullptr;
            // Data views find the column by field name, and other views by position.
            if (data_view)
                column = view.ColumnByField(Attribute(*entry, "Name"));
            else if (i < view.ColumnCount())
                column = &view.Column(i);
            // A field the grid no longer shows is passed over; the entries after it still
            // take their positions.
            if (!column) continue;
            ApplyEntry(view, *column, i, *entry, auto_width, cell_merging, labelled, data_view);
        }
        if (auto* banded = dynamic_cast<ui::GridBandedTableView*>(&view))
            ShowBandsOfVisibleColumns(*banded);
        // Runs after the entries so their Sizing and Sort flags decide which columns fit and how
        // much padding they get.
        if (auto_width) AutoFitColumns(view);
    } catch (...) {
        view.EndUpdate();
        throw;
    }
    view.EndUpdate();
    // A grouped view is expanded fully after the update ends.
    if (view.Grouped()) view.FullExpand();
}

// A data view needs an assigned and opened data set; without one a message is shown and nothing
// changes.
void ConfigureGridLayout(ui::GridTableView& view, bool fixed, const std::string& grid_name,
                         const std::string& filter) {
    TQmApplication& app = QmApplication();
    const bool data_view = IsDataView(view);
    if (data_view && !view.GetDataSource()->DataSet()) {
        app.HostMessageBox("没有指定数据集, 加载表格设置失败.", kInformation);
        return;
    }
    if (data_view && !view.Table()) {
        app.HostMessageBox("没有打开数据集, 加载表格设置失败.", kInformation);
        return;
    }
    try {
        ComPtr<IQMGridConfig> service = KeyedService(view, grid_name);
        if (!service) return;
        // Views without a data source always pass fixed as true.
        const std::string xml = GridLayoutXML(view, data_view ? fixed : true, filter);
        ui::Form* form = FormOf(view);
        bool accepted = false;
        // The dialog is given the form's handle, or 0 when no form owns the view.
        CheckHostCall(service->ShowDialog(form ? form->Handle() : 0, xml, accepted), service.Get());
        // A cancelled dialog or a null layout leaves the view unchanged.
        if (!accepted) return;
        ComPtr<IQMXMLNode> root;
        CheckHostCall(service->GetLayout(root), service.Get());
        if (root) ApplyGridLayout(view, *root);
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(std::string("设置表格设置失败.") + e.what());
    }
}

// Answers true only when a stored layout was applied; it answers false without a service or
// layout, and on failure after a message. Abort is still rethrown.
bool LoadGridLayout(ui::GridTableView& view, const std::string& grid_name) {
    try {
        ComPtr<IQMGridConfig> service = KeyedService(view, grid_name);
        if (!service) return false;
        ComPtr<IQMXMLNode> root;
        CheckHostCall(service->GetLayout(root), service.Get());
        if (!root) return false;
        ApplyGridLayout(view, *root);
        return true;
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        QmApplication().HostMessageBox("加载表格设置失败.", kInformation);
        return false;
    }
}

// Without a service this returns silently; the success message comes only after the delete call
// returned.
void DeleteGridLayout(ui::GridTableView& view, const std::string& grid_name) {
    try {
        ComPtr<IQMGridConfig> service = KeyedService(view, grid_name);
        if (!service) return;
        CheckHostCall(service->DeleteLayout(), service.Get());
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        throw Error("删除表格设置失败.");
    }
    QmApplication().HostMessageBox("删除表格设置成功.", kInformation);
}

void AddGridLayoutItems(ui::MenuItem& parent, const std::string& name, ui::GridTableView& view,
                        const std::string& configure_caption) {
    // The handlers keep this pointer, so the view must outlive the menu items.
    ui::GridTableView* v = &view;
    // Configures with fixed set to true and the other arguments at their defaults.
    parent.Add({.name = name + "_Set",
                .caption = configure_caption,
                .on_click = [v](ui::MenuItem&) { ConfigureGridLayout(*v, true); }});
    parent.Add({.name = name + "_Delete",
                .caption = "删除表格设置",
                .on_click = [v](ui::MenuItem&) { DeleteGridLayout(*v); }});
    parent.Add({.name = name + "_AutoWidth", .caption = "自动宽度", .on_click = [v](ui::MenuItem&) {
                    AutoFitColumns(*v);
                }});
}

ui::PopupMenu& AddGridLayoutMenu(ui::Component& owner, const std::string& name,
                                 ui::GridTableView& view) {
    // The menu is created with `owner` as its owner and becomes the grid's popup menu only when
    // the view has a grid.
    ui::PopupMenu& menu = owner.Create<ui::PopupMenu>(name);
    AddGridLayoutItems(menu.Items(), name, view);
    if (ui::Grid* grid = view.GetGrid()) grid->SetPopupMenu(&menu);
    return menu;
}

// Each column's width is the widest of its caption and the display text of the first records, plus
// 30 when sorting is on and 10 otherwise. For example, caption 60 and widest cell 85 on a sortable
// column give 115. Columns without horz_sizing keep their width.
void AutoFitColumns(ui::GridTableView& view) {
    ui::Grid* grid = view.GetGrid();
    // A view without a grid measures with a default font.
    const ui::Font font = grid ? grid->GetFont() : ui::Font{};
    auto* banded = dynamic_cast<ui::GridBandedTableView*>(&view);
    const int records = std::min(view.RecordCount(), kFittedRecords);
    for (ui::GridColumn* c : view.Columns()) {
        if (!c->Options().horz_sizing) continue;
        std::string caption = c->Caption();
        // A banded column whose band index is in range is measured by its band's caption instead
        // of its own.
        if (banded && c->BandIndex() >= 0 &&
            c->BandIndex() < static_cast<int>(banded->Bands().size()))
            caption = banded->Bands()[static_cast<size_t>(c->BandIndex())].caption;
        int width = ui::TextWidth(font, caption);
        for (int r = 0; r < records; ++r)
            width = std::max(width, ui::TextWidth(font, view.DisplayText(view.Records()[r], *c)));
        c->SetWidth(width + (c->Options().sorting ? 30 : 10));
    }
}

}  // namespace qm
