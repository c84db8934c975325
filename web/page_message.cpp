/*
 * Checks a page's request body in order of cost: its size, then the JSON parse, then a text "op"
 * from the allowed list, then the nesting depth. On success it serialises the parsed object again
 * as the single line for the host.
 */
#include "web/page_message.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace qm::web {

namespace {

constexpr std::array<std::string_view, 23> kPageOperations = {
    "execute",   "menu",       "windows",     "type",   "clear",        "leave",
    "key",       "chars",      "click",       "button", "double_click", "focus",
    "focus_row", "select_tab", "select_page", "expand", "collapse",     "focus_node",
    "pick",      "answer",     "close",       "sort",   "activate",
};

// Deeper messages than any act needs are refused before the host sees them.
constexpr int kMaxDepth = 32;

// Walks no deeper than the limit, whatever the message's depth.
bool DeeperThan(const nlohmann::json& j, int limit) {
    // Each object or array uses one step of the limit and scalars never count: 33 nested
    // containers reach one at limit 0 and are refused, while 32 pass.
    if (!j.is_structured()) return false;
    if (limit == 0) return true;
    for (const auto& child : j)
        if (DeeperThan(child, limit - 1)) return true;
    return false;
}

}  // namespace

bool IsPageOperation(std::string_view op) {
    return std::find(kPageOperations.begin(), kPageOperations.end(), op) != kPageOperations.end();
}

PageMessage CheckPageMessage(std::string_view body) {
    PageMessage out;
    if (body.size() > kMaxBodyBytes) {
        out.error = "message too large";
        return out;
    }
    // With exceptions off, any syntax error yields a discarded value instead of a throw.
    nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
        out.error = "malformed message: not a JSON object";
        return out;
    }
    auto op = message.find("op");
    if (op == message.end() || !op->is_string()) {
        out.error = "malformed message: no text \"op\"";
        return out;
    }
    if (!IsPageOperation(op->get<std::string>())) {
        out.error = "unknown operation \"" + op->get<std::string>() + "\"";
        return out;
    }
    if (DeeperThan(message, kMaxDepth)) {
        out.error = "malformed message: nested too deeply";
        return out;
    }
    // An indent of -1 gives one line with no breaks, and invalid UTF-8 in strings becomes the
    // replacement character instead of throwing.
    out.line = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out;
}

}  // namespace qm::web
