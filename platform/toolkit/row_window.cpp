#include "platform/toolkit/row_window.h"

namespace qm::ui {
namespace {

// Descriptions are made on the UI thread; a thread of its own (a test's) keeps its own scope.
thread_local const RowWindowOptions* current_row_window = nullptr;

}  // namespace

RowWindow DescribedRowWindow(std::string_view view_name) {
    RowWindow w;
    if (!current_row_window) return w;
    w.count = current_row_window->row_count;
    if (auto it = current_row_window->first_rows.find(view_name);
        it != current_row_window->first_rows.end())
        w.first = it->second;
    return w;
}

RowWindowScope::RowWindowScope(RowWindowOptions options)
    : options_(std::move(options)), outer_(current_row_window) {
    current_row_window = &options_;
}

RowWindowScope::~RowWindowScope() { current_row_window = outer_; }

}  // namespace qm::ui
