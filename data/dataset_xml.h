#pragma once
// Rows of a memory table written into an XML document of the host (the record documents the
// stored procedures read), and the operator element that accompanies every XML exchange.

#include <string>
#include <vector>

#include "api/xml.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/memtable.h"

namespace qm {

// Writes rows of the open table under the element at `path` (created when missing): one
// `node_name` element per row with RecordID (1, 2, ...) and one attribute (or child element)
// per non-null field; with visible_only only visible fields. max_rows 0 writes every row and
// keeps the current row; otherwise up to max_rows rows from the current one, and the current
// row is then the last written (the next one with advance_after). Money is written as its
// number, dates as "yyyy-mm-dd hh:mm:ss:zzz", bytes as hexadecimal text.
// Raises "源数据集未打开.", "创建XML数据集节点失败." or "XML节点赋值失败." + the document's error.
void DataSetToXML(MemTable& table, IQMXMLDocument& document, const std::string& path,
                  bool visible_only, bool advance_after, int max_rows, bool as_attributes,
                  const std::string& node_name = "Item");
// The same with only the named fields (a name the table lacks gives no column).
void DataSetToXML(MemTable& table, const std::vector<std::string>& field_names,
                  IQMXMLDocument& document, const std::string& path, bool visible_only,
                  bool advance_after, int max_rows, bool as_attributes,
                  const std::string& node_name = "Item");

// Adds under the document's root element an OperInfo element: the user, the workstation, the
// employee and department values and the module version (and the proxy operator when the user
// logged in as a proxy).
void AddOperInfo(IQMXMLDocument& document, TQmApplication& app);

}  // namespace qm
