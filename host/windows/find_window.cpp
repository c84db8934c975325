/*
 * Implements the host's find dialog. FindObject is the IQMFindDialog that modules call, and each
 * Execute builds a FindWindow, shows it modally and destroys it. FindWindow either forwards the
 * search to the module's IQMFindEvent handler or, when Execute was given a dataset, walks that
 * dataset record by record itself. Failures inside Execute are handed with last_error_ to Guarded.
 */
#include "host/windows/find_window.h"

#include "api/guard.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"

namespace qm::host {
namespace {

// Left and top inset shared by the text box and the switches.
constexpr int kFindMargin = 8;

class FindWindow : public ui::Form {
public:
    // `handler` searches the module's grid; without one `dataset` is searched here.
    FindWindow(Component* owner, std::string title, ComPtr<IQMFindEvent> handler,
               ComPtr<IQMDataSet> dataset)
        : Form(owner),
          title_(std::move(title)),
          handler_(std::move(handler)),
          dataset_(std::move(dataset)) {}

    std::string ClassName() const override { return "THostFindWindow"; }

protected:
    void LoadDesign() override {
        SetName("HostFind");
        SetCaption(title_.empty() ? "查找" : title_);
        SetBorderStyle(ui::BorderStyle::Dialog);
        SetPosition(ui::FormPosition::ScreenCenter);
        SetClientSize(360, 130);
        text_ = &ui::AddEditor<ui::TextEdit>(
            *this,
            {.name = "edt_Text", .bounds = ui::Rect::FromSize(kFindMargin, kFindMargin, 260, 21)});
        text_->SetTabStop(true);
        auto check = [&](const char* name, const char* caption, int top) {
            ui::CheckBox& box = ui::AddEditor<ui::CheckBox>(
                *this, {.name = name,
                        .bounds = ui::Rect::FromSize(kFindMargin, top, 200, 19),
                        .caption = caption});
            box.SetTabStop(true);
            return &box;
        };
        match_case_ = check("chk_MatchCase", "区分大小写", 37);
        upwards_ = check("chk_Up", "向上查找", 60);
        column_only_ = check("chk_CurrentColumn", "仅查找当前列", 83);
        ui::Button::Add(*this, {.name = "btn_Find",
                                .caption = "查找",
                                .is_default = true,
                                .bounds = ui::Rect::FromSize(277, kFindMargin, 75, 25),
                                .on_click = [this] { Find(); }});
        ui::Button::Add(*this, {.name = "btn_Close",
                                .caption = "关闭",
                                .modal_result = ui::mr::Cancel,
                                .cancel = true,
                                .bounds = ui::Rect::FromSize(277, 41, 75, 25)});
    }

private:
    static bool Checked(const ui::CheckBox* box) { return box->State() == ui::CheckState::Checked; }

    void Find() {
        const std::string text = text_->Text();
        // An empty text does nothing: the handler is not asked and no search runs.
        if (text.empty()) return;
        const bool match_case = Checked(match_case_), forward = !Checked(upwards_);
        if (handler_) {
            // The handler does its own search and gets all four switches; the dataset search below
            // uses case and direction, but not the current-column switch.
            CheckStatus(handler_->Find(text, match_case, forward, Checked(column_only_)));
            return;
        }
        // The not-found message is shown only after a dataset search.
        if (dataset_ && !SearchDataSet(text, match_case, forward))
            ui::Application::Current().MessageBox("没有找到内容 \"" + text + "\"", "提示",
                                                  ui::mb::IconInformation);
    }

    // Moves the dataset to the next record with a field containing `text`; false when none.
    bool SearchDataSet(const std::string& text, bool match_case, bool forward) {
        IQMDataSet& ds = *dataset_;
        int32_t count = 0, current = 0, fields = 0;
        CheckStatus(ds.GetRecordCount(count));
        CheckStatus(ds.GetRecNo(current));
        CheckStatus(ds.GetFieldCount(fields));
        // Both sides are folded when case is ignored, so "abc" finds "xABCy".
        const std::string wanted = match_case ? text : FoldCase(text);
        int found = 0;
        // The scan visits records without the module's scroll handlers; only the record found
        // is entered as a person would enter it.
        CheckStatus(ds.DisableScrollEvents());
        try {
            // Starts next to the current record and does not wrap: with 10 records and record 4
            // current, forward scans 5 to 10 and upwards scans 3 to 1. A current of 0 scans
            // forward from 1 and finds nothing upwards.
            for (int rec = current + (forward ? 1 : -1); rec >= 1 && rec <= count && !found;
                 rec += forward ? 1 : -1) {
                CheckStatus(ds.SetRecNo(rec));
                for (int32_t i = 0; i < fields && !found; ++i) {
                    ComPtr<IQMField> field;
                    std::string cell;
                    // A field that cannot be fetched or turned into text is skipped instead of
                    // ending the search.
                    if (Failed(ds.GetField(i, field)) || !field || Failed(field->GetAsString(cell)))
                        continue;
                    if (Contains(match_case ? cell : FoldCase(cell), wanted)) found = rec;
                }
            }
            // Going back to the starting record means a search that finds nothing leaves the
            // dataset where it was.
            if (current >= 1) CheckStatus(ds.SetRecNo(current));
        } catch (...) {
            // Scroll events are switched back on even when a call throws; this call's own Status
            // is ignored so that the original error is the one rethrown.
            ds.EnableScrollEvents();
            throw;
        }
        CheckStatus(ds.EnableScrollEvents());
        if (found) CheckStatus(ds.SetRecNo(found));
        return found != 0;
    }

    std::string title_;
    ComPtr<IQMFindEvent> handler_;
    ComPtr<IQMDataSet> dataset_;
    ui::TextEdit* text_ = nullptr;
    ui::CheckBox* match_case_ = nullptr;
    ui::CheckBox* upwards_ = nullptr;
    ui::CheckBox* column_only_ = nullptr;
};

class FindObject : public RefObject<IQMFindDialog, IQMInterface> {
public:
    explicit FindObject(std::shared_ptr<HostContext> context) : context_(std::move(context)) {}

    Status GetVersion(double& version) override { return version = 1.0, kOk; }
    Status GetName(std::string& name) override { return name = "IQMFindDialog", kOk; }
    Status GetLastError(std::string& text) override { return text = last_error_, kOk; }

    Status SetFindEvent(IQMFindEvent* handler) override {
        // Kept until replaced; Execute passes it on only when called without a dataset.
        handler_ = handler;
        return kOk;
    }
    Status Execute(IQMDataSet* dataset, const std::string& title) override {
        return Guarded(&last_error_, [&] {
            // A dataset, when given, takes precedence and the stored handler is withheld.
            // Form::Make returns a reference that the unique_ptr takes over, so the window is
            // destroyed when Execute returns, even if ShowModal throws.
            std::unique_ptr<FindWindow> window(&ui::Form::Make<FindWindow>(
                nullptr, title, dataset ? ComPtr<IQMFindEvent>() : handler_,
                ComPtr<IQMDataSet>(dataset)));
            window->ShowModal();
        });
    }

private:
    std::shared_ptr<HostContext> context_;
    ComPtr<IQMFindEvent> handler_;
    std::string last_error_;
};

}  // namespace

ComPtr<IQMFindDialog> MakeFindWindow(std::shared_ptr<HostContext> context) {
    return MakeRef<FindObject>(std::move(context));
}

}  // namespace qm::host
