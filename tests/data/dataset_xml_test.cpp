// Rows of a memory table written into the host's XML documents, and the operator information
// that goes with them.

#include "data/dataset_xml.h"

#include <gtest/gtest.h>

#include "frame/module_version.h"
#include "host/services/xml_document.h"
#include "platform/text/error.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

// Patients with a name, a money amount, an admission time, a photo and a hidden column.
void FillPatients(MemTable& t) {
    t.AddField("VAA01", FieldType::Integer);
    t.AddField("VAA05", FieldType::String, 20);
    t.AddField("VBL13", FieldType::Currency);
    t.AddField("VAE11", FieldType::DateTime);
    t.AddField("Photo", FieldType::Blob);
    // Hidden is the only column set invisible: the all-fields call in the first test still writes
    // it, while the named-fields call in the second test leaves it out.
    t.AddField("Hidden", FieldType::String, 5).SetVisible(false);
    t.CreateTable();
    // Each call appends and posts one complete row, and a null Variant leaves that field null, so
    // DataSetToXML omits it from that row's node.
    auto add = [&](int id, const char* name, const Variant& money, const Variant& time,
                   const Variant& photo) {
        t.Append();
        t.FieldByName("VAA01").SetAsInteger(id);
        t.FieldByName("VAA05").SetAsString(name);
        t.FieldByName("VBL13").SetValue(money);
        t.FieldByName("VAE11").SetValue(time);
        t.FieldByName("Photo").SetValue(photo);
        t.FieldByName("Hidden").SetAsString("h");
        t.Post();
    };
    // Row 1 fills every column, so it checks the text format of each type: the currency as 12.5,
    // the time with milliseconds after a colon, and the two Blob bytes as uppercase hex 01AB.
    add(1, "张三", Variant(Currency::Parse("12.5")),
        Variant(DateTime::FromDateTime(2024, 3, 1, 8, 30, 5, 120)),
        Variant(ByteString{0x01, 0xAB}));
    // Row 2 leaves money, time and photo null, so its node keeps only RecordID, VAA01, VAA05 and
    // Hidden, which makes 4 attributes.
    add(2, "李四", Variant(), Variant(), Variant());
    // Row 3's value has no time of day, so it is written with zeros for the hours, minutes,
    // seconds and milliseconds.
    add(3, "王五", Variant(Currency::FromInt(3)), Variant(DateTime::FromDate(2024, 3, 2)),
        Variant());
    // Every caller starts from row 1, and the batch checks below count from this position.
    t.First();
}

std::string Attr(IQMXMLNode& node, const std::string& name) {
    std::string value;
    bool found = false;
    EXPECT_EQ(node.GetAttribute(name, value, found), kOk);
    return found ? value : "<none>";
}

// The status is ignored, so a failing call leaves the count at 0.
int32_t AttrCount(IQMXMLNode& node) {
    int32_t n = 0;
    node.GetAttributeCount(n);
    return n;
}

// A failed call records a test failure but still returns the possibly empty pointer, so callers
// can ASSERT on it.
ComPtr<IQMXMLNode> Child(IQMXMLNode& node, int32_t index) {
    ComPtr<IQMXMLNode> child;
    EXPECT_EQ(node.GetChild(index, child), kOk);
    return child;
}

// A failed select records a failure and returns an empty pointer, which callers check with
// ASSERT_TRUE before using it.
ComPtr<IQMXMLNode> Select(IQMXMLDocument& doc, const std::string& path) {
    ComPtr<IQMXMLNode> node;
    EXPECT_EQ(doc.SelectNode(path, node), kOk);
    return node;
}

TEST(DataSetToXML, TwoRowsAsAttributesWithRecordIdsAndNonNullFields) {
    MemTable t("kbm_VAE1");
    FillPatients(t);
    ComPtr<IQMXMLDocument> doc = host::NewXmlDocument();
    t.Last();  // the current row is kept
    // Batch size 0 writes every row from the first, even though the cursor is on row 3, and the
    // path's nodes are created as needed.
    DataSetToXML(t, *doc, "/Root/VAE1", false, false, 0, true);
    EXPECT_EQ(t.RecNo(), 3);

    ComPtr<IQMXMLNode> list = Select(*doc, "/Root/VAE1");
    ASSERT_TRUE(list);
    int32_t items = 0;
    list->GetChildCount(items);
    ASSERT_EQ(items, 3);
    ComPtr<IQMXMLNode> first = Child(*list, 0), second = Child(*list, 1), third = Child(*list, 2);
    // RecordID numbers the rows in the order they are written, starting from 1; here that equals
    // the record number only because writing starts at row 1.
    EXPECT_EQ(Attr(*first, "RecordID"), "1");
    EXPECT_EQ(Attr(*first, "VAA05"), "张三");
    EXPECT_EQ(Attr(*first, "VBL13"), "12.5");
    EXPECT_EQ(Attr(*first, "VAE11"), "2024-03-01 08:30:05:120");
    EXPECT_EQ(Attr(*first, "Photo"), "01AB");
    EXPECT_EQ(Attr(*first, "Hidden"), "h");
    // 7 is RecordID plus all six columns, the invisible Hidden included.
    EXPECT_EQ(AttrCount(*first), 7);
    EXPECT_EQ(Attr(*second, "RecordID"), "2");
    EXPECT_EQ(AttrCount(*second), 4);  // RecordID, VAA01, VAA05, Hidden: nulls are left out
    EXPECT_EQ(Attr(*second, "VBL13"), "<none>");
    EXPECT_EQ(Attr(*third, "VAE11"), "2024-03-02 00:00:00:000");

    std::string name;
    first->GetName(name);
    EXPECT_EQ(name, "Item");
}

TEST(DataSetToXML, ElementsNamedFieldsVisibleOnlyAndBatchesFromTheCurrentRow) {
    MemTable t;
    FillPatients(t);
    ComPtr<IQMXMLDocument> doc = host::NewXmlDocument();
    // Of the named fields, Nowhere is not a column and Hidden is invisible, so only VAA05 is
    // written; values become child elements named after the fields, and each row node is named Row
    // instead of Item.
    DataSetToXML(t, {"VAA05", "Nowhere", "Hidden"}, *doc, "Root/List", true, false, 0, false,
                 "Row");
    ComPtr<IQMXMLNode> row = Select(*doc, "Root/List/Row");
    ASSERT_TRUE(row);
    std::string xml;
    row->GetXML(xml);
    EXPECT_NE(xml.find("<RecordID>1</RecordID>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<VAA05>张三</VAA05>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Hidden"), std::string::npos) << xml;
    EXPECT_EQ(AttrCount(*row), 0);

    // Batches of two from the current row: the first stays on the last row written, the
    // second (advancing) moves past it.
    ComPtr<IQMXMLDocument> batch = host::NewXmlDocument();
    t.SetRecNo(2);
    // From record 2, batch size 2 writes rows 2 and 3 and leaves the cursor on row 3, not past it.
    DataSetToXML(t, *batch, "/Root/A", false, false, 2, true);
    EXPECT_EQ(t.RecNo(), 3);
    // The advancing call with batch size 1 writes row 3 alone and then steps past it, so Eof
    // holds; its RecordID starts again at 1.
    DataSetToXML(t, *batch, "/Root/B", false, true, 1, true);
    EXPECT_TRUE(t.Eof());
    // Past the end there is no row left to write.
    DataSetToXML(t, *batch, "/Root/C", false, false, 2, true);
    EXPECT_TRUE(t.Eof());
    // c starts at -1, so reading 0 shows that node C was created and left empty, not that the call
    // was skipped.
    int32_t a = 0, b = 0, c = -1;
    Select(*batch, "/Root/A")->GetChildCount(a);
    Select(*batch, "/Root/B")->GetChildCount(b);
    Select(*batch, "/Root/C")->GetChildCount(c);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(Attr(*Child(*Select(*batch, "/Root/A"), 0), "VAA05"), "李四");
    EXPECT_EQ(Attr(*Child(*Select(*batch, "/Root/B"), 0), "RecordID"), "1");
}

// The cases share the table and run in order: not yet created, then created but given an empty
// node path, then holding one row but given a row name with a space.
TEST(DataSetToXML, FailuresCarryTheirMessages) {
    MemTable closed;
    closed.AddField("A", FieldType::Integer);
    ComPtr<IQMXMLDocument> doc = host::NewXmlDocument();
    struct Case {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[&] { DataSetToXML(closed, *doc, "/Root/A", false, false, 0, true); }, "源数据集未打开."},
        {[&] {
             // Creating the table opens it, so this case fails on the empty path and no longer on
             // the closed table.
             closed.CreateTable();
             DataSetToXML(closed, *doc, "", false, false, 0, true);
         },
         "创建XML数据集节点失败."},
        {[&] {
             closed.Append();
             closed.FieldByName("A").SetAsInteger(1);
             closed.Post();
             // With a valid path and one posted row, the row name "bad name" is what makes writing
             // the node's values fail.
             DataSetToXML(closed, *doc, "/Root/A", false, false, 0, true, "bad name");
         },
         "XML节点赋值失败."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& e) {
            // Only the start of the message is compared, so any detail added after the fixed text
            // does not matter.
            EXPECT_EQ(e.Message().substr(0, c.message.size()), c.message);
        }
    }
}

TEST(AddOperInfo, TheUserWorkstationAndModuleVersion) {
    testing::DataHost host;
    // DataHost supplies the user, employee and department values checked below; the test sets only
    // the login time and the workstation.
    host.ctx->User.LoginTime = DateTime::FromDateTime(2024, 5, 6, 7, 8, 9);
    host.ctx->Workstation.Name = "WS01";
    host.ctx->Workstation.IP = "10.0.0.8";
    host.ctx->Workstation.MAC = "00-11-22-33-44-55";
    ComPtr<IQMXMLDocument> doc = host::NewXmlDocument();
    ComPtr<IQMXMLNode> root;
    ASSERT_EQ(doc->CreateRoot("Root", root), kOk);

    // AddOperInfo appends an OperInfo element under the existing root and fills it from the host's
    // user, workstation and module version.
    AddOperInfo(*doc, host.qm);
    ComPtr<IQMXMLNode> info = Select(*doc, "/Root/OperInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(Attr(*info, "UserId"), "1");
    EXPECT_EQ(Attr(*info, "UserCode"), "admin");
    EXPECT_EQ(Attr(*info, "UserName"), "管理员");
    // The login time is written without milliseconds, unlike the times of a data set.
    EXPECT_EQ(Attr(*info, "UserLoginDate"), "2024-05-06 07:08:09");
    EXPECT_EQ(Attr(*info, "HostName") + "|" + Attr(*info, "HostIp") + "|" + Attr(*info, "HostMac"),
              "WS01|10.0.0.8|00-11-22-33-44-55");
    EXPECT_EQ(Attr(*info, "EmpId") + "|" + Attr(*info, "EmpNo") + "|" + Attr(*info, "EmpName"),
              "1|0001|管理员");
    EXPECT_EQ(Attr(*info, "DeptId") + "|" + Attr(*info, "DeptNo") + "|" + Attr(*info, "DeptName"),
              "1|0101|住院处");
    EXPECT_EQ(Attr(*info, "FileVer"), ModuleVersionText());
    // With no proxy login set, the proxy attributes are left out entirely.
    EXPECT_EQ(Attr(*info, "ProxyEmpNo"), "<none>");

    // Once ProxyLogin is "1", the proxy employee number and name are taken from the context's
    // UserValues.
    host.ctx->UserValues["ProxyLogin"] = "1";
    host.ctx->UserValues["ProxyEmpNo"] = "0009";
    host.ctx->UserValues["ProxyEmpName"] = "代理人";
    AddOperInfo(*doc, host.qm);
    // The second call appends a new OperInfo instead of updating the first, so the new one is the
    // root's child at index 1.
    info = Child(*root, 1);
    EXPECT_EQ(Attr(*info, "ProxyEmpNo") + "|" + Attr(*info, "ProxyEmpName"), "0009|代理人");
}

}  // namespace
}  // namespace qm
