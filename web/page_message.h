#pragma once
// What a page may send its host: one automation message, an object whose "op" is one of the
// acts of a person at the desk. The host's read-only SQL ("query"), its log ("log") and
// "quit" (signing out ends the host) are not a page's to send.

#include <string>
#include <string_view>

namespace qm::web {

// Request bodies above this size are refused before they are read whole.
inline constexpr size_t kMaxBodyBytes = 64 * 1024;

struct PageMessage {
    std::string line;   // the message as one JSON line for the host
    std::string id;     // its "id" as JSON text, as the host echoes it; empty without one
    std::string error;  // set when the message is refused
};

// Checks a request body; the line written to the host is the message serialised again, so
// nothing of the body's own layout (a line break in it, say) reaches the host.
PageMessage CheckPageMessage(std::string_view body);

bool IsPageOperation(std::string_view op);

// Whether a line the host wrote is its answer to the message whose id reads `id` (JSON text):
// the answer's top-level "id". Keys inside a string are escaped, and no nested object of an
// answer has an "id" of its own.
bool IsAnswerTo(std::string_view line, std::string_view id);

}  // namespace qm::web
