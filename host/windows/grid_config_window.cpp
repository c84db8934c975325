/*
 * Implements IQMGridConfig: grid layouts kept as XML in Core_GridLayouts per user, module, form
 * class and grid, plus a modal window to edit one. GridConfigObject collects the key through
 * SetModule, SetFormClass and SetGrid, and Key reads them on every database call, so they are set
 * first. ShowDialog parses the given XML and lets GridConfigWindow load the root's switches and
 * its Ie entries into an in-memory table. On OK the window writes the edits back and rebuilds the
 * document in the chosen column order before it is stored. Failures are handed with last_error_ to
 * Guarded.
 */
#include "host/windows/grid_config_window.h"

#include <memory>
#include <vector>

#include "api/guard.h"
#include "host/services/service_db.h"
#include "host/services/xml_document.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"

namespace qm::host {
namespace {

// Turns a failed Status into an Error that carries the text doc.GetLastError gives, or a generic
// message when that text is empty.
void CheckXml(Status status, IQMXMLDocument& doc) {
    if (status == kOk) return;
    std::string text;
    doc.GetLastError(text);
    throw Error(text.empty() ? "XML操作失败." : text);
}

// The found flag is ignored, so an absent attribute reads as whatever GetAttribute leaves in
// value, which is empty for the host's own documents.
std::string AttributeOf(IQMXMLNode& node, const std::string& name) {
    std::string value;
    bool found = false;
    CheckStatus(node.GetAttribute(name, value, found));
    return value;
}

// The layout window: the root's switches, and one row per column entry of the document.
class GridConfigWindow : public ui::Form {
public:
    GridConfigWindow(Component* owner, ComPtr<IQMXMLDocument> document)
        : Form(owner), document_(std::move(document)) {}
    // source_ and columns_ are members and are destroyed before the Form base, so the view is
    // detached from source_ first.
    ~GridConfigWindow() override { view_->SetDataSource(nullptr); }

    std::string ClassName() const override { return "THostGridConfigWindow"; }

    // Writes what the user set back into the document.
    void Store() {
        IQMXMLDocument& doc = *document_;
        ComPtr<IQMXMLNode> root;
        CheckStatus(doc.GetRoot(root));
        // The switches go onto the old root first; its attributes are copied to the new root
        // below, so the new root carries the new values.
        for (const auto& [name, box] : switches_)
            CheckXml(root->SetAttribute(name, Checked(box) ? "1" : "0"), doc);
        // Posts any edit still pending in the editors so that ValueAt sees it.
        columns_.Post();
        for (int r = 0; r < columns_.RecordCount(); ++r) {
            // Entry is the row's index into entries_, fixed at load time, so a moved row still
            // finds its own element.
            IQMXMLNode& entry = *entries_[static_cast<size_t>(
                columns_.FieldByName("Entry").ValueAt(r).AsInteger())];
            CheckXml(entry.SetAttribute("Caption", columns_.FieldByName("Caption").ValueAt(r).IsNull()
                                                       ? ""
                                                       : columns_.FieldByName("Caption").ValueAt(r).AsText()),
                     doc);
            const Variant visible = columns_.FieldByName("Visible").ValueAt(r);
            // Anything other than "1" is stored as "0".
            CheckXml(entry.SetAttribute("Visible", !visible.IsNull() && visible.AsText() == "1" ? "1" : "0"),
                     doc);
            const Variant width = columns_.FieldByName("Width").ValueAt(r);
            int64_t w = 0;
            // Width is written only when its trimmed text parses as a non-negative integer: " 80 "
            // stores 80, while "", "-5" or "abc" leave the element's old Width.
            if (!width.IsNull() && TryParseInteger(Trim(width.AsText()), w) && w >= 0)
                CheckXml(entry.SetAttribute("Width", std::to_string(w)), doc);
        }
        // The entries in the order the user gave them.
        std::string xml;
        CheckStatus(doc.GetXML(xml));
        // The fresh document gets the root attributes, then every non-Ie child in its loaded
        // order, then the Ie entries in row order; its root is named Root whatever the loaded root
        // was called.
        ComPtr<IQMXMLDocument> ordered = NewXmlDocument();
        ComPtr<IQMXMLNode> new_root;
        CheckXml(ordered->CreateRoot("Root", new_root), *ordered);
        int32_t count = 0;
        CheckStatus(root->GetAttributeCount(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string name, value;
            CheckStatus(root->GetAttributeAt(i, name, value));
            CheckXml(new_root->SetAttribute(name, value), *ordered);
        }
        for (IQMXMLNode* other : others_) CopyElement(*other, *new_root, *ordered);
        for (int r = 0; r < columns_.RecordCount(); ++r)
            CopyElement(*entries_[static_cast<size_t>(columns_.FieldByName("Entry").ValueAt(r).AsInteger())],
                        *new_root, *ordered);
        // Document() now returns the rebuilt document; the loaded one stays alive only through
        // kept_ and root_.
        document_ = ordered;
    }
    ComPtr<IQMXMLDocument> Document() const { return document_; }

protected:
    void LoadDesign() override {
        SetName("HostGridConfig");
        SetCaption("表格设置");
        SetBorderStyle(ui::BorderStyle::Dialog);
        SetPosition(ui::FormPosition::ScreenCenter);
        SetClientSize(480, 420);
        ReadDocument();
        int left = 8;
        for (const char* name : {"Indicator_Serial", "Footer", "GroupBox", "AutoWidth"}) {
            static const std::map<std::string, std::string> kCaptions{
                {"Indicator_Serial", "显示行号"},
                {"Footer", "显示合计行"},
                {"GroupBox", "显示分组框"},
                {"AutoWidth", "自动宽度"}};
            ui::CheckBox& box = ui::AddEditor<ui::CheckBox>(
                *this, {.name = std::string("chk_") + name,
                        .bounds = ui::Rect::FromSize(left, 8, 105, 19),
                        .caption = kCaptions.at(name)});
            // A switch starts checked only when its root attribute is exactly "1".
            box.SetEditValue(Variant(AttributeOf(*root_, name) == "1"));
            switches_.emplace_back(name, &box);
            left += 115;
        }
        ui::Grid& grid = Create<ui::Grid>("cg_Columns");
        grid.SetParent(this);
        grid.SetBounds(8, 34, 370, 300);
        view_ = &grid.CreateView("cg_ColumnsTv");
        view_->SetDataSource(&source_);
        // The grid only selects rows; values are edited through the three editors below, which are
        // bound to the same source_.
        view_->OptionsData() = {.editing = false, .inserting = false, .deleting = false};
        view_->OptionsView().group_by_box = false;
        view_->AddColumns({{.name = "col_Name", .field = "Name", .caption = "列"},
                           {.name = "col_Caption", .field = "Caption", .caption = "标题"},
                           {.name = "col_Visible", .field = "Visible", .caption = "显示"},
                           {.name = "col_Width", .field = "Width", .caption = "宽度"}});
        grid.AddLevel({.name = "cg_ColumnsLevel", .view = view_});
        ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_Caption",
                                            .bounds = ui::Rect::FromSize(8, 342, 150, 21),
                                            .data_source = &source_,
                                            .field = "Caption"});
        ui::CheckBox& visible = ui::AddEditor<ui::CheckBox>(
            *this, {.name = "chk_Visible",
                    .bounds = ui::Rect::FromSize(166, 342, 60, 21),
                    .data_source = &source_,
                    .field = "Visible",
                    .caption = "显示"});
        // Sets "1" and "0" as the checkbox's values, the only two that Visible holds after
        // ReadDocument.
        visible.Properties().SetValues(Variant("1"), Variant("0"));
        ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_Width",
                                            .bounds = ui::Rect::FromSize(234, 342, 60, 21),
                                            .data_source = &source_,
                                            .field = "Width"});
        auto button = [this](const char* name, const char* caption, int top, auto on_click) {
            ui::Button::Add(*this, {.name = name,
                                    .caption = caption,
                                    .bounds = ui::Rect::FromSize(390, top, 80, 25),
                                    .on_click = on_click});
        };
        button("btn_Up", "上移", 34, [this] { Move(-1); });
        button("btn_Down", "下移", 64, [this] { Move(1); });
        ui::Button::Add(*this, {.name = "btn_OK",
                                .caption = "确定",
                                .modal_result = ui::mr::Ok,
                                .is_default = true,
                                .bounds = ui::Rect::FromSize(300, 385, 80, 25)});
        ui::Button::Add(*this, {.name = "btn_Cancel",
                                .caption = "取消",
                                .modal_result = ui::mr::Cancel,
                                .cancel = true,
                                .bounds = ui::Rect::FromSize(390, 385, 80, 25)});
    }

private:
    static bool Checked(const ui::CheckBox* box) {
        return box->State() == ui::CheckState::Checked;
    }

    // Copies the element's name, its attributes in order and its text, and checks each write with
    // CheckXml against the target document.
    static void CopyElement(IQMXMLNode& from, IQMXMLNode& parent, IQMXMLDocument& doc) {
        std::string name, text;
        CheckStatus(from.GetName(name));
        ComPtr<IQMXMLNode> copy;
        CheckXml(parent.AppendChild(name, copy), doc);
        int32_t count = 0;
        CheckStatus(from.GetAttributeCount(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string attribute, value;
            CheckStatus(from.GetAttributeAt(i, attribute, value));
            CheckXml(copy->SetAttribute(attribute, value), doc);
        }
        CheckStatus(from.GetText(text));
        if (!text.empty()) CheckXml(copy->SetText(text), doc);
    }

    void ReadDocument() {
        CheckStatus(document_->GetRoot(root_));
        // A document without a root element cannot be edited, so LoadDesign fails.
        if (!root_) throw Error("表格设置为空.");
        // Entry links each row to its element in entries_. The other fields are text, so the
        // editors hold whatever the user types, and it is checked only in Store.
        columns_.AddField("Entry", FieldType::Integer);
        columns_.AddField("Name", FieldType::String, 64);
        columns_.AddField("Caption", FieldType::String, 64);
        columns_.AddField("Visible", FieldType::String, 1);
        columns_.AddField("Width", FieldType::String, 10);
        columns_.CreateTable();
        int32_t count = 0;
        CheckStatus(root_->GetChildCount(count));
        for (int32_t i = 0; i < count; ++i) {
            ComPtr<IQMXMLNode> child;
            CheckStatus(root_->GetChild(i, child));
            std::string name;
            CheckStatus(child->GetName(name));
            // Children other than Ie are set aside and copied back unchanged by Store.
            if (name != "Ie") {
                others_.push_back(child.Get());
                // kept_ holds a reference to every node whose plain pointer sits in entries_ or
                // others_, which keeps those pointers valid.
                kept_.push_back(child);
                continue;
            }
            columns_.Append();
            // The index this entry will have in entries_ once it is pushed below.
            columns_.FieldByName("Entry").SetValue(Variant(static_cast<int64_t>(entries_.size())));
            columns_.FieldByName("Name").SetValue(Variant(AttributeOf(*child, "Name")));
            columns_.FieldByName("Caption").SetValue(Variant(AttributeOf(*child, "Caption")));
            columns_.FieldByName("Visible").SetValue(
                Variant(AttributeOf(*child, "Visible") == "1" ? "1" : "0"));
            columns_.FieldByName("Width").SetValue(Variant(AttributeOf(*child, "Width")));
            columns_.Post();
            entries_.push_back(child.Get());
            kept_.push_back(child);
        }
        // The rows are filled before source_ is attached, so the grid and editors bind to a
        // complete table positioned on its first row.
        columns_.First();
        source_.SetDataSet(&columns_);
    }

    // Moves the current column entry up (-1) or down (1) by swapping its row with the neighbour.
    void Move(int step) {
        if (columns_.IsEmpty()) return;
        // Posts a pending edit so that the swap carries the typed values.
        columns_.Post();
        // RecNo is 1-based and rows here are 0-based: with the third row current, step -1 gives at
        // 2 and to 1.
        const int at = columns_.RecNo() - 1;
        const int to = at + step;
        // The top row cannot move up and the last row cannot move down.
        if (to < 0 || to >= columns_.RecordCount()) return;
        std::vector<Variant> mine, theirs;
        // Every field is swapped, Entry included, so the element travels with its row.
        for (Field* f : columns_.Fields()) {
            mine.push_back(f->ValueAt(at));
            theirs.push_back(f->ValueAt(to));
        }
        auto write = [this](int record, const std::vector<Variant>& values) {
            columns_.SetRecNo(record + 1);
            columns_.Edit();
            for (size_t i = 0; i < values.size(); ++i) columns_.Fields()[i]->SetValue(values[i]);
            columns_.Post();
        };
        write(to, mine);
        write(at, theirs);
        // Leaves the moved row current, so pressing the button again keeps moving the same entry.
        columns_.SetRecNo(to + 1);
    }

    ComPtr<IQMXMLDocument> document_;
    ComPtr<IQMXMLNode> root_;
    std::vector<IQMXMLNode*> entries_;
    std::vector<IQMXMLNode*> others_;
    std::vector<ComPtr<IQMXMLNode>> kept_;
    std::vector<std::pair<std::string, ui::CheckBox*>> switches_;
    MemTable columns_{"kbm_Columns"};
    DataSource source_{"ds_Columns"};
    ui::GridTableView* view_ = nullptr;
};

class GridConfigObject : public RefObject<IQMGridConfig, IQMInterface> {
public:
    explicit GridConfigObject(std::shared_ptr<HostContext> context)
        : context_(std::move(context)) {}

    Status GetVersion(double& version) override { return version = 1.0, kOk; }
    Status GetName(std::string& name) override { return name = "IQMGridConfig", kOk; }
    Status GetLastError(std::string& text) override { return text = last_error_, kOk; }

    Status SetModule(const std::string& module_name) override {
        module_ = module_name;
        return kOk;
    }
    Status SetFormClass(const std::string& class_name) override {
        form_class_ = class_name;
        return kOk;
    }
    Status SetGrid(const std::string& grid_name) override {
        grid_ = grid_name;
        return kOk;
    }

    Status GetLayout(ComPtr<IQMXMLNode>& root) override {
        return Guarded(&last_error_, [&] {
            // Cleared first, so when no layout is stored the call answers kOk with a null root.
            root = nullptr;
            ResultSet found = ServiceDb(*context_).Select(
                "SELECT Layout FROM Core_GridLayouts WHERE UserID = :U AND ModuleName = :M AND "
                "FormClass = :F AND GridName = :G",
                Key());
            if (found.rows.empty()) return;
            ComPtr<IQMXMLDocument> doc = NewXmlDocument();
            CheckXml(doc->LoadXML(found.rows[0][0].AsText()), *doc);
            // The returned root keeps the parsed document alive through its owner reference.
            CheckStatus(doc->GetRoot(root));
        });
    }

    Status ShowDialog(Handle, const std::string& xml, bool& accepted) override {
        return Guarded(&last_error_, [&] {
            // Stays false on Cancel, on any failure, and until the row has been written.
            accepted = false;
            ComPtr<IQMXMLDocument> doc = NewXmlDocument();
            CheckXml(doc->LoadXML(xml), *doc);
            std::unique_ptr<GridConfigWindow> window(&ui::Form::Make<GridConfigWindow>(nullptr, doc));
            // Cancel returns without writing; the database is touched only on OK.
            if (window->ShowModal() != ui::mr::Ok) return;
            window->Store();
            std::string stored;
            CheckStatus(window->Document()->GetXML(stored));
            NamedValues values = Key();
            values.push_back({"L", Variant(stored)});
            // Upserts on the four key columns, so each user keeps one layout per module, form
            // class and grid, replaced on every OK.
            ServiceDb(*context_).Execute(
                "INSERT INTO Core_GridLayouts (UserID, ModuleName, FormClass, GridName, Layout, "
                "ModifyTime) VALUES (:U, :M, :F, :G, :L, getdate()) ON CONFLICT (UserID, "
                "ModuleName, FormClass, GridName) DO UPDATE SET Layout = excluded.Layout, "
                "ModifyTime = excluded.ModifyTime",
                values);
            accepted = true;
        });
    }

    Status DeleteLayout() override {
        return Guarded(&last_error_, [&] {
            ServiceDb(*context_).Execute(
                "DELETE FROM Core_GridLayouts WHERE UserID = :U AND ModuleName = :M AND FormClass "
                "= :F AND GridName = :G",
                Key());
        });
    }

private:
    // The four named parameters shared by every statement; parts never set are empty strings.
    NamedValues Key() const {
        return {{"U", Variant(context_->User.UserId)},
                {"M", Variant(module_)},
                {"F", Variant(form_class_)},
                {"G", Variant(grid_)}};
    }

    std::shared_ptr<HostContext> context_;
    std::string module_, form_class_, grid_;
    std::string last_error_;
};

}  // namespace

ComPtr<IQMGridConfig> MakeGridConfigWindow(std::shared_ptr<HostContext> context) {
    return MakeRef<GridConfigObject>(std::move(context));
}

}  // namespace qm::host
