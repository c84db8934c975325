#pragma once
// A memory table offered to host dialogs as IQMDataSet (the find dialog searches it this way).
// The adapter does not own the table, which must outlive the host's references.

#include "api/table_adapters.h"

namespace qm {

class TQMDataSetAdapter : public TableDataSetAdapter {
public:
    explicit TQMDataSetAdapter(MemTable& table) : TableDataSetAdapter(BorrowedTable(table)) {}
};

}  // namespace qm
