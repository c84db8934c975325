/*
 * Tests the host's XML document object through its interface pointers: selecting by path from the
 * root, building elements and attributes, refusing content that would not parse back, node
 * lifetime once the document is replaced or released, and saving to and loading from files. Each
 * test starts from a new document made by NewXmlDocument. Calls answer a status and hand their
 * results back through out parameters; the Xml and Attr helpers turn those into plain strings. A
 * refused call leaves the document as it was and keeps a message that GetLastError reads back.
 */
#include "host/services/xml_document.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qm::host {
namespace {

// A status other than kOk fails the test without stopping it; whatever text was written is still
// returned, and a new document answers "".
std::string Xml(const ComPtr<IQMXMLDocument>& doc) {
    std::string xml;
    EXPECT_EQ(doc->GetXML(xml), kOk);
    return xml;
}

std::string Attr(const ComPtr<IQMXMLNode>& node, const std::string& name) {
    std::string value;
    bool found = false;
    EXPECT_EQ(node->GetAttribute(name, value, found), kOk);
    return found ? value : "<none>";
}

// Cases show that the first step names the root, with or without a leading slash, blanks around
// each step are dropped, names match case-sensitively, the first of several matching Ie elements
// wins, and a path one step too deep or empty selects nothing.
TEST(XmlDocumentTest, PathsSelectFromTheRootIgnoringBlanksAroundSteps) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    ASSERT_EQ(doc->LoadXML("<Root><VAA><Ie VAA01=\"1\"/><Ie VAA01=\"2\"/></VAA>"
                           "<ROOT><COUNT>3</COUNT></ROOT></Root>"),
              kOk);
    struct Case {
        const char* path;
        const char* attr_or_text;  // VAA01 of the node selected, or its text; null: none
    } cases[] = {
        {"/Root/VAA/Ie ", "1"},
        {"Root/VAA/Ie", "1"},
        {" /Root / VAA / Ie", "1"},
        {"/Root/ROOT/COUNT", "3"},
        {"/Root/vaa/Ie", nullptr},
        {"/Other/VAA", nullptr},
        {"", nullptr},
        {"/Root/VAA/Ie/X", nullptr},
    };
    for (const Case& c : cases) {
        ComPtr<IQMXMLNode> node;
        // A miss still answers kOk: it shows up as a null node, not as a failing status.
        ASSERT_EQ(doc->SelectNode(c.path, node), kOk) << c.path;
        if (!c.attr_or_text) {
            EXPECT_FALSE(node) << c.path;
            continue;
        }
        ASSERT_TRUE(node) << c.path;
        std::string text;
        node->GetText(text);
        // Ie elements have no text, so the check falls back to VAA01; COUNT answers its text "3".
        EXPECT_EQ(text.empty() ? Attr(node, "VAA01") : text, c.attr_or_text) << c.path;
    }
}

TEST(XmlDocumentTest, BuildsDocumentsThroughCreatedPathsChildrenAndAttributes) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    EXPECT_EQ(Xml(doc), "");
    ComPtr<IQMXMLNode> vae1, again, item;
    ASSERT_EQ(doc->SelectOrCreateNode("/Root/VAE1", vae1), kOk);
    // The second call finds the element the first call created, so both pointers refer to one VAE1
    // element.
    ASSERT_EQ(doc->SelectOrCreateNode("/Root/VAE1", again), kOk);
    ASSERT_EQ(vae1->AppendChild("Item", item), kOk);
    item->SetAttribute("RecordID", "1");
    item->SetAttribute("VAA05", "张三 & \"李四\" <x>");
    item->SetAttribute("RecordID", "2");  // a second set replaces, keeping the order
    ComPtr<IQMXMLNode> text_item;
    again->AppendChild("Item", text_item);  // the same element seen through a second node
    text_item->SetText("病人信息管理");
    // &, " and < are escaped inside the attribute while > is left as it is; attributes keep the
    // order of their first set.
    EXPECT_EQ(Xml(doc),
              "<Root><VAE1><Item RecordID=\"2\" VAA05=\"张三 &amp; &quot;李四&quot; &lt;x>\"/>"
              "<Item>病人信息管理</Item></VAE1></Root>");

    int32_t count = 0;
    vae1->GetChildCount(count);
    EXPECT_EQ(count, 2);
    std::string name, value;
    // Index 1 is the second attribute in that order, and its value comes back unescaped.
    ASSERT_EQ(item->GetAttributeAt(1, name, value), kOk);
    EXPECT_EQ(name + "=" + value, "VAA05=张三 & \"李四\" <x>");
    EXPECT_EQ(Attr(item, "Missing"), "<none>");

    std::string root_xml;
    ComPtr<IQMXMLNode> root;
    doc->GetRoot(root);
    root->GetXML(root_xml);
    // The root's own XML equals the whole document's, so nothing such as a declaration is added
    // around it.
    EXPECT_EQ(root_xml, Xml(doc));

    // A path under another root is refused rather than grafted onto the document.
    ComPtr<IQMXMLNode> other;
    EXPECT_EQ(doc->SelectOrCreateNode("/Parameters/Item", other), kFail);
    std::string error;
    doc->GetLastError(error);
    // The message names the root step that did not match.
    EXPECT_NE(error.find("Parameters"), std::string::npos) << error;
}

TEST(XmlDocumentTest, RefusesWhatWouldNotReadBackAndKeepsTheDocument) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    ComPtr<IQMXMLNode> root, child;
    ASSERT_EQ(doc->CreateRoot("FormList", root), kOk);
    const std::string before = Xml(doc);
    // Every case runs while the array is built, in order, before any check, so the final
    // comparison with before shows that none of the six left a trace.
    struct Case {
        const char* what;
        Status status;
    } cases[] = {
        {"attribute name with a blank", root->SetAttribute("Form Class", "x")},
        {"attribute name starting with a digit", root->SetAttribute("1ID", "x")},
        {"empty element name", root->AppendChild("", child)},
        {"control character", root->SetAttribute("Caption", std::string("a\x01", 2))},
        {"broken UTF-8", root->SetText("\xE7\x97")},
        {"not well-formed", doc->LoadXML("<Root><Open></Root>")},
    };
    // Refused: a blank in a name, a leading digit, an empty element name, a control byte, a
    // cut-off UTF-8 sequence and unbalanced markup.
    for (const Case& c : cases) EXPECT_EQ(c.status, kFail) << c.what;
    EXPECT_EQ(Xml(doc), before);
    std::string error;
    doc->GetLastError(error);
    // After the refusals GetLastError still holds a message.
    EXPECT_FALSE(error.empty());
}

// Long plain values are scanned several characters at a time: a bad character is found at any
// place in them, and every printable character and tab, line feed and return pass.
TEST(XmlDocumentTest, FindsABadCharacterAnywhereInALongValue) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    ComPtr<IQMXMLNode> root;
    ASSERT_EQ(doc->CreateRoot("Root", root), kOk);
    std::string printable;
    // Every byte from space to tilde, then tab, line feed and return, must all be accepted.
    for (char c = ' '; c < 0x7F; ++c) printable += c;
    EXPECT_EQ(root->SetAttribute("All", printable + "\t\n\r"), kOk);
    for (const char bad : {'\x01', '\x1F', '\x80'}) {
        // Each bad byte is placed at every position of a 20-byte value, so one sitting at a block
        // edge or in the leftover tail is still found.
        for (size_t at = 0; at < 20; ++at) {
            std::string value(20, 'A');
            value[at] = bad;
            EXPECT_EQ(root->SetAttribute("Code", value), kFail)
                << "byte " << int(static_cast<unsigned char>(bad)) << " at " << at;
        }
    }
}

TEST(XmlDocumentTest, NodesOfAReplacedDocumentFailInsteadOfTouchingFreedContent) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    ComPtr<IQMXMLNode> old_root;
    doc->CreateRoot("Root", old_root);
    // LoadXML replaces the whole content, so the earlier root no longer belongs to it.
    ASSERT_EQ(doc->LoadXML("<New/>"), kOk);
    std::string name;
    // Nodes of the replaced content answer kFail rather than touching freed content.
    EXPECT_EQ(old_root->GetName(name), kFail);
    ComPtr<IQMXMLNode> child;
    EXPECT_EQ(old_root->AppendChild("Item", child), kFail);
    // A node keeps its document alive after the caller let the document go.
    ComPtr<IQMXMLNode> root;
    doc->GetRoot(root);
    // Only the caller's reference goes; the root it still holds keeps the document alive.
    doc.Reset();
    ASSERT_EQ(root->GetName(name), kOk);
    EXPECT_EQ(name, "New");
}

TEST(XmlDocumentTest, ChildrenReadInOrderAndFilesRoundTrip) {
    ComPtr<IQMXMLDocument> doc = NewXmlDocument();
    ComPtr<IQMXMLNode> list;
    doc->SelectOrCreateNode("Root/IAJ1", list);
    for (int i = 0; i < 50; ++i) {
        ComPtr<IQMXMLNode> ie;
        list->AppendChild("Ie", ie);
        ie->SetAttribute("RecordID", std::to_string(i + 1));
    }
    // Out-of-order access after sequential access still answers the right child.
    for (int32_t i : {0, 1, 2, 49, 10, 11, 0}) {
        ComPtr<IQMXMLNode> ie;
        ASSERT_EQ(list->GetChild(i, ie), kOk);
        EXPECT_EQ(Attr(ie, "RecordID"), std::to_string(i + 1));
    }
    ComPtr<IQMXMLNode> none;
    // Index 50 is one past the last child.
    EXPECT_EQ(list->GetChild(50, none), kFail);

    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "qm_xml_test";
    std::filesystem::create_directories(dir);
    std::string file = (dir / "VAA1.xml").string();
    ASSERT_EQ(doc->SaveToFile(file), kOk);
    // Writing again over an existing file must also succeed.
    ASSERT_EQ(doc->SaveToFile(file), kOk);  // replaces the older copy
    ComPtr<IQMXMLDocument> read = NewXmlDocument();
    ASSERT_EQ(read->LoadFromFile(file), kOk);
    EXPECT_EQ(Xml(read), Xml(doc));
    EXPECT_EQ(read->LoadFromFile((dir / "missing.xml").string()), kFail);
    // SaveToFile creates no missing folders, so a path through absent folders fails.
    EXPECT_EQ(doc->SaveToFile((dir / "no" / "such" / "folder.xml").string()), kFail);
}

}  // namespace
}  // namespace qm::host
