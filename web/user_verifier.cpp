#include "web/user_verifier.h"

#include <mutex>

#include "host/services/host_session.h"
#include "host/services/host_users.h"

namespace qm::web {

UserVerifier MakeUserVerifier(const std::string& data_dir) {
    std::shared_ptr<Connection> db = host::OpenDataFolderDatabase(data_dir, /*demo_data=*/true);
    // One connection, one sign-in at a time: the key derivation is the slow part anyway.
    auto mutex = std::make_shared<std::mutex>();
    return [db, mutex](const std::string& code,
                       const std::string& password) -> std::optional<DeskUser> {
        std::lock_guard lock(*mutex);
        std::optional<host::HostUser> user = host::VerifyUser(*db, code, password);
        if (!user) return std::nullopt;
        return DeskUser{user->UserId, user->UserCode, user->UserName};
    };
}

}  // namespace qm::web
