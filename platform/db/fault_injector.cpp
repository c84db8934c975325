/*
 * Records every statement asked about, then counts down only those containing the planned text and
 * returns the planned fault when the count reaches zero.
 */
#include "platform/db/fault_injector.h"

namespace qm {

void FaultInjector::Plan(int64_t n, StatementFault fault, std::string containing) {
    const bool planned = n >= 1 && fault != StatementFault::None;
    remaining_ = planned ? n : 0;
    fault_ = planned ? fault : StatementFault::None;
    containing_ = std::move(containing);
    fired_ = false;
    statements_.clear();
}

StatementFault FaultInjector::Before(std::string_view statement) {
    statements_.emplace_back(statement);
    if (remaining_ == 0 || statement.find(containing_) == std::string_view::npos)
        return StatementFault::None;
    // With n = 2 the first match runs, the second fails; remaining_ then stays 0, so no later
    // statement fails.
    if (--remaining_ > 0) return StatementFault::None;
    fired_ = true;
    return fault_;
}

}  // namespace qm
