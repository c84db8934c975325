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
    std::string error;  // set when the message is refused
};

// Checks a request body; the line written to the host is the message serialised again, so
// nothing of the body's own layout (a line break in it, say) reaches the host.
PageMessage CheckPageMessage(std::string_view body);

bool IsPageOperation(std::string_view op);

}  // namespace qm::web
