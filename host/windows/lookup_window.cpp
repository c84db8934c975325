/*
 * Serves IQMDataPicker: a module fills script arguments and numbered properties, then Execute runs
 * a numbered database script into a memory table and shows it in a modal lookup window with a
 * search box. The chosen record is copied into a one-row table that GetResult hands out as an
 * IQMDataSet. Property 4 is the caption, 8 the key field and 6 the key value whose record gets
 * focus. Failures thrown inside the methods go through Guarded into last_error_ for GetLastError.
 * RegisterLookupWindows puts makers for this service, the find window and the grid-layout service
 * into the context's object table.
 */
#include "host/windows/lookup_window.h"

#include "api/connection.h"
#include "api/guard.h"
#include "api/table_adapters.h"
#include "host/windows/find_window.h"
#include "host/windows/grid_config_window.h"
#include "platform/db/table_loader.h"
#include "platform/memtable/data_source.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"

namespace qm::host {
namespace {

constexpr int kLookupMargin = 8;

// An argument list of the lookup window: values kept as the module gave them.
class ArgumentList : public RefObject<IQMParams> {
public:
    Status GetLastError(std::string& text) override { return text = last_error_, kOk; }
    Status GetCount(int32_t& count) override {
        return count = static_cast<int32_t>(values_.size()), kOk;
    }
    Status SetCount(int32_t count) override {
        return Guarded(&last_error_, [&] {
            // A negative count is refused; resize keeps existing values and gives new slots a
            // default Variant.
            if (count < 0) throw Error("参数个数无效.");
            values_.resize(static_cast<size_t>(count));
        });
    }
    Status GetValue(int32_t index, Variant& value) override {
        // at() throws for an index out of range, a negative one included since it turns into a
        // huge size_t; Guarded reports it.
        return Guarded(&last_error_, [&] { value = values_.at(static_cast<size_t>(index)); });
    }
    Status SetValue(int32_t index, const Variant& value) override {
        return Guarded(&last_error_, [&] { values_.at(static_cast<size_t>(index)) = value; });
    }
    Status FormatText(std::string& text, bool& ok) override {
        // Formats text in place with the values as its arguments; a failure shows in ok while the
        // Status is always kOk.
        ok = Succeeded(Guarded(&last_error_, [&] { text = Format(text, values_); }));
        return kOk;
    }
    const std::vector<Variant>& Values() const { return values_; }

private:
    std::vector<Variant> values_;
    std::string last_error_;
};

class LookupWindow : public ui::Form {
public:
    LookupWindow(Component* owner, std::shared_ptr<MemTable> rows, std::string caption,
                 std::string search, std::string key_field, std::string current)
        : Form(owner),
          rows_(std::move(rows)),
          caption_(std::move(caption)),
          search_text_(std::move(search)),
          key_field_(std::move(key_field)),
          current_(std::move(current)) {}
    ~LookupWindow() override {
        // The view goes with the form's components, after this object's data source.
        if (view_) view_->SetDataSource(nullptr);
    }

    std::string ClassName() const override { return "THostLookupWindow"; }
    // The focused record of the rows, -1 when none is shown.
    int ChosenRecord() const { return view_->FocusedRecordIndex(); }

protected:
    void LoadDesign() override {
        SetName("HostLookup");
        // An empty caption shows "选择".
        SetCaption(caption_.empty() ? "选择" : caption_);
        SetPosition(ui::FormPosition::ScreenCenter);
        SetClientSize(560, 380);
        search_ = &ui::AddEditor<ui::TextEdit>(
            *this, {.name = "edt_Search",
                    .bounds = ui::Rect::FromSize(kLookupMargin, kLookupMargin,
                                                 ClientWidth() - 2 * kLookupMargin, 21)});
        search_->SetTabStop(true);
        search_->SetEditValue(Variant(search_text_));
        // Assigned only after the initial text is set, because ApplyFilter uses view_, which is
        // still null at this point.
        search_->Properties().OnChange = [this] { ApplyFilter(); };

        source_.SetDataSet(rows_.get());
        grid_ = &Create<ui::Grid>("cg_Rows");
        grid_->SetParent(this);
        // Leaves 37 pixels on top for the search box (8+21+8) and 45 below for the buttons:
        // 380-37-45 = 298 pixels of grid.
        grid_->SetBounds(kLookupMargin, 37, ClientWidth() - 2 * kLookupMargin,
                         ClientHeight() - 37 - 45);
        grid_->SetTabStop(true);
        view_ = &grid_->CreateView("tv_Rows");
        grid_->AddLevel({.name = "lv_Rows", .view = view_});
        view_->SetDataSource(&source_);
        // One column per field of the loaded table, so the columns follow whatever the script
        // selects.
        view_->CreateColumnsFromFields();
        view_->OptionsData().editing = false;
        // A double-click closes with Ok only when some record is focused.
        view_->OnDblClick = [this] {
            if (view_->FocusedRecordIndex() >= 0) SetModalResult(ui::mr::Ok);
        };

        int top = ClientHeight() - kLookupMargin - 25;
        ui::Button::Add(*this, {.name = "btn_OK",
                                .caption = "确定",
                                .modal_result = ui::mr::Ok,
                                .is_default = true,
                                .bounds = ui::Rect::FromSize(ClientWidth() - 166, top, 75, 25)});
        ui::Button::Add(*this, {.name = "btn_Cancel",
                                .caption = "取消",
                                .modal_result = ui::mr::Cancel,
                                .cancel = true,
                                .bounds = ui::Rect::FromSize(ClientWidth() - 83, top, 75, 25)});
        // Filters by the initial search text first, so FocusCurrent searches only the shown
        // records and overrides the first-record focus when it finds a match.
        ApplyFilter();
        FocusCurrent();
    }

private:
    void ApplyFilter() {
        // Matches case-folded substrings against the display text of each visible column; an empty
        // search clears the filter.
        std::string wanted = FoldCase(search_->Text());
        if (wanted.empty()) {
            view_->SetRecordFilter({});
        } else {
            view_->SetRecordFilter([this, wanted](int record) {
                for (ui::GridColumn* column : view_->VisibleColumns())
                    if (Contains(FoldCase(view_->DisplayText(record, *column)), wanted))
                        return true;
                return false;
            });
        }
        // Focuses the first shown record; when nothing is shown the focus is left unchanged.
        if (view_->RecordCount() > 0) view_->SetFocusedRecordIndex(view_->Records().front());
    }

    void FocusCurrent() {
        // With no key field, an unknown field or an empty current value nothing is focused here; a
        // record matches on its display text or on its value as text.
        Field* key = key_field_.empty() ? nullptr : rows_->FindField(key_field_);
        if (!key || current_.empty()) return;
        for (int record : view_->Records()) {
            if (key->DisplayTextAt(record) == current_ ||
                key->ValueAt(record).AsText() == current_) {
                view_->SetFocusedRecordIndex(record);
                return;
            }
        }
    }

    std::shared_ptr<MemTable> rows_;
    std::string caption_, search_text_, key_field_, current_;
    DataSource source_;
    ui::TextEdit* search_ = nullptr;
    ui::Grid* grid_ = nullptr;
    ui::GridTableView* view_ = nullptr;
};

class LookupObject : public RefObject<IQMDataPicker, IQMInterface> {
public:
    explicit LookupObject(std::shared_ptr<HostContext> context)
        : context_(std::move(context)),
          script_(MakeRef<ArgumentList>()),
          extra_(MakeRef<ArgumentList>()) {}

    Status GetVersion(double& version) override { return version = 1.0, kOk; }
    Status GetName(std::string& name) override { return name = "IQMDataPicker", kOk; }
    Status GetLastError(std::string& text) override { return text = last_error_, kOk; }

    Status SetProperty(int32_t number, const std::string& text) override {
        // A later call with the same number replaces the earlier text.
        return Run([&] { properties_[number] = text; });
    }
    // The same list object is answered every time, so its values stay set across Execute calls.
    Status GetScriptArgs(ComPtr<IQMParams>& args) override { return args = script_, kOk; }
    Status GetExtraArgs(ComPtr<IQMParams>& args) override { return args = extra_, kOk; }

    Status Execute(Handle, int32_t script_no, int32_t, const std::string& search_text,
                   bool& chosen) override {
        // Cleared first so that a failure or a cancel answers false; result_ keeps any earlier
        // choice in those cases.
        chosen = false;
        return Run([&] {
            std::shared_ptr<MemTable> rows = LoadRows(script_no);
            std::unique_ptr<LookupWindow> window(&ui::Form::Make<LookupWindow>(
                nullptr, rows, Property(4), search_text, Property(8), Property(6)));
            // Cancel or closing is not an error: the Status is success with chosen false.
            if (window->ShowModal() != ui::mr::Ok) return;
            int record = window->ChosenRecord();
            if (record < 0) return;
            result_ = CopyRow(*rows, record);
            chosen = true;
        });
    }

    Status GetResult(ComPtr<IQMDataSet>& row) override {
        return Run([&] {
            // Fails until some Execute has chosen a record.
            if (!result_) throw Error("没有选择记录.");
            // Each call answers a new adapter over the same one-row table.
            row = MakeRef<TableDataSetAdapter>(result_);
        });
    }

private:
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }

    // A property never set reads as an empty string.
    std::string Property(int32_t number) const {
        auto it = properties_.find(number);
        return it == properties_.end() ? std::string() : it->second;
    }

    std::shared_ptr<MemTable> LoadRows(int32_t script_no) {
        if (!context_->Database) throw Error("数据库未连接.");
        std::optional<std::string> script = context_->Database->Script(script_no);
        if (!script || script->empty())
            throw Error(Format("检索脚本[%d]不存在.", {Variant(script_no)}));
        // Only the script arguments fill the script's placeholders; the extra arguments take no
        // part here.
        std::string sql = Format(*script, script_->Values());
        ComPtr<IQMConnection> object = context_->Database->Connection(false).As<IQMConnection>();
        Connection* connection = nullptr;
        // A missing object, a failed call or a null connection all give the same "not connected"
        // error.
        if (!object || Failed(object->GetConnection(connection)) || !connection)
            throw Error("数据库未连接.");
        auto rows = std::make_shared<MemTable>("kbm_Lookup");
        Query query(connection, false);
        query.SetSQL(sql);
        // Recreate builds the table's fields from the query's result, so rows has the script's
        // columns.
        LoadQueryIntoTable(query, *rows, LoadMode::Recreate);
        return rows;
    }

    // Copies the structure, makes every field writable so each can take a value, then appends one
    // record with the chosen record's values matched by field name and posts it.
    static std::shared_ptr<MemTable> CopyRow(MemTable& rows, int record) {
        auto row = std::make_shared<MemTable>("kbm_Result");
        row->CopyStructure(rows);
        row->MakeAllFieldsWritable();
        row->Open();
        row->Append();
        for (Field* f : rows.Fields()) row->FieldByName(f->Name()).SetValue(f->ValueAt(record));
        row->Post();
        return row;
    }

    std::shared_ptr<HostContext> context_;
    ComPtr<ArgumentList> script_, extra_;
    std::map<int32_t, std::string> properties_;
    std::shared_ptr<MemTable> result_;
    std::string last_error_;
};

}  // namespace

ComPtr<IQMDataPicker> MakeLookupWindow(std::shared_ptr<HostContext> context) {
    return MakeRef<LookupObject>(std::move(context));
}

void RegisterLookupWindows(const std::shared_ptr<HostContext>& context) {
    // The makers hold the context weakly: the context owns them.
    std::weak_ptr<HostContext> weak = context;
    // A maker called after the context is gone throws "宿主已关闭." instead of using a freed context.
    auto require = [weak] {
        std::shared_ptr<HostContext> ctx = weak.lock();
        if (!ctx) throw Error("宿主已关闭.");
        return ctx;
    };
    // Each request builds a new object; the number and text arguments are not used.
    context->Objects["IQMDataPicker"] = [require](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeLookupWindow(require()));
    };
    context->Objects["IQMFindDialog"] = [require](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeFindWindow(require()));
    };
    context->Objects["IQMGridConfig"] = [require](int32_t, const std::string&) {
        return ComPtr<IInterface>(MakeGridConfigWindow(require()));
    };
}

}  // namespace qm::host
