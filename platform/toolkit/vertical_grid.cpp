/*
 * Implements a vertical grid: category, single-editor and multi-editor rows kept in one flat list
 * in display order, with parent links. Each editor row owns cells whose values come from a field
 * bound through the data source, or from the cell itself. The grid keeps one focused (row, cell)
 * and one pending entry in entry_. Typing and choices change the entry, and PostEditValue
 * validates and writes it when the focus moves, the grid is left, Enter or Tab moves on, or the
 * data source asks for data. Row visibility and expansion changes call back into the grid, so a
 * focused row that disappears loses both its focus and its entry.
 */
#include "platform/toolkit/vertical_grid.h"

#include <algorithm>

#include "platform/memtable/memtable.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/text_measure.h"

namespace qm::ui {

// ---- VerticalGridRow

VerticalGridRow::VerticalGridRow(Component* owner, RowKind kind) : Component(owner), kind_(kind) {
    // Category rows start out of the tab order and own no cells. An editor row gets its single
    // cell here. A multi-editor row starts empty and gets its cells through AddCell.
    if (kind_ == RowKind::Category) options_.tab_stop = false;
    if (kind_ == RowKind::Editor) cells_.push_back(std::make_unique<RowCell>());
}

VerticalGridRow::~VerticalGridRow() {
    // Drops the style's free notification and lets the grid remove its pointers to this row.
    // Without this, both would keep a dangling pointer.
    if (header_style_) header_style_->RemoveFreeNotification(this);
    if (grid_) grid_->RowDestroyed(this);
}

std::string VerticalGridRow::ClassName() const {
    // The class name depends on whether the grid has a data source, e.g. an editor row in a bound
    // grid answers "TcxDBEditorRow".
    bool bound = grid_ && grid_->GetDataSource();
    switch (kind_) {
        case RowKind::Category:
            return "TcxCategoryRow";
        case RowKind::Editor:
            return bound ? "TcxDBEditorRow" : "TcxEditorRow";
        default:
            return bound ? "TcxDBMultiEditorRow" : "TcxMultiEditorRow";
    }
}

std::string VerticalGridRow::Kind() const {
    switch (kind_) {
        case RowKind::Category:
            return "category_row";
        case RowKind::Editor:
            return "editor_row";
        default:
            return "multi_editor_row";
    }
}

std::string VerticalGridRow::Caption() const {
    // A multi-editor row without its own caption joins its cells' non-empty captions with single
    // spaces, e.g. cells "From", "" and "To" give "From To".
    if (kind_ != RowKind::MultiEditor || !caption_.empty()) return caption_;
    std::string text;
    for (const auto& c : cells_) {
        if (!c->Caption().empty()) text += (text.empty() ? "" : " ") + c->Caption();
    }
    return text;
}

void VerticalGridRow::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    // An editor row always has its one cell from the constructor, so the caption is copied to that
    // cell as well.
    if (kind_ == RowKind::Editor) cells_[0]->SetCaption(caption_);
}

void VerticalGridRow::SetVisible(bool visible) {
    // Only a real change notifies the grid, which may then drop the focus from a row that is no
    // longer shown.
    if (visible == visible_) return;
    visible_ = visible;
    if (grid_) grid_->RowVisibilityChanged();
}

void VerticalGridRow::SetExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    if (grid_) grid_->RowVisibilityChanged();
}

void VerticalGridRow::SetHeaderStyle(Style* style) {
    // Moves the free notification from the old style to the new one, so Notification clears
    // header_style_ when the style is destroyed.
    if (header_style_) header_style_->RemoveFreeNotification(this);
    header_style_ = style;
    if (header_style_) header_style_->FreeNotification(this);
}

void VerticalGridRow::Notification(Component* removed) {
    if (removed == header_style_) header_style_ = nullptr;
}

// Counts ancestors: a top-level row is 0, and a row inside a category that sits inside another
// category is 2.
int VerticalGridRow::Level() const {
    int level = 0;
    for (VerticalGridRow* p = parent_; p; p = p->parent_) ++level;
    return level;
}

RowCell& VerticalGridRow::Cell(int index) const {
    // Callers also use this purely as an index check, relying on the Error for an index outside
    // 0..CellCount()-1.
    if (index < 0 || index >= static_cast<int>(cells_.size())) {
        throw Error("Row " + Name() + " has no cell " + std::to_string(index));
    }
    return *cells_[static_cast<size_t>(index)];
}

RowCell& VerticalGridRow::AddCell(const CellDef& def) {
    // Only a multi-editor row grows. A row already in a grid binds its new cell at once.
    if (kind_ != RowKind::MultiEditor) throw Error("Row " + Name() + " holds one cell only");
    auto cell = std::make_unique<RowCell>();
    cell->SetCaption(def.caption);
    cell->SetFieldName(def.field);
    cell->SetEditing(def.editing);
    cell->SetWidth(def.width);
    cells_.push_back(std::move(cell));
    if (grid_) grid_->BindCells(*this);
    return *cells_.back();
}

void VerticalGridRow::Publish(PropertyTable& table) const {
    Component::Publish(table);
    auto* self = const_cast<VerticalGridRow*>(this);
    PublishCaptionVisible(table, self);
    if (!cells_.empty()) {
        // The Properties object is published only for rows with cells, so category rows have none.
        table.AddObject("Properties", [self]() -> Persistent* { return &self->Properties(); });
    }
}

Description VerticalGridRow::Describe() const {
    Description d = BaseDescription();
    d.caption = Caption();
    d.visible = visible_;
    d.Set("level", std::to_string(Level()));
    // A category's description stops after its caption, visibility, level and expansion state.
    if (kind_ == RowKind::Category) {
        d.Set("expanded", expanded_ ? "1" : "0");
        return d;
    }
    if (grid_) {
        // For editor rows, enabled, focused and value describe cell 0. The value is the pending
        // editing text while cell 0 is focused, and the stored value's display text otherwise.
        d.enabled = grid_->CellEditable(*this, 0);
        d.focused = grid_->FocusedRow() == this;
        d.value = d.focused && grid_->FocusedCellIndex() == 0 ? grid_->EditingText()
                                                              : grid_->CellDisplayText(*this, 0);
    }
    d.Set("tab_stop", options_.tab_stop ? "1" : "0");
    if (header_style_) d.Set("header_style", header_style_->Name());
    if (!hint_.empty()) d.Set("hint", hint_);
    if (!cells_[0]->FieldName().empty()) d.Set("field", cells_[0]->FieldName());
    d.Set("editor_kind", cells_[0]->Properties().EditorKind());
    // A multi-editor row adds one child description per cell, each with its own focus state and
    // value.
    if (kind_ == RowKind::MultiEditor) {
        for (int i = 0; i < CellCount(); ++i) {
            Description c;
            c.kind = "cell";
            c.caption = cells_[static_cast<size_t>(i)]->Caption();
            if (grid_) {
                bool focused = grid_->FocusedRow() == this && grid_->FocusedCellIndex() == i;
                c.value = focused ? grid_->EditingText() : grid_->CellDisplayText(*this, i);
                c.enabled = grid_->CellEditable(*this, i);
                c.focused = focused;
            }
            const auto& cell = *cells_[static_cast<size_t>(i)];
            c.Set("editor_kind", cell.Properties().EditorKind());
            if (!cell.FieldName().empty()) c.Set("field", cell.FieldName());
            // Each cell carries its own editor's items and buttons.
            cell.Properties().DescribeTo(c);
            d.children.push_back(std::move(c));
        }
    }
    // The row-level description also carries cell 0's editor details.
    cells_[0]->Properties().DescribeTo(d);
    return d;
}

// ---- VerticalGrid

VerticalGrid::VerticalGrid(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 300, 400);
}

VerticalGrid::~VerticalGrid() {
    // Stops observing first, then detaches every row, so a row destroyed later does not call
    // RowDestroyed on a grid that is gone.
    subscription_.Reset();
    for (VerticalGridRow* r : rows_) r->grid_ = nullptr;
}

std::string VerticalGrid::ClassName() const {
    return source_ ? "TcxDBVerticalGrid" : "TcxVerticalGrid";
}

void VerticalGrid::SetDataSource(DataSource* source) {
    // The old subscription ends before the source changes. Every cell is then rebound by field
    // name, and the pending entry is dropped because it belonged to the previous data.
    subscription_.Reset();
    source_ = source;
    if (source_) subscription_ = source_->Observe([this](const DataChange& c) { OnNotice(c); });
    for (VerticalGridRow* r : rows_) BindCells(*r);
    CancelEdit();
}

MemTable* VerticalGrid::Table() const {
    // Answers null unless the source has a data set and that data set is active.
    MemTable* t = source_ ? source_->DataSet() : nullptr;
    return t && t->Active() ? t : nullptr;
}

void VerticalGrid::OnNotice(const DataChange& change) {
    // Notices raised while WriteCell writes a bound field are ignored, so posting an entry cannot
    // cancel or re-post itself.
    if (WritingCell()) return;
    switch (change.notice) {
        // A modified entry is posted with raise set, so a validation failure propagates to whoever
        // asked for the data.
        case DataNotice::UpdateData:
            if (entry_.Modified()) PostEditValue(true);
            return;
        case DataNotice::StateChanged:
            return;
        case DataNotice::RecordChanged:
            // Another field of the record changing leaves the entry being made alone.
            if (change.field && focused_ && focused_->CellCount() > 0 &&
                !SameText(change.field->Name(), focused_->Cell(focused_cell_).FieldName())) {
                return;
            }
            CancelEdit();
            return;
        default:
            // Any other notice discards the pending entry.
            CancelEdit();
    }
}

VerticalGridRow& VerticalGrid::AddRow(RowKind kind, const RowDef& def) {
    // The parent must already be in this grid, or the insertion search below would not find it.
    if (def.parent && def.parent->grid_ != this) throw Error("Parent row is not in grid " + Name());
    // Rows belong to the grid's owner when it has one, otherwise to the grid itself.
    Component* owner = Owner() ? Owner() : this;
    VerticalGridRow& row = owner->Create<VerticalGridRow>(def.name, kind);
    row.grid_ = this;
    row.SetCaption(def.caption);
    // The field name is set before BindCells, so the editor cell binds to its field.
    if (kind == RowKind::Editor) row.cells_[0]->SetFieldName(def.field);
    row.visible_ = def.visible;
    row.expanded_ = def.expanded;
    // Category rows keep the tab_stop false set by their constructor, whatever def says.
    if (kind != RowKind::Category) row.options_.tab_stop = def.tab_stop;
    row.options_.editing = def.editing;
    row.SetHeaderStyle(def.header_style);
    row.hint_ = def.hint;
    row.height_ = def.height;
    row.SetTag(def.tag);
    BindCells(row);
    row.parent_ = def.parent;
    // Keeps rows_ in depth-first display order. E.g. for [A, A1, A1a, B], where A1 is A's child
    // and A1a is A1's, a new child of A goes after A1a and before B.
    if (def.parent) {
        // After the last row the category already holds (at any depth).
        auto last = std::find(rows_.begin(), rows_.end(), def.parent);
        for (auto it = last + 1; it != rows_.end(); ++it) {
            bool inside = false;
            // A row is inside the category when def.parent is among its ancestors. The first row
            // that is not ends the category's run.
            for (VerticalGridRow* p = (*it)->parent_; p; p = p->parent_)
                inside = inside || p == def.parent;
            if (!inside) break;
            last = it;
        }
        rows_.insert(last + 1, &row);
        def.parent->children_.push_back(&row);
    } else {
        rows_.push_back(&row);
    }
    return row;
}

VerticalGridRow& VerticalGrid::AddCategory(const RowDef& def) {
    return AddRow(RowKind::Category, def);
}

VerticalGridRow& VerticalGrid::AddMultiEditorRow(const RowDef& def,
                                                 const std::vector<CellDef>& cells) {
    VerticalGridRow& row = AddRow(RowKind::MultiEditor, def);
    for (const CellDef& c : cells) row.AddCell(c);
    return row;
}

void VerticalGrid::RowDestroyed(VerticalGridRow* row) {
    // Removes the row from the flat list and from every child list. Its children become top-level
    // rows. A destroyed focused row loses the focus without OnFocusedRowChanged.
    rows_.erase(std::remove(rows_.begin(), rows_.end(), row), rows_.end());
    for (VerticalGridRow* r : rows_) {
        auto& kids = r->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), row), kids.end());
        if (r->parent_ == row) r->parent_ = nullptr;
    }
    if (focused_ == row) {
        focused_ = nullptr;
        focused_cell_ = 0;
        entry_.Reset();
    }
}

void VerticalGrid::RowVisibilityChanged() {
    // A focused row that disappears loses the focus and its entry.
    if (focused_ && !RowShown(*focused_)) {
        VerticalGridRow* old = focused_;
        focused_ = nullptr;
        focused_cell_ = 0;
        entry_.Reset();
        OnFocusedRowChanged(*this, old, nullptr);
    }
}

bool VerticalGrid::RowShown(const VerticalGridRow& row) const {
    // A row is shown only when it and every ancestor are visible and every ancestor is expanded.
    if (!row.visible_) return false;
    for (VerticalGridRow* p = row.parent_; p; p = p->parent_) {
        if (!p->visible_ || !p->expanded_) return false;
    }
    return true;
}

std::vector<VerticalGridRow*> VerticalGrid::ShownRows() const {
    std::vector<VerticalGridRow*> out;
    for (VerticalGridRow* r : rows_) {
        if (RowShown(*r)) out.push_back(r);
    }
    return out;
}

// ---- Values

Field* VerticalGrid::CellField(const VerticalGridRow& row, int cell) const {
    // Category rows have no field. Cell raises for an index out of range.
    if (row.IsCategory()) return nullptr;
    return row.Cell(cell).link_.GetField();
}

Variant VerticalGrid::CellValue(const VerticalGridRow& row, int cell) const {
    if (row.IsCategory()) return {};
    const RowCell& c = row.Cell(cell);
    // A bound cell reads its field, and an unbound cell answers its own stored value.
    return c.link_.Bound() ? c.link_.Value() : c.value_;
}

std::string VerticalGrid::CellDisplayText(const VerticalGridRow& row, int cell) const {
    if (row.IsCategory()) return {};
    return row.Cell(cell).Properties().DisplayText(CellValue(row, cell));
}

bool VerticalGrid::CellEditable(const VerticalGridRow& row, int cell) const {
    // Editable only when the grid, the row and the cell all allow editing, the editor is not
    // read-only and, for a bound cell, the field can be modified.
    if (row.IsCategory() || !data_.editing || !row.options_.editing) return false;
    const RowCell& c = row.Cell(cell);
    if (!c.Editing() || c.Properties().ReadOnly()) return false;
    return !c.link_.Bound() || c.link_.CanModify();
}

void VerticalGrid::WriteCell(VerticalGridRow& row, int cell, const Variant& value) {
    RowCell& c = row.Cell(cell);
    if (c.link_.Bound()) {
        // The guard raises writing_cells_ for exactly the duration of the field write, including
        // when Write throws, so OnNotice skips the notices this write causes.
        struct Writing {
            int& depth;
            explicit Writing(int& d) : depth(++d) {}
            ~Writing() { --depth; }
        } writing(writing_cells_);
        c.link_.Write(value);
    } else {
        // An unbound cell stores the value directly, and no data notice follows.
        c.value_ = value;
    }
}

void VerticalGrid::BindCells(VerticalGridRow& row) {
    for (auto& c : row.cells_) c->link_.Bind(source_, c->FieldName(), nullptr);
}

bool VerticalGrid::WritingCell() const { return writing_cells_ > 0; }

void VerticalGrid::SetCellValue(VerticalGridRow& row, int cell, const Variant& value) {
    if (row.IsCategory()) throw Error("Category row " + row.Name() + " holds no value");
    // A value set by code on the focused cell drops the pending entry first, so a later post
    // cannot overwrite it.
    if (&row == focused_ && cell == focused_cell_) CancelEdit();
    WriteCell(row, cell, value);
}

// ---- Focus

bool VerticalGrid::FocusableCell(const VerticalGridRow& row) const {
    return !row.IsCategory() && RowShown(row) && row.options_.focusing;
}

// Posts the entry. A validation or write failure goes to the application's exception handler and
// becomes false, so callers keep the focus where it is. With no modified entry this answers true.
bool VerticalGrid::ReportRefusal() {
    try {
        PostEditValue(true);
        return true;
    } catch (...) {
        Application::Current().HandleException(std::current_exception());
        return false;
    }
}

bool VerticalGrid::FocusRow(VerticalGridRow* row, int cell) {
    if (row) {
        // A category row always uses cell 0. A null row removes the focus, after posting the
        // entry.
        if (row->grid_ != this) throw Error("Row is not in grid " + Name());
        if (!RowShown(*row)) throw Error("Row " + row->Name() + " is not shown");
        if (!row->IsCategory())
            row->Cell(cell);
        else
            cell = 0;
    }
    // Focusing the cell already focused posts nothing and fires nothing.
    if (row == focused_ && cell == focused_cell_) return true;
    // The pending entry must be accepted before the focus moves. A refusal leaves focus and entry
    // unchanged.
    if (!ReportRefusal()) return false;
    VerticalGridRow* old = focused_;
    focused_ = row;
    focused_cell_ = cell;
    entry_.Reset();
    if (row) MakeRowVisible(*row);
    if (row && !row->IsCategory()) {
        const EditProperties& p = row->Cell(cell).Properties();
        // The editor's IME is switched on only when it has one and names it.
        if (p.HasIme() && !p.ImeName().empty())
            Application::Current().GetScreen().ActivateIme(p.ImeName());
    }
    // The event fires only when the row changes, not when only the cell within the same row
    // changes.
    if (old != row) OnFocusedRowChanged(*this, old, row);
    return true;
}

// E.g. rows R1 (tab stop), category C, R2 (two cells, tab stop) and R3 (no tab stop). With (R2,0)
// focused, cells are [(R1,0),(R2,0),(R2,1)] and current is 1, so forward gives (R2,1). Forward
// again gives nullptr, because there is no wrap. A focused non-tab-stop cell still enters the
// list, so movement continues from its place.
VerticalGridRow* VerticalGrid::NextTabStop(bool forward, int* cell_out) const {
    // Cells in display order: (row, cell) pairs of shown, focusable tab-stop rows.
    std::vector<std::pair<VerticalGridRow*, int>> cells;
    int current = -1;
    for (VerticalGridRow* r : rows_) {
        if (!FocusableCell(*r)) continue;
        for (int i = 0; i < r->CellCount(); ++i) {
            if (r == focused_ && i == focused_cell_) current = static_cast<int>(cells.size());
            if (r->options_.tab_stop || (r == focused_ && i == focused_cell_))
                cells.emplace_back(r, i);
        }
    }
    // With nothing focused, forward starts at the first cell and backward at the last.
    int next = current < 0 ? (forward ? 0 : static_cast<int>(cells.size()) - 1)
                           : current + (forward ? 1 : -1);
    // A focused category (or a row without focusing) is not in the list. Forward takes the first
    // cell whose row comes after it in rows_, and backward the last one before it.
    if (current < 0 && focused_) {
        // The focused row is not among the cells (a category): continue from its place.
        auto pos = std::find(rows_.begin(), rows_.end(), focused_);
        next = -1;
        for (size_t i = 0; i < cells.size(); ++i) {
            auto at = std::find(rows_.begin(), rows_.end(), cells[i].first);
            if (forward && at > pos) {
                next = static_cast<int>(i);
                break;
            }
            if (!forward && at < pos) next = static_cast<int>(i);
        }
    }
    // Past either end, or with no cells at all, the answer is nullptr.
    if (next < 0 || next >= static_cast<int>(cells.size())) return nullptr;
    if (cell_out) *cell_out = cells[static_cast<size_t>(next)].second;
    return cells[static_cast<size_t>(next)].first;
}

bool VerticalGrid::GoToNextCell(bool forward) {
    // The entry is posted before the target is sought. At the end of the list the entry stays
    // posted and the focus stays put.
    if (!ReportRefusal()) return false;
    int cell = 0;
    VerticalGridRow* next = NextTabStop(forward, &cell);
    if (!next) return false;
    return FocusRow(next, cell);
}

// ---- Editing

std::string VerticalGrid::EditingText() const {
    // Shows the pending entry's text over the cell's value, passed through the editor's Obscured.
    if (!focused_ || focused_->IsCategory()) return {};
    const EditProperties& p = focused_->Cell(focused_cell_).Properties();
    return p.Obscured(entry_.ShownText(p, CellValue(*focused_, focused_cell_)));
}

void VerticalGrid::SetEditText(std::string_view text) {
    // Only an editable cell whose editor takes text accepts text. The text stays in the entry
    // until it is posted.
    if (!focused_ || !CellEditable(*focused_, focused_cell_)) {
        throw Error("Row " + (focused_ ? focused_->Name() : std::string("(none)")) +
                    " cannot be edited");
    }
    const EditProperties& p = focused_->Cell(focused_cell_).Properties();
    if (!p.TakesText()) throw Error("Row " + focused_->Name() + " takes no typed text");
    entry_.SetText(p, text, *this);
}

void VerticalGrid::SetEntry(const Variant& entry) {
    if (!focused_ || !CellEditable(*focused_, focused_cell_)) {
        throw Error("Row " + (focused_ ? focused_->Name() : std::string("(none)")) +
                    " cannot be edited");
    }
    const EditProperties& p = focused_->Cell(focused_cell_).Properties();
    // Choose decides whether the choice is complete. If so, it is posted at once with raise set,
    // so a refusal propagates to the caller.
    if (entry_.Choose(p, entry, *this)) PostEditValue(true);
}

bool VerticalGrid::PostEditValue(bool raise) {
    // Nothing modified, or no focused row, is a success without writing.
    if (!entry_.Modified() || !focused_) return true;
    VerticalGridRow& row = *focused_;
    const EditProperties& p = row.Cell(focused_cell_).Properties();
    // Validation turns the entry into the value to store. On failure, raise chooses between
    // throwing ValidationError and answering false.
    ValidationResult r = entry_.Validate(p, *this);
    if (!r.ok) {
        if (raise) throw ValidationError(r.error_text);
        return false;
    }
    try {
        WriteCell(row, focused_cell_, r.value);
    } catch (const Error& e) {
        if (raise) throw ValidationError(e.Message());
        return false;
    }
    // The entry is reset before the events run, so handlers see the stored value. The editor's
    // handler runs before the grid's.
    entry_.Reset();
    p.OnEditValueChanged(*this);
    OnEditValueChanged(*this, row);
    return true;
}

void VerticalGrid::CancelEdit() { entry_.Reset(); }

void VerticalGrid::ClickButton(VerticalGridRow& row, int cell, int button) {
    auto* buttons = dynamic_cast<ButtonEditProperties*>(&row.Cell(cell).Properties());
    if (!buttons) throw Error("Row " + row.Name() + " has no buttons");
    // The grid checks the button editor and the row's show_edit_buttons option. The button index
    // is left to ButtonEditProperties.
    if (!row.options_.show_edit_buttons) throw Error("Row " + row.Name() + " shows no buttons");
    buttons->ClickButton(*this, button);
}

// ---- Geometry

int VerticalGrid::DefaultRowHeight() const { return LineHeight(GetFont()) + 4; }

Rect VerticalGrid::RowRect(const VerticalGridRow& row) const {
    // A hidden row, a row scrolled above top_row_, or a row starting at or below the client bottom
    // gets an empty rect. E.g. with default height 20, top_row_ 1 and shown rows A, B, C: A is
    // empty, B is at y 0 and C at y 20.
    if (!RowShown(row)) return {};
    int y = 0;
    int index = 0;
    const int width = ClientRect().Width();
    for (VerticalGridRow* r : rows_) {
        if (!RowShown(*r)) continue;
        int h = r->height_ > 0 ? r->height_ : DefaultRowHeight();
        if (index >= top_row_) {
            if (r == &row) {
                Rect rect = Rect::FromSize(0, y, width, h);
                return rect.top >= ClientRect().Height() ? Rect{} : rect;
            }
            y += h;
        } else if (r == &row) {
            return {};
        }
        ++index;
    }
    return {};
}

Rect VerticalGrid::CellRect(const VerticalGridRow& row, int cell) const {
    Rect r = RowRect(row);
    if (r.IsEmpty() || row.IsCategory()) return r;
    // Cells share the width right of the header in proportion to their widths, each counted as at
    // least 1. The last cell takes the remainder, e.g. widths 1,1,1 over 100 pixels give 33, 33
    // and 34.
    const int left = std::min(header_width_, r.right);
    const int count = row.CellCount();
    int total_width = 0;
    for (int i = 0; i < count; ++i) total_width += std::max(1, row.Cell(i).Width());
    int x = left;
    const int area = r.right - left;
    for (int i = 0; i < count; ++i) {
        int w = area * std::max(1, row.Cell(i).Width()) / total_width;
        if (i == count - 1) w = r.right - x;
        if (i == cell) return {x, r.top, x + w, r.bottom};
        x += w;
    }
    return {};
}

// A row above top_row_ becomes the top row. A row below it scrolls the grid until the rows from
// top_row_ through it fit. A row taller than the client area stops at being the top row.
void VerticalGrid::MakeRowVisible(const VerticalGridRow& row) {
    std::vector<VerticalGridRow*> shown = ShownRows();
    auto it = std::find(shown.begin(), shown.end(), &row);
    if (it == shown.end()) return;
    int index = static_cast<int>(it - shown.begin());
    if (index < top_row_) {
        top_row_ = index;
        return;
    }
    // Scroll down until the row's bottom fits in the client area.
    const int height = ClientRect().Height();
    while (top_row_ < index) {
        int y = 0;
        for (int i = top_row_; i <= index; ++i) {
            VerticalGridRow* r = shown[static_cast<size_t>(i)];
            y += r->height_ > 0 ? r->height_ : DefaultRowHeight();
        }
        if (y <= height) break;
        ++top_row_;
    }
}

// ---- Input

bool VerticalGrid::WantsKey(Key key, ShiftState shift) const {
    // Claims Return, Tab and Escape only when the grid would act on them. E.g. Tab on the last tab
    // stop with nothing modified answers false, so Tab can leave the grid.
    switch (key) {
        case keys::Return:
            return FocusedCellBreaksLine() ||
                   (behavior_.go_to_next_cell_on_enter && (entry_.Modified() || NextTabStop(true)));
        case keys::Tab:
            return behavior_.go_to_next_cell_on_tab &&
                   (entry_.Modified() || NextTabStop(!(shift & shift::Shift)));
        case keys::Escape:
            return entry_.Modified();
        default:
            return false;
    }
}

void VerticalGrid::KeyDown(Key& key, ShiftState shift) {
    // A base handler may consume the key by setting it to 0.
    WinControl::KeyDown(key, shift);
    if (key == 0) return;
    // Steps through shown rows, skipping rows without focusing (categories can be focused),
    // starting from the focused row or from the edge. Past the end no row changes, but the entry
    // is still posted.
    auto move_shown = [&](int step) {
        std::vector<VerticalGridRow*> shown = ShownRows();
        auto it = std::find(shown.begin(), shown.end(), focused_);
        int i = it == shown.end() ? (step > 0 ? -1 : static_cast<int>(shown.size()))
                                  : static_cast<int>(it - shown.begin());
        for (i += step; i >= 0 && i < static_cast<int>(shown.size()); i += step) {
            if (shown[static_cast<size_t>(i)]->options_.focusing) {
                FocusRow(shown[static_cast<size_t>(i)]);
                return;
            }
        }
        ReportRefusal();
    };
    switch (key) {
        case keys::Return:
            // In a memo the key goes on to type its line break, as in a memo editor.
            if (FocusedCellBreaksLine()) break;
            // Without moving on, Enter only posts a modified entry. With neither, the key passes
            // on.
            if (behavior_.go_to_next_cell_on_enter) {
                GoToNextCell(true);
                key = 0;
            } else if (entry_.Modified()) {
                ReportRefusal();
                key = 0;
            }
            break;
        case keys::Tab:
            if (behavior_.go_to_next_cell_on_tab) {
                // Shift reverses the direction.
                GoToNextCell(!(shift & shift::Shift));
                key = 0;
            }
            break;
        case keys::Escape:
            // Escape discards a modified entry. Otherwise it passes on.
            if (entry_.Modified()) {
                CancelEdit();
                key = 0;
            }
            break;
        // Up and Down are consumed even when no row follows.
        case keys::Down:
            move_shown(1);
            key = 0;
            break;
        case keys::Up:
            move_shown(-1);
            key = 0;
            break;
        case keys::Right:
        case keys::Left:
            // On a category, Right expands and Left collapses. On other rows the key passes on.
            if (focused_ && focused_->IsCategory()) {
                focused_->SetExpanded(key == keys::Right);
                key = 0;
            }
            break;
        default:
            break;
    }
}

void VerticalGrid::KeyPress(char& ch) {
    WinControl::KeyPress(ch);
    // Characters reach only an editable focused cell. AfterChar answers the new entry, or nothing
    // when the character does not change it, in which case the character passes on.
    if (ch == 0 || !focused_ || focused_->IsCategory() || !CellEditable(*focused_, focused_cell_))
        return;
    const EditProperties& p = focused_->Cell(focused_cell_).Properties();
    std::optional<Variant> typed = entry_.AfterChar(p, CellValue(*focused_, focused_cell_), ch);
    if (!typed) return;
    if (p.TakesText())
        SetEditText(typed->AsText());
    else
        SetEntry(*typed);
    ch = 0;
}

bool VerticalGrid::InsertText(std::string_view text) {
    if (!focused_ || focused_->IsCategory() || !CellEditable(*focused_, focused_cell_))
        return false;
    const EditProperties& p = focused_->Cell(focused_cell_).Properties();
    if (!p.TakesText()) return false;
    // Appends to the text being typed rather than replacing it. Editors that take no text answer
    // false.
    SetEditText(entry_.TypingText(p, CellValue(*focused_, focused_cell_)) + std::string(text));
    return true;
}

bool VerticalGrid::FocusedCellBreaksLine() const {
    return focused_ && !focused_->IsCategory() && CellEditable(*focused_, focused_cell_) &&
           EditEntry::EnterBreaksLine(focused_->Cell(focused_cell_).Properties());
}

// Leaving the grid first posts the entry. A refusal keeps the focus inside.
bool VerticalGrid::DoExit() {
    if (!ReportRefusal()) return false;
    return WinControl::DoExit();
}

void VerticalGrid::Notification(Component* removed) { WinControl::Notification(removed); }

Description VerticalGrid::Describe() const {
    Description d = Control::Describe();
    d.focused = Focused();
    if (focused_) d.Set("focused_row", focused_->Name());
    for (VerticalGridRow* r : rows_) {
        Description rd = r->Describe();
        // Visibility is replaced with RowShown, so a row inside a collapsed category reports
        // itself hidden.
        rd.visible = RowShown(*r);
        d.children.push_back(std::move(rd));
    }
    return d;
}

}  // namespace qm::ui
