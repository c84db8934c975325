#pragma once
// A memory table of the host seen as IQMDataSet, its fields as IQMField: the row a lookup
// window answers and the rows a host window hands to a module. The object shares the table,
// so it stays readable for as long as the module holds it.

#include <memory>

#include "api/dataset.h"
#include "platform/memtable/memtable.h"

namespace qm::host {

ComPtr<IQMDataSet> MakeTableDataSet(std::shared_ptr<MemTable> table);

}  // namespace qm::host
