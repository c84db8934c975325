#pragma once
// The signed-in sessions by their token. Tokens are 256 random bits from the system's
// generator; a cookie names a session only while it is in the table.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/desk_session.h"

namespace qm::web {

// `bytes` random bytes as lowercase hex; raises std::runtime_error when the generator fails.
std::string RandomToken(size_t bytes = 32);

class SessionTable {
public:
    // Makes and keeps a session for the user; its host is not started yet.
    std::shared_ptr<DeskSession> Open(DeskUser user, ChildCommand command);
    // The session of a token; null for an unknown or empty token.
    std::shared_ptr<DeskSession> Find(const std::string& token) const;
    // Takes the session out of the table and ends it.
    void Close(const std::string& token);
    // Ends and removes the sessions idle longer than `limit`; answers how many.
    size_t CloseIdle(std::chrono::steady_clock::duration limit);
    // Ends and removes every session.
    void CloseAll();
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<DeskSession>> sessions_;
};

}  // namespace qm::web
