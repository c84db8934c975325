#pragma once
// A tree list over a memory table: each record is a node whose parent is the record whose key
// field equals its parent field; records whose parent field holds the root value (or names no
// record) are top nodes. The focused node is the table's current record, as in grids. Node
// images come from a hook, as windows choose them (a node with children or expanded one image,
// others another).

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/toolkit/control.h"

namespace qm {
class Field;
class MemTable;
}  // namespace qm

namespace qm::ui {

class TreeList;

struct TreeColumnDef {
    std::string name{};
    std::string field{};
    std::string caption{};
    bool visible = true;
    int width = 100;
};

class TreeListColumn : public Component {
public:
    explicit TreeListColumn(Component* owner) : Component(owner) {}
    ~TreeListColumn() override;
    std::string ClassName() const override { return "TcxDBTreeListColumn"; }
    std::string Kind() const override { return "tree_column"; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& FieldName() const { return field_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }

    bool DescribedByAnother() const override { return tree_ != nullptr; }
    Description Describe() const override;

private:
    friend class TreeList;
    TreeList* tree_ = nullptr;
    std::string caption_;
    std::string field_;
    bool visible_ = true;
    int width_ = 100;
};

struct TreeNode {
    int record = -1;  // index among the table's records
    Variant key;
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    bool expanded = false;
    int level = 0;
    bool HasChildren() const { return !children.empty(); }
};

enum class NodeImageKind : uint8_t { Normal, Selected };

class TreeList : public WinControl {
public:
    explicit TreeList(Component* owner);
    ~TreeList() override;

    std::string ClassName() const override { return "TcxDBTreeList"; }
    std::string Kind() const override { return "tree_list"; }

    // ---- Data
    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    MemTable* Table() const;
    void SetKeyField(std::string name);
    void SetParentField(std::string name);
    const std::string& KeyField() const { return key_field_; }
    const std::string& ParentField() const { return parent_field_; }
    const Variant& RootValue() const { return root_value_; }
    void SetRootValue(Variant value);

    TreeListColumn& AddColumn(const TreeColumnDef& def);
    const std::vector<TreeListColumn*>& Columns() const { return columns_; }
    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }

    // ---- Nodes
    const std::vector<TreeNode*>& Roots() const;
    // Every node, depth first (a node before its children).
    std::vector<TreeNode*> AllNodes() const;
    // The nodes a person sees: top nodes and the children of expanded nodes.
    std::vector<TreeNode*> VisibleNodes() const;
    TreeNode* NodeOfRecord(int record) const;
    std::string DisplayText(const TreeNode& node, const TreeListColumn& column) const;
    void Expand(TreeNode& node, bool recurse = false);
    void Collapse(TreeNode& node);
    void FullExpand();
    void FullCollapse();

    // ---- Focus
    TreeNode* FocusedNode() const;
    // Makes the node's record the table's current record (opening its parents).
    void SetFocusedNode(TreeNode* node);
    // Previous and new focused node (either may be null).
    Event<TreeList&, TreeNode*, TreeNode*> OnFocusedNodeChanged;

    // ---- Images
    Event<TreeList&, TreeNode&, NodeImageKind, int&> OnGetNodeImageIndex;
    int NodeImageIndex(TreeNode& node, NodeImageKind kind);

    WinControl* FocusTarget() override { return this; }
    void KeyDown(Key& key, ShiftState shift) override;

    Description Describe() const override;

private:
    friend class TreeListColumn;
    void OnNotice(const DataChange& change);
    void Invalidate() { built_ = false; }
    void Build() const;
    void SyncFocus();
    std::string KeyText(const Variant& v) const;

    DataSource* source_ = nullptr;
    DataSubscription subscription_;
    std::string key_field_;
    std::string parent_field_;
    Variant root_value_;
    std::vector<TreeListColumn*> columns_;
    bool read_only_ = true;
    std::set<std::string> expanded_;  // keys of expanded nodes
    TreeNode* last_focused_ = nullptr;
    int last_focused_record_ = -1;

    mutable bool built_ = false;
    mutable std::vector<std::unique_ptr<TreeNode>> nodes_;  // by record
    mutable std::vector<TreeNode*> roots_;
};

}  // namespace qm::ui
