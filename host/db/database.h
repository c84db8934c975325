#pragma once
// The host's embedded database: a file created from the package's schema, upgraded in place by
// its numbered migrations, its script store refreshed from the script files, and connections
// that run the host's stored procedures.

#include <memory>
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace qm::host {

struct DatabaseOptions {
    bool demo_data = false;  // fill a newly created database with the demo records
    int schema_version = 0;  // 0: the latest; an older version makes files as older programs did
};

// Opens the database file, creating it when it does not exist or is empty and upgrading an
// older one in place (never recreated). Raises qm::Error and leaves the file as it was when it
// is not a database of ours (no SQLite file, no version table, another application's file) or
// comes from a newer program.
std::unique_ptr<Connection> OpenHostDatabase(const std::string& path,
                                             const DatabaseOptions& options = {});

// The same on an open connection (an in-memory database for tests): schema, upgrades, script
// store, demo data when asked, and the host's procedures.
void PrepareDatabase(Connection& db, const DatabaseOptions& options = {});

// The version of the package's schema in the database; 0 before the first migration, -1 when
// the database carries no mark of ours.
int SchemaVersion(Connection& db);
int LatestSchemaVersion();

// Applies the migrations up to `version` (older databases for tests are made with it); each
// migration runs in one transaction, so a failing one leaves the previous version intact.
void UpgradeDatabase(Connection& db, int version);

// Statement text of a numbered script from the script store; none when it has none.
std::optional<std::string> ScriptText(Connection& db, int script_no);

}  // namespace qm::host
