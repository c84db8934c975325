#pragma once
// Report queries of the host's component "QM.System": the component is given the report's ID
// and parameter lines (it may ask the user for them in its dialog) and answers the statement
// and the final parameter values, which the module then runs into a query or a memory table.

#include <cstddef>
#include <string>

namespace qm {

class MemTable;
class Query;

// Where the rows of a report query go: a database query (opened in place) or a memory table
// (loaded with the result's structure and rows, its fields writable).
struct ReportTarget {
    ReportTarget(std::nullptr_t) {}
    ReportTarget(Query* q) : query(q) {}
    ReportTarget(MemTable* t) : table(t) {}
    ReportTarget(Query& q) : query(&q) {}
    ReportTarget(MemTable& t) : table(&t) {}

    Query* query = nullptr;
    MemTable* table = nullptr;
};

class ReportQuery {
public:
    // Runs the report `report_code` (its ID from script 86) with `params` ("name=value" lines;
    // with no_dialog one more line "##NoDialog=1" tells the component not to ask the user).
    // When the component answers 1, its reply line "$SQL" (hexadecimal text) is the statement;
    // every ":name" parameter of it takes, as text of size 8000, the value of the line of that
    // name in the reply followed by `params`. Answers whether the target was filled; false
    // when the component declined (the user cancelled its dialog).
    // Raises "请指定返回数据集对象。" without a target, the host's text without the component.
    static bool Open(ReportTarget target, const std::string& report_code, bool no_dialog,
                     const std::string& params);
};

}  // namespace qm
