/*
 * Carries out the host find dialog's requests on a FindView, either through a window's own find
 * procedure or through the built-in search. Search walks the records from the focused one in the
 * direction asked. Matches tests a record's cells against the pattern. Report shows a failure
 * message and clears searched_, and that flag decides whether the next search starts on the
 * focused record or beside it.
 */
#include "data/TQMFindEventAdapter.h"

#include "api/guard.h"
#include "api/records.h"
#include "data/find_pattern.h"
#include "data/msg_box.h"
#include "platform/text/strings.h"

namespace qm {

TQMFindEventAdapter::TQMFindEventAdapter(FindView& view, std::string title, FindProcedure find_proc)
    : view_(view), title_(std::move(title)), find_proc_(std::move(find_proc)) {}

Status TQMFindEventAdapter::Find(const std::string& text, bool match_case, bool forward,
                                 bool current_column_only) {
    return Guarded(nullptr, [&] {
        if (find_proc_)
            find_proc_(view_, text, match_case, forward, current_column_only);
        else
            Search(text, match_case, forward, current_column_only);
    });
}

void TQMFindEventAdapter::Report(const std::string& message) {
    searched_ = false;
    DataMsgBox(message, "提示", kMbIconError);
}

bool TQMFindEventAdapter::Matches(int record, const std::string& pattern, bool match_case,
                                  bool current_column_only) {
    // When case is ignored, Search has already uppercased the pattern, so each cell is uppercased
    // too before matching.
    auto fits = [&](int column) {
        std::string cell = view_.DisplayText(record, column);
        return FindPatternMatches(pattern, match_case ? cell : UpperCase(cell));
    };
    if (current_column_only) {
        int column = view_.FocusedColumn();
        // A focused column that is negative or beyond the column count counts as no match.
        return column >= 0 && column < view_.ColumnCount() && fits(column);
    }
    for (int column = 0; column < view_.ColumnCount(); ++column) {
        if (fits(column)) {
            // Across all columns, the first one that fits gets the focus, so the found cell is
            // shown and not just its row.
            view_.FocusColumn(column);
            return true;
        }
    }
    return false;
}

void TQMFindEventAdapter::Search(std::string text, bool match_case, bool forward,
                                 bool current_column_only) {
    if (!match_case) text = UpperCase(text);
    const int rows = view_.RecordCount();
    if (rows == 0) return Report("内容为空，查找失败。");
    const int current = view_.FocusedRecord();

    int start = 0, step = 1, end = rows;
    if (forward) {
        if (current == rows - 1) return Report("已经到了末尾。");
        // Example: 10 rows with the focus on 4. The first forward search starts at 4 and a later
        // one at 5; going backwards, they start at 4 and then 3.
        start = searched_ ? current + 1 : current;
    } else {
        if (current == 0) return Report("已经到了顶部。");
        start = searched_ ? current - 1 : current;
        step = -1;
        end = -1;
    }
    searched_ = true;
    // The clamps keep start inside 0..rows-1 when the focused record lies outside the rows.
    if (start < 0) start = 0;
    if (start >= rows) start = rows - 1;

    for (int record = start; record != end; record += step) {
        if (Matches(record, text, match_case, current_column_only)) {
            view_.FocusRecord(record);
            return;
        }
    }
    Report("没有找到内容 \"" + text + "\"");
}

}  // namespace qm
