/*
 * Keeps the open desk sessions in a map from token to shared pointer under one mutex, and makes
 * the random tokens they carry. Every way of closing removes sessions from the map under the lock
 * and ends them only after the lock is released, so a slow host shutdown never blocks lookups.
 * Find hands out shared pointers, so a session found by a caller stays alive while it is being
 * closed.
 */
#include "web/session_table.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <thread>

namespace qm::web {

namespace {

// Ends the sessions side by side: each host may take its grace time to close.
void EndAll(std::vector<std::shared_ptr<DeskSession>>& sessions) {
    std::vector<std::thread> enders;
    // Each End runs on its own thread and all of them are joined, so closing many sessions takes
    // about as long as the slowest one, not their sum.
    for (auto& s : sessions) enders.emplace_back([s] { s->End(); });
    for (std::thread& t : enders) t.join();
}

}  // namespace

std::string RandomToken(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1)
        throw std::runtime_error("the random generator failed");
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        // Each byte becomes two lowercase hex digits, high nibble first, so 0xA7 gives "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::shared_ptr<DeskSession> SessionTable::Open(DeskUser user, ChildCommand command) {
    auto session = std::make_shared<DeskSession>(RandomToken(), RandomToken(), std::move(user),
                                                 std::move(command));
    std::lock_guard lock(mutex_);
    sessions_[session->Token()] = session;
    return session;
}

std::shared_ptr<DeskSession> SessionTable::Find(const std::string& token) const {
    // An empty token finds nothing, and the lock is not taken.
    if (token.empty()) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(token);
    return it == sessions_.end() ? nullptr : it->second;
}

void SessionTable::Close(const std::string& token) {
    std::shared_ptr<DeskSession> session;
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(token);
        if (it == sessions_.end()) return;
        session = std::move(it->second);
        sessions_.erase(it);
    }
    session->End();  // outside the lock: ending a host takes a while
}

size_t SessionTable::CloseIdle(std::chrono::steady_clock::duration limit) {
    std::vector<std::shared_ptr<DeskSession>> idle;
    {
        std::lock_guard lock(mutex_);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            // Only sessions idle strictly longer than limit close; one idle exactly limit stays
            // until a later call.
            if (it->second->Idle() > limit) {
                idle.push_back(std::move(it->second));
                it = sessions_.erase(it);
            } else {
                ++it;
            }
        }
    }
    EndAll(idle);
    return idle.size();
}

void SessionTable::CloseAll() {
    std::vector<std::shared_ptr<DeskSession>> all;
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, s] : sessions_) all.push_back(std::move(s));
        sessions_.clear();
    }
    EndAll(all);
}

size_t SessionTable::Size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

}  // namespace qm::web
