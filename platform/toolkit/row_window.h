#pragma once
// Which rows of a long list a description carries. Lists of tens of thousands of rows are not
// described whole: a client names, for the time of one description, how many rows each grid
// view describes and, by the view's component name, the first of them. Descriptions read it
// from the scope the describing code sets, so no Describe signature carries it.

#include <map>
#include <string>
#include <string_view>

namespace qm::ui {

inline constexpr int kDefaultDescribedRows = 1000;

struct RowWindowOptions {
    int row_count = kDefaultDescribedRows;               // rows described per view, >= 0
    std::map<std::string, int, std::less<>> first_rows;  // first row by view name, >= 0
};

struct RowWindow {
    int first = 0;
    int count = kDefaultDescribedRows;
};

// The window of rows for the view named `view_name` under the innermost scope on this thread;
// the first kDefaultDescribedRows rows outside any.
RowWindow DescribedRowWindow(std::string_view view_name);

// Sets the options for the descriptions made on this thread while it lives.
class RowWindowScope {
public:
    explicit RowWindowScope(RowWindowOptions options);
    ~RowWindowScope();
    RowWindowScope(const RowWindowScope&) = delete;
    RowWindowScope& operator=(const RowWindowScope&) = delete;

private:
    RowWindowOptions options_;
    const RowWindowOptions* outer_;
};

}  // namespace qm::ui
