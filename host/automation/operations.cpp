/*
 * Turns automation messages into acts. FindOperation looks up an op's handler in a fixed table.
 * Each handler reads its fields with the checked accessors, locates the target window and
 * component, and then calls ui::UserInput or the host session. Fields are read only when a handler
 * reaches for them, so a missing or ill-typed field raises Error at that point and names the key.
 * Windows are matched by handle, name, class name or caption, and components are searched through
 * the components each component holds. Handlers answer a JSON object, which is empty when the act
 * has nothing to report.
 */
#include "host/automation/operations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "host/automation/window_json.h"
#include "host/services/host_session.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/row_window.h"
#include "platform/toolkit/tree_list.h"
#include "platform/toolkit/user_input.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::host {

using nlohmann::json;

namespace {

// ---- Fields of a message

std::string Text(const json& message, const char* key) {
    // Unlike TextOr, a null value counts as missing here and raises Error.
    auto it = message.find(key);
    if (it == message.end() || !it->is_string())
        throw Error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

std::string TextOr(const json& message, const char* key, std::string fallback) {
    auto it = message.find(key);
    // A null value takes the fallback like an absent key, so a client may send null to mean the
    // default.
    if (it == message.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw Error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

int64_t Integer(const json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || !it->is_number_integer())
        throw Error(std::string("\"") + key + "\" must be an integer");
    return it->get<int64_t>();
}

int64_t IntegerOr(const json& message, const char* key, int64_t fallback) {
    // Only null or absence gives the fallback. Any other value must be an integer, so 1.5 or "3"
    // still raises Error through Integer.
    return message.contains(key) && !message[key].is_null() ? Integer(message, key) : fallback;
}

// A number the host passes on as a 32-bit integer: one out of that range is refused, never cut.
int32_t Integer32(int64_t value, const char* key) {
    // For example, 3000000000 raises Error rather than wrapping to a negative number.
    if (value < INT32_MIN || value > INT32_MAX)
        throw Error(std::string("\"") + key + "\" must be a 32-bit integer");
    return static_cast<int32_t>(value);
}

// Positions and record numbers are integer fields that must also fit 32 bits.
int Index(const json& message, const char* key) { return Integer32(Integer(message, key), key); }

// ---- Windows and components

// "window": a handle, or a name, class name or caption; without it the innermost modal
// window, else the active one.
ui::Form& TargetWindow(const json& message) {
    ui::Application& app = ui::App();
    auto it = message.find("window");
    if (it == message.end() || it->is_null()) {
        if (ui::Form* f = app.TopModal()) return *f;
        if (ui::Form* f = app.ActiveForm()) return *f;
        throw Error("No window is active");
    }
    // An integer is compared only with handles. A text is compared with the name through SameText,
    // and with the class name or caption exactly. The first open window that matches wins, and any
    // other JSON type matches none.
    for (ui::Form* f : OpenWindows()) {
        if (it->is_number_integer()
                ? f->Handle() == it->get<int64_t>()
                : it->is_string() && (SameText(f->Name(), it->get<std::string>()) ||
                                      f->ClassName() == it->get<std::string>() ||
                                      f->Caption() == it->get<std::string>()))
            return *f;
    }
    throw Error("Window " + it->dump() + " not found");
}

ui::Component* FindDeep(ui::Component& root, std::string_view name) {
    // The root's own lookup is tried before the descent, so a component it finds wins over a
    // deeper one of the same name. The descent follows the order Components gives and is
    // depth-first.
    if (ui::Component* c = root.FindComponent(name)) return c;
    for (ui::Component* c : root.Components())
        if (ui::Component* found = FindDeep(*c, name)) return found;
    return nullptr;
}

ui::Component& Named(const json& message, const std::string& name) {
    ui::Form& window = TargetWindow(message);
    ui::Component* c = FindDeep(window, name);
    if (!c) throw Error("Component " + name + " not found in window " + window.ClassName());
    return *c;
}

template <class T>
T& FindControl(const json& message) {
    ui::Component& c = Named(message, Text(message, "control"));
    // A component of the wrong kind is reported with its class name rather than as not found.
    T* typed = dynamic_cast<T*>(&c);
    if (!typed)
        throw Error("Component " + c.Name() + " (" + c.ClassName() + ") cannot take this act");
    return *typed;
}

ui::GridTableView& ViewOf(ui::Component& c) {
    // A grid view is taken as named. A grid stands for its active view, and raises Error when it
    // shows none.
    if (auto* view = dynamic_cast<ui::GridTableView*>(&c)) return *view;
    if (auto* grid = dynamic_cast<ui::Grid*>(&c)) {
        if (ui::GridTableView* view = grid->ActiveView()) return *view;
        throw Error("Grid " + grid->Name() + " shows no view");
    }
    throw Error("Component " + c.Name() + " is no grid");
}

// A vertical grid's row and cell: "control" names the row, or the grid with "row" the row's
// name; "row" as a text without "control" names a row of the window. "cell" is the cell's
// position, or its field name or caption (0 without it). Empty when the message names no
// vertical grid row.
struct RowTarget {
    ui::VerticalGrid& grid;
    ui::VerticalGridRow& row;
    int cell;
};

std::optional<RowTarget> VerticalGridRowOf(const json& m) {
    // A control that is a row is that row. A control that is a vertical grid needs "row" as the
    // row's name. Without a control, a text "row" must name a row component of the window. Any
    // other control, or a non-text row, yields no target, so callers fall back to their other
    // kinds of component.
    ui::VerticalGridRow* row = nullptr;
    const bool row_named = m.contains("row") && m["row"].is_string();
    if (m.contains("control")) {
        ui::Component& c = Named(m, Text(m, "control"));
        if (auto* r = dynamic_cast<ui::VerticalGridRow*>(&c))
            row = r;
        else if (auto* grid = dynamic_cast<ui::VerticalGrid*>(&c))
            row = &ui::UserInput::RowNamed(*grid, Text(m, "row"));
    } else if (row_named) {
        ui::Component& c = Named(m, Text(m, "row"));
        row = dynamic_cast<ui::VerticalGridRow*>(&c);
        if (!row) throw Error("Component " + c.Name() + " is no row of a vertical grid");
    }
    if (!row) return std::nullopt;
    if (!row->Grid()) throw Error("Row " + row->Name() + " is in no grid");
    int cell = 0;
    // A text cell is resolved through UserInput::CellNamed. An integer must fit 32 bits and is
    // handed to row->Cell before it is kept.
    if (auto it = m.find("cell"); it != m.end() && !it->is_null()) {
        if (it->is_string())
            cell = ui::UserInput::CellNamed(*row, it->get<std::string>());
        else
            row->Cell(cell = Index(m, "cell"));
    }
    return RowTarget{*row->Grid(), *row, cell};
}

// A tree list's node by "record" or by "node", the text it shows.
ui::TreeNode& NodeOf(const ui::TreeList& tree, const json& m) {
    // "record" takes precedence, so a message with both uses the record. With neither, Error names
    // the missing "node" text.
    if (m.contains("record")) return ui::UserInput::NodeOfRecord(tree, Index(m, "record"));
    return ui::UserInput::NodeShowing(tree, Text(m, "node"));
}

// A page by position, or by the page's name or caption.
int PageIndex(const ui::PageControl& pages, const json& m) {
    // A non-text page, including an absent one, goes through Index, which raises Error unless it
    // is an integer. A text picks the first page whose name passes SameText or whose caption is
    // equal.
    if (!m.contains("page") || !m["page"].is_string()) return Index(m, "page");
    std::string wanted = Text(m, "page");
    for (size_t i = 0; i < pages.Pages().size(); ++i) {
        const ui::TabSheet& page = *pages.Pages()[i];
        if (SameText(page.Name(), wanted) || page.Caption() == wanted) return static_cast<int>(i);
    }
    throw Error("Page control " + pages.Name() + " has no page " + wanted);
}

// Focuses a grid's row ("row", its position among the rows shown) or "record".
void FocusGridRow(ui::UserInput& input, ui::GridTableView& view, const json& m) {
    // "record" wins over "row" when both are given. With neither, Error names the missing row.
    if (m.contains("record"))
        input.FocusRecord(view, Index(m, "record"));
    else
        input.FocusRow(view, Index(m, "row"));
}

// The result a message box's button gives: its number, or the caption or name of a button.
ui::ModalResult ButtonResult(const ui::MessageBoxContent& box, const json& button) {
    // A number is accepted only when some button of the box gives that result. Otherwise it falls
    // through to Error.
    if (button.is_number_integer()) {
        ui::ModalResult r = button.get<int>();
        for (const auto& b : box.buttons)
            if (b.second == r) return r;
    } else if (button.is_string()) {
        std::string wanted = button.get<std::string>();
        // A text matches a caption exactly, or the standard name of the button's result through
        // kNames. So "Yes" picks the button giving ui::mr::Yes whatever its caption. Buttons are
        // tried in the box's order. A null or other value matches nothing.
        static const std::pair<const char*, ui::ModalResult> kNames[] = {
            {"OK", ui::mr::Ok},       {"Cancel", ui::mr::Cancel}, {"Abort", ui::mr::Abort},
            {"Retry", ui::mr::Retry}, {"Ignore", ui::mr::Ignore}, {"Yes", ui::mr::Yes},
            {"No", ui::mr::No}};
        for (const auto& [caption, result] : box.buttons) {
            if (caption == wanted) return result;
            for (const auto& [name, r] : kNames)
                if (r == result && SameText(wanted, name)) return result;
        }
    }
    throw Error("The message box has no button " + button.dump());
}

json LogEntryJson(const LogEntry& e) {
    return {{"time", e.Time.DateTimeText()},
            {"level", e.Level},
            {"module", e.Module},
            {"source", e.Source},
            {"action", e.Action},
            {"text", e.Text}};
}

json CellJson(const Variant& v) {
    // Integers of both widths go out as JSON numbers, and any type not listed goes out as the
    // variant's text.
    if (v.IsNull()) return nullptr;
    switch (v.Type()) {
        case VarType::Integer:
        case VarType::Int64:
            return v.AsInt64();
        case VarType::Float:
            return v.AsFloat();
        case VarType::Boolean:
            return v.AsBoolean();
        default:
            return v.AsText();
    }
}

// ---- The operations

json OpExecute(OperationContext& c, const json& m) {
    // Both command and param are checked to fit 32 bits before the session sees them. The param
    // defaults to 0 and the text to empty.
    CommandOutcome out =
        c.session.Execute(Integer32(Integer(m, "command"), "command"),
                          Integer32(IntegerOr(m, "param", 0), "param"), TextOr(m, "text", ""));
    json j = {{"result", out.Result}, {"text", out.Text}};
    // "error_text" appears only when the session reported an error text, so its absence means
    // none.
    if (!out.Error.empty()) j["error_text"] = out.Error;
    return j;
}

json OpMenu(OperationContext& c, const json&) {
    json items = json::array();
    for (const MenuEntry& e : c.session.Menu())
        items.push_back({{"command", e.Command}, {"class", e.FormClass}, {"caption", e.Caption}});
    return {{"items", std::move(items)}};
}

// Rows a description of one grid view may carry at most: a client pages through longer lists.
constexpr int64_t kMostDescribedRows = 100000;

// "row_count" and "rows" of a windows message: how many rows each grid view describes and, by
// the view's name, the first of them.
ui::RowWindowOptions RowWindowsOf(const json& m) {
    ui::RowWindowOptions options;
    // An absent or null row_count takes ui::kDefaultDescribedRows. A count outside 0 to 100000 is
    // refused, not clamped.
    const int64_t count = IntegerOr(m, "row_count", ui::kDefaultDescribedRows);
    if (count < 0 || count > kMostDescribedRows)
        throw Error("\"row_count\" must lie between 0 and " + std::to_string(kMostDescribedRows));
    options.row_count = static_cast<int>(count);
    auto rows = m.find("rows");
    if (rows == m.end() || rows->is_null()) return options;
    if (!rows->is_object())
        throw Error("\"rows\" must be an object naming grid views with their first row");
    // Each first row is keyed by view name. For example, {"rows": {"Orders": 200}} sets
    // first_rows["Orders"] to 200. Negative, fractional or over-INT32_MAX values raise Error.
    for (const auto& [view, first] : rows->items()) {
        if (!first.is_number_integer() || first.get<int64_t>() < 0 ||
            first.get<int64_t>() > INT32_MAX)
            throw Error("the first row of " + view + " in \"rows\" must be an integer from 0");
        options.first_rows[view] = static_cast<int>(first.get<int64_t>());
    }
    return options;
}

json OpWindows(OperationContext&, const json& m) {
    // The scope object lives for the whole answer, around every WindowJson call below.
    ui::RowWindowScope row_windows(RowWindowsOf(m));
    // Any "window" key, even a null one, describes a single window under "window". A null one
    // falls back to the innermost modal or active window.
    if (m.contains("window")) return {{"window", WindowJson(TargetWindow(m))}};
    json windows = json::array();
    for (ui::Form* f : OpenWindows()) windows.push_back(WindowJson(*f));
    return {{"windows", std::move(windows)}};
}

json OpType(OperationContext& c, const json& m) {
    // Vertical grid rows are tried first. Otherwise the control is resolved again and dispatched
    // by type: editors, then bar edits, then grid columns.
    if (auto target = VerticalGridRowOf(m)) {
        c.input.Type(target->grid, target->row, Text(m, "text"), target->cell);
        return json::object();
    }
    ui::Component& target = Named(m, Text(m, "control"));
    if (auto* editor = dynamic_cast<ui::Editor*>(&target))
        c.input.Type(*editor, Text(m, "text"));
    else if (auto* edit = dynamic_cast<ui::BarEdit*>(&target))
        c.input.Type(*edit, Text(m, "text"));
    else if (auto* column = dynamic_cast<ui::GridColumn*>(&target))
        c.input.TypeCell(*column, Text(m, "text"));
    else
        throw Error("Component " + target.Name() + " is no editor");
    return json::object();
}

json OpClear(OperationContext& c, const json& m) {
    // Without a vertical grid row, only an editor can be cleared.
    if (auto target = VerticalGridRowOf(m))
        c.input.Clear(target->grid, target->row, target->cell);
    else
        c.input.Clear(FindControl<ui::Editor>(m));
    return json::object();
}

json OpLeave(OperationContext& c, const json& m) {
    // Naming a bar edit leaves it directly and always reports moved. Any other control, or none,
    // falls back to Tab(true), whose own answer says whether the focus moved.
    if (m.contains("control")) {
        if (auto* edit = dynamic_cast<ui::BarEdit*>(&Named(m, Text(m, "control")))) {
            c.input.Leave(*edit);
            return {{"moved", true}};
        }
    }
    return {{"moved", c.input.Tab(true)}};
}

json OpKey(OperationContext& c, const json& m) {
    // With a control, the keys go to that bar edit. Otherwise they go wherever the focus is.
    if (m.contains("control"))
        c.input.PressKey(FindControl<ui::BarEdit>(m), Text(m, "keys"));
    else
        c.input.PressKey(Text(m, "keys"));
    return json::object();
}

json OpChars(OperationContext& c, const json& m) {
    c.input.TypeChars(Text(m, "text"));
    return json::object();
}

// The magnetic-stripe reader of a desk acts as a keyboard: a swiped card's number arrives in the
// focused control as typed characters, followed by Enter.
json OpSwipe(OperationContext& c, const json& m) {
    c.input.TypeChars(Text(m, "text"));
    c.input.PressKey("Enter");
    return json::object();
}

json OpClick(OperationContext& c, const json& m) {
    c.input.Click(FindControl<ui::Component>(m));
    return json::object();
}

json OpButton(OperationContext& c, const json& m) {
    // A vertical grid row is tried first, then a grid column's cell button, then an editor's
    // button. The button defaults to 0.
    const int button = static_cast<int>(IntegerOr(m, "button", 0));
    if (auto target = VerticalGridRowOf(m))
        c.input.ClickButton(target->grid, target->row, button, target->cell);
    else if (auto* column = dynamic_cast<ui::GridColumn*>(&Named(m, Text(m, "control"))))
        c.input.ClickCellButton(*column, button);
    else
        c.input.ClickButton(FindControl<ui::Editor>(m), button);
    return json::object();
}

json OpDoubleClick(OperationContext& c, const json& m) {
    ui::Control& control = FindControl<ui::Control>(m);
    // Either "row" or "record" makes this a double click on a grid row, and "record" wins when
    // both are present. The control must then be a grid with an active view, or a grid view.
    if (m.contains("row") || m.contains("record")) {
        ui::GridTableView& view = ViewOf(control);
        if (m.contains("record"))
            c.input.DoubleClickRecord(view, Index(m, "record"));
        else
            c.input.DoubleClickRow(view, Index(m, "row"));
    } else {
        c.input.DoubleClick(control);
    }
    return json::object();
}

json OpFocus(OperationContext& c, const json& m) {
    return {{"moved", c.input.Focus(FindControl<ui::WinControl>(m))}};
}

json OpFocusRow(OperationContext& c, const json& m) {
    if (auto target = VerticalGridRowOf(m))
        return {{"moved", c.input.FocusRow(target->grid, target->row, target->cell)}};
    // The grid path answers no moved flag, unlike the vertical grid path.
    FocusGridRow(c.input, ViewOf(FindControl<ui::Component>(m)), m);
    return json::object();
}

json OpSelectTab(OperationContext& c, const json& m) {
    c.input.SelectTab(FindControl<ui::Grid>(m), Index(m, "tab"));
    return json::object();
}

// A click on a column's header sorts its view by it (with "shift", besides the others).
json OpSort(OperationContext& c, const json& m) {
    auto& column = FindControl<ui::GridColumn>(m);
    if (!column.View()) throw Error("Column " + column.Name() + " belongs to no view");
    // "shift" counts only as the boolean true. Any other value, or none, sorts by this column
    // alone.
    bool shift = m.contains("shift") && m["shift"].is_boolean() && m["shift"].get<bool>();
    c.input.ClickHeader(*column.View(), column, shift);
    return json::object();
}

json OpSelectPage(OperationContext& c, const json& m) {
    auto& pages = FindControl<ui::PageControl>(m);
    c.input.SelectPage(pages, PageIndex(pages, m));
    return json::object();
}

// Opens or closes a tree list's node, a grid's group row or a vertical grid's category.
json OpExpandOrCollapse(OperationContext& c, const json& m, bool expand) {
    ui::Component& target = Named(m, Text(m, "control"));
    // A tree list takes "record" or "node". Otherwise VerticalGridRowOf reads the message again,
    // and failing that the target must be a grid or view with an integer row.
    if (auto* tree = dynamic_cast<ui::TreeList*>(&target)) {
        c.input.ExpandNode(*tree, NodeOf(*tree, m), expand);
    } else if (auto row = VerticalGridRowOf(m)) {
        c.input.ExpandRow(row->grid, row->row, expand);
    } else {
        c.input.ExpandRow(ViewOf(target), Index(m, "row"), expand);
    }
    return json::object();
}

json OpExpand(OperationContext& c, const json& m) { return OpExpandOrCollapse(c, m, true); }
json OpCollapse(OperationContext& c, const json& m) { return OpExpandOrCollapse(c, m, false); }

json OpFocusNode(OperationContext& c, const json& m) {
    auto& tree = FindControl<ui::TreeList>(m);
    c.input.ClickNode(tree, NodeOf(tree, m));
    return json::object();
}

// A lookup window: its grid's row is chosen as a person does, by focusing it and confirming
// with the window's default button (Enter when it has none).
json OpPick(OperationContext& c, const json& m) {
    ui::Form& window = TargetWindow(m);
    // An explicit control wins. Otherwise the first grid that ComponentsOf<ui::Grid>(true) returns
    // for the window is used.
    ui::Component* grid = nullptr;
    if (m.contains("control"))
        grid = &FindControl<ui::Component>(m);
    else if (auto grids = window.ComponentsOf<ui::Grid>(true); !grids.empty())
        grid = grids.front();
    if (!grid) throw Error("Window " + window.ClassName() + " has no list to pick from");
    FocusGridRow(c.input, ViewOf(*grid), m);
    // The default button must also be showing and enabled in its chain to be clicked. Otherwise
    // the search goes on, and Enter is pressed when none qualifies.
    for (ui::Button* b : window.ComponentsOf<ui::Button>(true)) {
        if (b->Default() && b->Showing() && b->EnabledInChain()) {
            c.input.Click(*b);
            return json::object();
        }
    }
    c.input.PressKey("Enter");
    return json::object();
}

json OpAnswer(OperationContext& c, const json& m) {
    ui::Form& window = TargetWindow(m);
    // Only a window that presents itself as a message box can be answered. A missing "button"
    // arrives as null and is refused by ButtonResult.
    auto box = window.AsMessageBox();
    if (!box) throw Error("Window " + window.ClassName() + " is no message box");
    ui::ModalResult result = ButtonResult(*box, m.value("button", json()));
    c.input.Answer(window, result);
    // The answer carries the result chosen, which tells a client what a caption or name resolved
    // to.
    return {{"result", result}};
}

json OpActivate(OperationContext& c, const json& m) {
    // Unlike the other window acts, activate does not fall back to the modal or active window.
    if (!m.contains("window")) throw Error("\"window\" names the window to bring to the front");
    c.input.Activate(TargetWindow(m));
    return json::object();
}

json OpClose(OperationContext& c, const json& m) {
    c.input.Close(TargetWindow(m));
    return json::object();
}

json OpLog(OperationContext& c, const json& m) {
    // A negative "since" counts as 0. "count" is the log's Count() taken before the entries are
    // gathered.
    uint64_t since = static_cast<uint64_t>(std::max<int64_t>(0, IntegerOr(m, "since", 0)));
    HostLog& log = *c.session.Context().Log;
    uint64_t count = log.Count();
    json entries = json::array();
    for (const LogEntry& e : log.EntriesSince(since)) entries.push_back(LogEntryJson(e));
    return {{"count", count}, {"entries", std::move(entries)}};
}

json OpQuery(OperationContext& c, const json& m) {
    // Columns are answered by name, and each row as an array in column order, with each cell
    // converted by CellJson.
    ResultSet rs = c.session.ReadOnlyQuery(Text(m, "sql"));
    json columns = json::array();
    for (const ColumnInfo& col : rs.columns) columns.push_back(col.name);
    json rows = json::array();
    for (const auto& row : rs.rows) {
        json r = json::array();
        for (const Variant& v : row) r.push_back(CellJson(v));
        rows.push_back(std::move(r));
    }
    return {{"columns", std::move(columns)}, {"rows", std::move(rows)}};
}

json OpQuit(OperationContext& c, const json&) {
    // This only sets the flag shared through the context. The modal loop is ended separately
    // below.
    c.quit = true;
    // Modal loops end with Cancel so that the host can reach its orderly end.
    if (ui::App().TopModal()) ui::App().Terminate();
    return json::object();
}

// Pairs an op name with its handler, so the table can be a constexpr array scanned at lookup.
struct Operation {
    std::string_view name;
    OperationHandler handle;
};

// In the order of doc/automation.md.
constexpr std::array kOperations{
    Operation{"execute", OpExecute},
    Operation{"menu", OpMenu},
    Operation{"windows", OpWindows},
    Operation{"type", OpType},
    Operation{"clear", OpClear},
    Operation{"leave", OpLeave},
    Operation{"key", OpKey},
    Operation{"chars", OpChars},
    Operation{"swipe", OpSwipe},
    Operation{"click", OpClick},
    Operation{"button", OpButton},
    Operation{"double_click", OpDoubleClick},
    Operation{"focus", OpFocus},
    Operation{"focus_row", OpFocusRow},
    Operation{"select_tab", OpSelectTab},
    Operation{"sort", OpSort},
    Operation{"select_page", OpSelectPage},
    Operation{"expand", OpExpand},
    Operation{"collapse", OpCollapse},
    Operation{"focus_node", OpFocusNode},
    Operation{"pick", OpPick},
    Operation{"answer", OpAnswer},
    Operation{"activate", OpActivate},
    Operation{"close", OpClose},
    Operation{"log", OpLog},
    Operation{"query", OpQuery},
    Operation{"quit", OpQuit},
};

}  // namespace

OperationHandler FindOperation(std::string_view op) {
    // A linear scan with exact, case-sensitive comparison, in which the first entry with the name
    // wins.
    for (const Operation& o : kOperations)
        if (o.name == op) return o.handle;
    return nullptr;
}

std::vector<std::string_view> OperationNames() {
    std::vector<std::string_view> names;
    for (const Operation& o : kOperations) names.push_back(o.name);
    return names;
}

}  // namespace qm::host
