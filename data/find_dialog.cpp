/*
 * Opens the host's find dialog in one of two ways. It either hands the dialog a dataset to search
 * by itself, or registers a find-event adapter that the dialog calls back while it searches a
 * FindView. Each entry point fetches the dialog first and returns quietly when the host has none.
 * It then clears any handler the dialog still holds before going on. OwningFindAdapter keeps the
 * view it was given alive as long as the adapter lives.
 */
#include "data/find_dialog.h"

#include <memory>

#include "data/TQMDataSetAdapter.h"
#include "platform/text/error.h"

namespace qm {
namespace {

// A find adapter that owns the view it searches (a table seen as a view).
class OwningFindAdapter : public TQMFindEventAdapter {
public:
    // The base gets a reference to *view before view_ takes the pointer over. Moving a unique_ptr
    // does not move the object it points to, so the reference stays valid while view_ owns it.
    OwningFindAdapter(std::unique_ptr<FindView> view, std::string title, FindProcedure proc)
        : TQMFindEventAdapter(*view, std::move(title), std::move(proc)), view_(std::move(view)) {}

private:
    std::unique_ptr<FindView> view_;
};

// The host's find dialog; none when the host has none.
ComPtr<IQMFindDialog> HostFindDialog(TQmApplication& app) {
    // An error raised while fetching the dialog becomes an empty pointer, which the callers treat
    // as no dialog.
    try {
        return app.GetFindDialog();
    } catch (const Error&) {
        return {};
    }
}

void OpenWithHandler(IQMFindDialog& dialog, ComPtr<IQMFindEvent> handler,
                     const std::string& title) {
    // The handler is set before Execute, so the dialog can call it during the search.
    CheckHostCall(dialog.SetFindEvent(handler.Get()), &dialog);
    CheckHostCall(dialog.Execute(nullptr, title), &dialog);
}

}  // namespace

void ShowFindDialog(TQmApplication& app, MemTable& table, const std::string& title,
                    const FindProcedure& find_proc) {
    ComPtr<IQMFindDialog> dialog = HostFindDialog(app);
    if (!dialog) return;
    // Clears any handler still held, so the dataset path below runs with no adapter attached.
    CheckHostCall(dialog->SetFindEvent(nullptr), dialog.Get());
    if (!find_proc) {
        // The adapter only wraps the table, which is why the table must outlive the dialog.
        ComPtr<IQMDataSet> dataset = MakeRef<TQMDataSetAdapter>(table);
        CheckHostCall(dialog->Execute(dataset.Get(), title), dialog.Get());
        return;
    }
    OpenWithHandler(
        *dialog,
        MakeRef<OwningFindAdapter>(std::make_unique<MemTableFindView>(table), title, find_proc),
        title);
}

void ShowFindDialog(TQmApplication& app, ui::GridTableView& view, const std::string& title,
                    const FindProcedure& find_proc) {
    ComPtr<IQMFindDialog> dialog = HostFindDialog(app);
    if (!dialog) return;
    CheckHostCall(dialog->SetFindEvent(nullptr), dialog.Get());
    // A grid view always goes through an adapter, even when find_proc is empty.
    OpenWithHandler(
        *dialog, MakeRef<OwningFindAdapter>(std::make_unique<GridFindView>(view), title, find_proc),
        title);
}

void ShowFindDialog(TQmApplication& app, FindView& view, const std::string& title,
                    const FindProcedure& find_proc) {
    ComPtr<IQMFindDialog> dialog = HostFindDialog(app);
    if (!dialog) return;
    CheckHostCall(dialog->SetFindEvent(nullptr), dialog.Get());
    // The caller's view is only referenced here, not owned, so it must outlive the dialog.
    OpenWithHandler(*dialog, MakeRef<TQMFindEventAdapter>(view, title, find_proc), title);
}

}  // namespace qm
