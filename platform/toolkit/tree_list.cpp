/*
 * Turns an active memory table into a tree with one node per record, each hung under the record
 * whose key matches its parent field. The tree is built lazily by Roots or NodeOfRecord and
 * discarded by Invalidate when the fields, root value, source or table data change. Open nodes are
 * remembered by key text in expanded_, so they stay open across rebuilds. The focused node is read
 * from the table's current record, and SyncFocus raises OnFocusedNodeChanged when that record
 * changes.
 */
#include "platform/toolkit/tree_list.h"

#include <algorithm>
#include <unordered_map>

#include "platform/memtable/memtable.h"
#include "platform/toolkit/edit_properties.h"

namespace qm::ui {

// A column still attached to a tree takes itself out of the tree's column list, so the tree never
// reaches a destroyed column.
TreeListColumn::~TreeListColumn() {
    if (tree_) {
        auto& cols = tree_->columns_;
        cols.erase(std::remove(cols.begin(), cols.end(), this), cols.end());
    }
}

Description TreeListColumn::Describe() const {
    Description d = BaseDescription();
    d.caption = caption_;
    d.visible = visible_;
    d.Set("field", field_);
    return d;
}

TreeList::TreeList(Component* owner) : WinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 150, 300);
}

TreeList::~TreeList() {
    subscription_.Reset();
    for (TreeListColumn* c : columns_) c->tree_ = nullptr;
}

void TreeList::SetDataSource(DataSource* source) {
    subscription_.Reset();
    source_ = source;
    if (source_) subscription_ = source_->Observe([this](const DataChange& c) { OnNotice(c); });
    Invalidate();
    SyncFocus();
}

MemTable* TreeList::Table() const {
    // Null unless the source's table is active, so a closed table reads as no data everywhere.
    MemTable* t = source_ ? source_->DataSet() : nullptr;
    return t && t->Active() ? t : nullptr;
}

void TreeList::SetKeyField(std::string name) {
    key_field_ = std::move(name);
    Invalidate();
}

void TreeList::SetParentField(std::string name) {
    parent_field_ = std::move(name);
    Invalidate();
}

void TreeList::SetRootValue(Variant value) {
    root_value_ = std::move(value);
    Invalidate();
}

TreeListColumn& TreeList::AddColumn(const TreeColumnDef& def) {
    Component* owner = Owner() ? Owner() : this;
    TreeListColumn& c = owner->Create<TreeListColumn>(def.name);
    c.tree_ = this;
    c.field_ = def.field;
    c.caption_ = def.caption;
    c.visible_ = def.visible;
    c.width_ = def.width;
    columns_.push_back(&c);
    return c;
}

void TreeList::OnNotice(const DataChange& change) {
    // UpdateData and StateChanged leave both the tree and the focus alone. Scrolled only moves the
    // current record, so focus is resynced without a rebuild. Any other notice discards the tree
    // first.
    switch (change.notice) {
        case DataNotice::UpdateData:
        case DataNotice::StateChanged:
            return;
        case DataNotice::Scrolled:
            break;
        default:
            Invalidate();
    }
    SyncFocus();
}

std::string TreeList::KeyText(const Variant& v) const {
    // Null keys map to a fixed marker text, so they can still be looked up and remembered as
    // expanded.
    return v.IsNull() ? std::string("\x1e") : v.AsText();
}

// Clears the old nodes and marks the tree built even when there is no active table or key field,
// leaving an empty tree until the next Invalidate.
void TreeList::Build() const {
    nodes_.clear();
    roots_.clear();
    built_ = true;
    MemTable* t = Table();
    if (!t) return;
    Field* key = t->FindField(key_field_);
    Field* parent = t->FindField(parent_field_);
    if (!key) return;
    const int n = t->RecordCount();
    std::unordered_map<std::string, TreeNode*> by_key;
    nodes_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto node = std::make_unique<TreeNode>();
        node->record = i;
        node->key = key->ValueAt(i);
        node->expanded = expanded_.count(KeyText(node->key)) > 0;
        // emplace keeps the first record for a key, so children of a duplicated key hang under the
        // earliest such record.
        by_key.emplace(KeyText(node->key), node.get());
        nodes_.push_back(std::move(node));
    }
    for (int i = 0; i < n; ++i) {
        TreeNode* node = nodes_[static_cast<size_t>(i)].get();
        Variant p = parent ? parent->ValueAt(i) : Variant();
        // A parent equal to the root value, one naming no record, or one naming the node itself
        // leaves the node without a parent, making it a top node below.
        auto it = ValuesEqual(p, root_value_) ? by_key.end() : by_key.find(KeyText(p));
        if (it != by_key.end() && it->second != node) {
            node->parent = it->second;
            it->second->children.push_back(node);
        }
    }
    // Top nodes, then records whose parents form a loop become top nodes themselves, so that
    // every record shows exactly once.
    std::vector<bool> reached(static_cast<size_t>(n), false);
    // Iterative depth-first walk that sets each node's level and marks its record reached; pushing
    // children in reverse visits them in order.
    auto mark = [&](TreeNode* top) {
        std::vector<std::pair<TreeNode*, int>> stack{{top, 0}};
        while (!stack.empty()) {
            auto [node, level] = stack.back();
            stack.pop_back();
            reached[static_cast<size_t>(node->record)] = true;
            node->level = level;
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                stack.emplace_back(*it, level + 1);
        }
    };
    for (auto& node : nodes_) {
        if (!node->parent) {
            roots_.push_back(node.get());
            mark(node.get());
        }
    }
    // Any node not yet reached lies on a parent loop and so still has a parent. For records 0 and
    // 1 naming each other, record 0 is taken out of 1's children and made a top node. Marking it
    // then reaches 1 at level 1, which this loop then skips.
    for (auto& node : nodes_) {
        if (reached[static_cast<size_t>(node->record)]) continue;
        auto& siblings = node->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node.get()), siblings.end());
        node->parent = nullptr;
        roots_.push_back(node.get());
        mark(node.get());
    }
}

const std::vector<TreeNode*>& TreeList::Roots() const {
    if (!built_) Build();
    return roots_;
}

std::vector<TreeNode*> TreeList::AllNodes() const {
    std::vector<TreeNode*> out;
    std::vector<TreeNode*> stack(Roots().rbegin(), Roots().rend());
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// Like AllNodes, but a collapsed node's children are never pushed, so its whole subtree is
// skipped.
std::vector<TreeNode*> TreeList::VisibleNodes() const {
    std::vector<TreeNode*> out;
    std::vector<TreeNode*> stack(Roots().rbegin(), Roots().rend());
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        if (node->expanded) {
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return out;
}

TreeNode* TreeList::NodeOfRecord(int record) const {
    if (!built_) Build();
    // nodes_ is filled in record order, so the record is the index.
    if (record < 0 || record >= static_cast<int>(nodes_.size())) return nullptr;
    return nodes_[static_cast<size_t>(record)].get();
}

std::string TreeList::DisplayText(const TreeNode& node, const TreeListColumn& column) const {
    MemTable* t = Table();
    Field* f = t ? t->FindField(column.FieldName()) : nullptr;
    return f ? f->DisplayTextAt(node.record) : std::string();
}

void TreeList::Expand(TreeNode& node, bool recurse) {
    node.expanded = true;
    expanded_.insert(KeyText(node.key));
    if (recurse) {
        for (TreeNode* c : node.children) Expand(*c, true);
    }
}

void TreeList::Collapse(TreeNode& node) {
    node.expanded = false;
    expanded_.erase(KeyText(node.key));
}

void TreeList::FullExpand() {
    for (TreeNode* node : AllNodes()) Expand(*node);
}

void TreeList::FullCollapse() {
    for (TreeNode* node : AllNodes()) node->expanded = false;
    expanded_.clear();
}

TreeNode* TreeList::FocusedNode() const {
    MemTable* t = Table();
    // The table's RecNo counts from 1 and node records from 0: RecNo 3 gives the node of record 2.
    return t ? NodeOfRecord(t->RecNo() - 1) : nullptr;
}

void TreeList::SetFocusedNode(TreeNode* node) {
    if (node) {
        // Opens every ancestor so the node appears among the visible nodes.
        for (TreeNode* p = node->parent; p; p = p->parent) Expand(*p);
        if (MemTable* t = Table()) t->SetRecNo(node->record + 1);
    }
    SyncFocus();
}

void TreeList::SyncFocus() {
    TreeNode* now = FocusedNode();
    int record = now ? now->record : -1;
    // Fires only when the focused record changes; the previous node is looked up again by record,
    // since the tree may have been rebuilt meanwhile.
    if (record == last_focused_record_) return;
    TreeNode* before = NodeOfRecord(last_focused_record_);
    last_focused_record_ = record;
    OnFocusedNodeChanged(*this, before, now);
}

int TreeList::NodeImageIndex(TreeNode& node, NodeImageKind kind) {
    int index = -1;
    OnGetNodeImageIndex(*this, node, kind, index);
    return index;
}

void TreeList::KeyDown(Key& key, ShiftState shift) {
    WinControl::KeyDown(key, shift);
    if (key == 0) return;
    std::vector<TreeNode*> visible = VisibleNodes();
    TreeNode* focused = FocusedNode();
    auto it = std::find(visible.begin(), visible.end(), focused);
    // With no focused node among the visible ones, i is -1, so Down moves to the first visible
    // node and Up does nothing.
    int i = it == visible.end() ? -1 : static_cast<int>(it - visible.begin());
    switch (key) {
        case keys::Down:
            if (i + 1 < static_cast<int>(visible.size()))
                SetFocusedNode(visible[static_cast<size_t>(i + 1)]);
            key = 0;
            break;
        case keys::Up:
            if (i > 0) SetFocusedNode(visible[static_cast<size_t>(i - 1)]);
            key = 0;
            break;
        case keys::Right:
            if (focused) Expand(*focused);
            key = 0;
            break;
        case keys::Left:
            if (focused) Collapse(*focused);
            key = 0;
            break;
        default:
            break;
    }
}

Description TreeList::Describe() const {
    Description d = Control::Describe();
    d.focused = Focused();
    TreeNode* focused = FocusedNode();
    if (focused) d.Set("focused_record", std::to_string(focused->record));
    for (TreeListColumn* c : columns_) d.children.push_back(c->Describe());
    // NodeImageIndex is non-const because it raises the hook, so the const Describe calls it
    // through this cast.
    auto* self = const_cast<TreeList*>(this);
    // Per shown node, by its place among the rows: its record, and which nodes have children
    // and which of those are open, so that a client draws and names nodes without guessing.
    std::string records, parents, expanded;
    auto add = [](std::string& list, long long value) {
        list += (list.empty() ? "" : ",") + std::to_string(value);
    };
    for (TreeNode* node : VisibleNodes()) {
        // place is the index of the row about to be added, so parent_rows and expanded_rows count
        // rows, not records. If the only rows are record 0, open, and its child record 2, then
        // row_records is "0,2", parent_rows "0" and expanded_rows "0".
        const auto place = static_cast<long long>(d.rows.size());
        add(records, node->record);
        if (node->HasChildren()) add(parents, place);
        if (node->HasChildren() && node->expanded) add(expanded, place);
        // Each row starts with the node's level, then the text of each visible column, then the
        // image index, with the focused node asking for the Selected image.
        std::vector<std::string> cells{std::to_string(node->level)};
        for (TreeListColumn* c : columns_) {
            if (c->Visible()) cells.push_back(DisplayText(*node, *c));
        }
        cells.push_back(std::to_string(self->NodeImageIndex(
            *node, node == focused ? NodeImageKind::Selected : NodeImageKind::Normal)));
        d.rows.push_back(std::move(cells));
    }
    if (!d.rows.empty()) d.Set("row_records", records);
    if (!parents.empty()) d.Set("parent_rows", parents);
    if (!expanded.empty()) d.Set("expanded_rows", expanded);
    return d;
}

}  // namespace qm::ui
