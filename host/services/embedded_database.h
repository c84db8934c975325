#pragma once
// The host's database services over the embedded database of host/db: the script store, the
// parameter store, table keys and sequences, query objects and the connection objects shared
// with modules.
//
// Parameters: a value saved by SaveParameter belongs to its scope's owner (scope 0: everyone,
// scope 2: the workstation, any other scope: the user). Reading looks for, in this order, the
// value of the scope's owner, then what the user or the workstation saved as user parameters
// (the newest first, the user's before the workstation's), then the default of scope 0.

#include <functional>
#include <memory>
#include <string>

#include "host/services/host_context.h"
#include "platform/db/connection.h"

namespace qm::host {

struct ParameterOwner {
    int32_t UserId = 0;         // the logged-in user (IQmUserInfo::UserId)
    int32_t WorkstationId = 0;  // the workstation ("HostId")
};

class EmbeddedHostDatabase : public HostDatabase {
public:
    // `db` is open and prepared (OpenHostDatabase or PrepareDatabase). `read_only_text` is the
    // connection text of the second, read-only connection, empty to share `db` for both.
    // `owner` answers whose parameters are meant at the time of each call.
    EmbeddedHostDatabase(std::shared_ptr<qm::Connection> db, std::string read_only_text,
                         std::function<ParameterOwner()> owner);

    std::optional<std::string> Script(int32_t script_no) override;
    std::optional<std::string> ReadParameter(int32_t product_no, int32_t program_no,
                                             int32_t param_no, int32_t scope) override;
    void SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                       const std::string& value, const std::string& name,
                       const std::string& description) override;
    // Core_NewID; `extra` is not used by the embedded database.
    int32_t NewTableID(const std::string& table_code, const std::string& column_name,
                       int32_t extra) override;
    // The sequence of the column, defined on first use (starting at 1); increment >= 1.
    int32_t NextSequenceValue(const std::string& table_code, const std::string& column_name,
                              int32_t increment) override;
    ComPtr<IQMDataSet> NewQuery() override;
    ComPtr<IInterface> Connection(bool read_only) override;

    qm::Connection& Db() { return *db_; }

private:
    int32_t OwnerOf(int32_t scope) const;

    std::shared_ptr<qm::Connection> db_;
    std::string read_only_text_;
    std::shared_ptr<qm::Connection> read_only_;
    std::function<ParameterOwner()> owner_;
};

// Opens (creating or upgrading) the database file at `path` and attaches it to the context:
// the database services, the connection text for modules' own connections ("Driver=Embedded;
// Database=<path>") and their own-connection mode. Parameters belong to the context's user and
// workstation. Raises qm::Error when the file cannot be used.
void AttachDatabaseFile(HostContext& context, const std::string& path, bool demo_data);
// The same with the file already open (OpenHostDatabase) as `db`.
void AttachOpenDatabaseFile(HostContext& context, std::shared_ptr<qm::Connection> db,
                            const std::string& path);

// Attaches an open, prepared connection (an in-memory database in tests); modules share it
// (kConnectionShared) since they could not open their own.
void AttachDatabaseConnection(HostContext& context, std::shared_ptr<qm::Connection> db);

}  // namespace qm::host
