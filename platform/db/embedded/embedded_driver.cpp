/*
 * Makes the embedded driver, which opens each connection as its own SQLite session built from the
 * connection text.
 */
#include <memory>

#include "platform/db/driver.h"
#include "platform/db/embedded/sqlite_session.h"

namespace qm {
namespace {

class EmbeddedDriver : public Driver {
public:
    std::unique_ptr<DriverSession> Open(const ConnectionText& text) override {
        // Throws DbError when the text names no database or the file cannot be opened.
        return std::make_unique<embedded::SqliteSession>(text);
    }
};

}  // namespace

std::shared_ptr<Driver> MakeEmbeddedDriver() { return std::make_shared<EmbeddedDriver>(); }

}  // namespace qm
