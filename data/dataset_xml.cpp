#include "data/dataset_xml.h"

#include <algorithm>
#include <cstdio>

#include "frame/module_version.h"
#include "platform/text/error.h"
#include "platform/text/hex.h"

namespace qm {
namespace {

const std::string kRecordId = "RecordID";

[[noreturn]] void AssignFailed(IQMXMLDocument& document) {
    std::string reason;
    document.GetLastError(reason);
    throw Error("XML节点赋值失败." + reason);
}

void Check(Status status, IQMXMLDocument& document) {
    if (Failed(status)) AssignFailed(document);
}

// "yyyy-mm-dd hh:nn:ss:zzz", written into `out` (at least 32 bytes): one call per date cell of
// a list of thousands, so no text is built on the way.
const char* StampText(DateTime value, char* out, size_t size) {
    DateParts p = value.Parts();
    std::snprintf(out, size, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d:%.3d", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.millisecond);
    return out;
}

bool IsBinary(FieldType type) { return type == FieldType::Bytes || type == FieldType::Blob; }

bool IsDateTime(FieldType type) {
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

void Put(IQMXMLDocument& document, IQMXMLNode& item, bool as_attributes, const std::string& name,
         const std::string& text) {
    if (as_attributes) return Check(item.SetAttribute(name, text), document);
    ComPtr<IQMXMLNode> child;
    Check(item.AppendChild(name, child), document);
    if (!child) AssignFailed(document);
    Check(child->SetText(text), document);
}

void WriteRows(MemTable& table, const std::vector<Field*>& columns, IQMXMLDocument& document,
               const std::string& path, bool visible_only, bool advance_after, int max_rows,
               bool as_attributes, const std::string& node_name) {
    if (!table.Active()) throw Error("源数据集未打开.");
    ComPtr<IQMXMLNode> target;
    if (Failed(document.SelectOrCreateNode(path, target)) || !target)
        throw Error("创建XML数据集节点失败.");

    // A pending edit is settled first, as moving the cursor would settle it.
    if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert) {
        if (table.Modified())
            table.Post();
        else
            table.Cancel();
    }
    // Rows are read by position, so that the windows' scroll handlers do not run per row.
    const int rows = table.RecordCount();
    // A batch asked for past the end has no current row and writes nothing.
    const int first = max_rows == 0 ? 0 : table.Eof() ? rows : std::max(table.RecNo() - 1, 0);
    int count = 0;
    int last_written = -1;
    // Cell texts are built in one reused string.
    std::string stamp;
    char stamp_buffer[48];
    bool hit_limit = false;
    for (int row = first; row < rows && !hit_limit; ++row) {
        ++count;
        ComPtr<IQMXMLNode> item;
        Check(target->AppendChild(node_name, item), document);
        if (!item) AssignFailed(document);
        Put(document, *item, as_attributes, kRecordId, std::to_string(count));
        for (Field* field : columns) {
            if (visible_only && !field->Visible()) continue;
            Variant value = field->ValueAt(row);
            if (value.IsNull()) continue;
            const FieldType type = field->Type();
            if (value.Type() == VarType::Text && !IsBinary(type)) {
                Put(document, *item, as_attributes, field->Name(), value.Get<std::string>());
                continue;
            }
            if (IsDateTime(type)) {
                // A display format that shows nothing leaves the date out, as the grid shows it.
                if (!field->DisplayFormat().empty() && field->DisplayTextAt(row).empty()) continue;
                stamp = StampText(value.AsDateTime(), stamp_buffer, sizeof stamp_buffer);
            } else if (type == FieldType::Currency) {
                stamp = value.AsCurrency().Text();
            } else if (IsBinary(type)) {
                stamp = BytesToHex(value.AsBytes());
            } else {
                stamp = value.AsText();
            }
            Put(document, *item, as_attributes, field->Name(), stamp);
        }
        last_written = row;
        hit_limit = max_rows > 0 && count >= max_rows;
    }
    // A batch leaves the cursor where the next batch starts: on the last row written, one
    // further with advance_after, past the end when the rows ran out.
    if (max_rows > 0 && rows > 0) {
        int stop = hit_limit ? last_written + (advance_after ? 1 : 0) : rows;
        if (stop >= rows) {
            table.Last();
            table.Next();
        } else {
            table.SetRecNo(stop + 1);
        }
    }
}

}  // namespace

void DataSetToXML(MemTable& table, IQMXMLDocument& document, const std::string& path,
                  bool visible_only, bool advance_after, int max_rows, bool as_attributes,
                  const std::string& node_name) {
    WriteRows(table, table.Fields(), document, path, visible_only, advance_after, max_rows,
              as_attributes, node_name);
}

void DataSetToXML(MemTable& table, const std::vector<std::string>& field_names,
                  IQMXMLDocument& document, const std::string& path, bool visible_only,
                  bool advance_after, int max_rows, bool as_attributes,
                  const std::string& node_name) {
    std::vector<Field*> columns;
    for (const std::string& name : field_names)
        if (Field* f = table.FindField(name)) columns.push_back(f);
    WriteRows(table, columns, document, path, visible_only, advance_after, max_rows, as_attributes,
              node_name);
}

void AddOperInfo(IQMXMLDocument& document, TQmApplication& app) {
    ComPtr<IQMXMLNode> root;
    if (Failed(document.GetRoot(root)) || !root) AssignFailed(document);
    ComPtr<IQMXMLNode> info;
    Check(root->AppendChild("OperInfo", info), document);
    if (!info) AssignFailed(document);
    auto set = [&](const char* name, const std::string& value) {
        Check(info->SetAttribute(name, value), document);
    };

    IQmUserInfo user = app.GetUserInfo();
    set("UserId", std::to_string(user.UserId));
    set("UserCode", user.UserCode);
    set("UserName", user.UserName);
    set("UserLoginDate", user.LoginTime.DateTimeText());
    set("HostName", app.GetHostName());
    set("HostIp", app.GetHostIP());
    set("HostMac", app.GetHostMAC());
    for (const char* key : {"EmpId", "EmpNo", "EmpName", "DeptId", "DeptNo", "DeptName"})
        set(key, app.GetUserValue(key));
    set("FileVer", ModuleVersionText());
    if (app.GetUserValue("ProxyLogin") == "1") {
        set("ProxyEmpNo", app.GetUserValue("ProxyEmpNo"));
        set("ProxyEmpName", app.GetUserValue("ProxyEmpName"));
    }
}

}  // namespace qm
