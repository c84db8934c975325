#pragma once
// The host's query object: a statement on a database connection seen as IQMDataSet, its fields
// as IQMField. It also answers IQMInterface, whose GetLastError gives the reason of the last
// failed call. Texts are run as they are (no ":name" parameters: the module fills its scripts'
// values in with Format). A host query does not filter: setting a filter fails.

#include <memory>

#include "api/dataset.h"
#include "platform/db/connection.h"

namespace qm::host {

ComPtr<IQMDataSet> MakeHostQuery(std::shared_ptr<Connection> connection);

}  // namespace qm::host
