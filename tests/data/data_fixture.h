#pragma once
// The module's data layer against the reference host and its embedded database: a prepared
// in-memory database shared with the module (connection mode 1), a database file of its own
// behind the read-only second connection, and the wrapper attached to the host.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/TCoreDM.h"
#include "frame/TQmApplication.h"
#include "frame/module_scope.h"
#include "host/services/host_application.h"

namespace qm::testing {

struct DataHost {
    // `with_slave` false: the host library hands out no second connection.
    explicit DataHost(bool with_slave = true);
    ~DataHost();

    // Creates CoreDM over the wrapper and configures its connection from the host.
    TCoreDM& CoreDm();
    // Host log entries with that action, as "level|source|text".
    std::vector<std::string> LogWith(const std::string& action) const;
    // Every host log action in order.
    std::vector<std::string> Actions() const;
    void ClearLog();

    std::shared_ptr<host::HostContext> ctx;
    std::shared_ptr<Connection> db;  // the host's own connection, shared with the module
    std::string slave_file;          // the database of the read-only second connection
    ComPtr<IQmApplication> app;
    TQmApplication qm;
    std::unique_ptr<ModuleScope> scope;  // qm over the host, reset when the fixture ends
    std::unique_ptr<TCoreDM> dm;
};

// Makes `table` one text column VAA05 (20 characters) holding the names in order, on the first row.
void FillNames(MemTable& table, std::initializer_list<const char*> names);

}  // namespace qm::testing
