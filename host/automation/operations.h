#pragma once
// The messages of the automation protocol as a table: one entry per "op", each handler a thin
// translation of the message's fields into an act of ui::UserInput (what a person does) or a
// request to the host session. doc/automation.md lists the same operations with the same fields.

#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace qm::ui {
class UserInput;
}

namespace qm::host {

class HostSession;

// What a handler acts on.
struct OperationContext {
    HostSession& session;
    ui::UserInput& input;
    bool& quit;  // set by "quit"
};

// Answers the message (the fields besides "ok" and "id"); raises Error on a refusal.
using OperationHandler = nlohmann::json (*)(OperationContext& context,
                                            const nlohmann::json& message);

// The handler of an op; nullptr for an unknown op.
OperationHandler FindOperation(std::string_view op);
// Every op, in the order of the table.
std::vector<std::string_view> OperationNames();

}  // namespace qm::host
