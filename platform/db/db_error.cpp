/*
 * Builds and throws the DbError used for every failed embedded statement.
 */
#include "platform/db/db_error.h"

namespace qm {

void ThrowStatementError(const std::string& description) {
    throw DbError(kDbErrorInCommand, kEmbeddedSource, description);
}

}  // namespace qm
