#pragma once
// Database failures on demand, for tests of what callers do when a statement fails or the
// connection drops halfway through their work. A connection hands its injector to its driver,
// which asks it before every statement it sends to the engine (the transaction statements
// included, the ones that undo work not); the planned statement does not run but fails.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class StatementFault {
    None,
    Error,           // the statement fails; the connection and its open transaction go on
    ConnectionLost,  // the server drops the session: its open transaction is rolled back and
                     // every later statement fails until the connection is opened again
};

class FaultInjector {
public:
    // Descriptions of the errors the faults raise.
    static constexpr const char* kErrorText = "Injected fault: the statement failed.";
    static constexpr const char* kLostText =
        "Communication link failure: injected loss of the connection.";

    // The `n`-th statement from now (1: the next one) whose text contains `containing` (any
    // statement when empty) fails with `fault`. Replaces the earlier plan and restarts the
    // record of statements; `n` < 1 or StatementFault::None only records them.
    void Plan(int64_t n, StatementFault fault, std::string containing = {});
    // Texts of the statements asked about since the plan, the failing one included.
    const std::vector<std::string>& Statements() const { return statements_; }
    // Whether the planned fault was raised.
    bool Fired() const { return fired_; }

    // For drivers: the fault of the statement about to run; None: run it.
    StatementFault Before(std::string_view statement);

private:
    int64_t remaining_ = 0;  // matching statements until the fault; 0: none planned
    StatementFault fault_ = StatementFault::None;
    std::string containing_;
    bool fired_ = false;
    std::vector<std::string> statements_;
};

}  // namespace qm
