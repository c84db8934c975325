#pragma once
// The host's database connection object, shared with a module that is told to use it
// (IQMLibrary2 connection mode kConnectionShared): the connection of the database layer itself.
// The object keeps the connection alive; the module holds its reference as long as it uses it.

#include "api/interface.h"

namespace qm {

class Connection;  // platform/db/connection.h

class IQMConnection : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{4CAABA89-7ED6-491B-A201-C99A6B9C1E60}");

    virtual Status GetConnection(Connection*& connection) = 0;
};

}  // namespace qm
