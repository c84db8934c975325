#pragma once
// One field of a memory table offered to host dialogs as IQMField. The adapter does not own
// the table of the field, which must outlive the host's references.

#include "api/table_adapters.h"

namespace qm {

class TQMFieldAdapter : public TableFieldAdapter {
public:
    explicit TQMFieldAdapter(Field& field)
        : TableFieldAdapter(BorrowedTable(field.DataSet()), field) {}
};

}  // namespace qm
