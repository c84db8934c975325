/*
 * Implements IQMXMLDocument and IQMXMLNode over a pugixml tree. XmlDocument owns the tree and a
 * generation counter that rises whenever the whole tree is swapped, by a load or a new root. Each
 * XmlNode holds a reference to its document, a pugi handle and the generation it was made in, and
 * every node call goes through the document's Run after that generation is checked. Names and
 * texts pass IsXmlName and IsXmlText before they are written, and Fail errors are handed with the
 * document's last_error_ to Guarded. Paths are slash-separated element names, split by SplitPath.
 */
#include "host/services/xml_document.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "api/guard.h"
#include "platform/text/file_replace.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

// Any byte from 0x80 up counts as a name character, so UTF-8 names pass without being decoded
// here.
bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsXmlName(std::string_view name) {
    // Digits, '-' and '.' are allowed only after the first character, so names such as "1A" or
    // "-x" are rejected, as is the empty name.
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name.substr(1))
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

// True for valid UTF-8 holding only characters an XML 1.0 document may contain.
bool IsXmlText(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // Eight printable ASCII characters at a time: codes and numbers, most of a record.
        while (i + 8 <= text.size()) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
            // The first test requires all eight bytes to be below 0x80. The second finds any byte
            // below 0x20: subtracting 0x20 from each byte borrows into that byte's high bit only
            // when the byte was under 0x20, and ~w masks out high bits that were already set. A
            // hit drops to the byte-by-byte path, which still accepts tab, LF and CR.
            if ((w & kHigh) != 0 || ((w - kOnes * 0x20) & ~w & kHigh) != 0) break;
            i += 8;
        }
        // The fast loop may already have consumed the rest of the text.
        if (i >= text.size()) break;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes. A stray continuation byte (0x80 to
        // 0xBF) gives -1, and lead bytes above 0xF4 would start code points past U+10FFFF.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extra < 0 || c > 0xF4) return false;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for two-, three- and
        // four-byte sequences.
        uint32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text is rejected.
            if (i + static_cast<size_t>(k) >= text.size()) return false;
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin rejects overlong forms. C0 80 decodes to 0, which is below 0x80 for one extra byte,
        // and fails; C3 A9 decodes to 0xE9 and passes. Surrogates, U+FFFE and U+FFFF are not XML
        // characters.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
            cp == 0xFFFF)
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> steps;
    size_t start = 0;
    // Uses <= so the text after the last slash, or a whole path without slashes, is still taken as
    // a step.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        while (!step.empty() && (step.front() == ' ' || step.front() == '\t'))
            step.remove_prefix(1);
        while (!step.empty() && (step.back() == ' ' || step.back() == '\t' || step.back() == '\r' ||
                                 step.back() == '\n'))
            step.remove_suffix(1);
        // Empty steps are dropped, so "Root//A/ " gives Root and A, and an empty or all-slash path
        // gives no steps.
        if (!step.empty()) steps.emplace_back(step);
        start = end + 1;
    }
    return steps;
}

class XmlDocument;

class XmlNode : public RefObject<IQMXMLNode> {
public:
    XmlNode(XmlDocument* doc, pugi::xml_node node);

    Status GetName(std::string& name) override;
    Status GetText(std::string& text) override;
    Status SetText(const std::string& text) override;
    Status GetAttribute(const std::string& name, std::string& value, bool& found) override;
    Status SetAttribute(const std::string& name, const std::string& value) override;
    Status GetAttributeCount(int32_t& count) override;
    Status GetAttributeAt(int32_t index, std::string& name, std::string& value) override;
    Status GetChildCount(int32_t& count) override;
    Status GetChild(int32_t index, ComPtr<IQMXMLNode>& child) override;
    Status AppendChild(const std::string& name, ComPtr<IQMXMLNode>& child) override;
    Status SelectNode(const std::string& path, ComPtr<IQMXMLNode>& node) override;
    Status GetXML(std::string& xml) override;

private:
    template <class Body>
    Status Run(Body&& body);

    ComPtr<IQMXMLDocument> owner_;  // keeps the document alive
    // Plain pointer to the object owner_ holds, used to reach members only XmlDocument has.
    XmlDocument* doc_;
    // The document's generation when the node was made; XmlNode::Run compares it before touching
    // node_.
    uint64_t generation_;
    pugi::xml_node node_;
    // Sequential child access stays linear: the last child handed out and its index.
    int32_t cached_index_ = -1;
    pugi::xml_node cached_child_;
};

class XmlDocument : public RefObject<IQMXMLDocument> {
public:
    Status LoadXML(const std::string& xml) override {
        return Run([&] {
            pugi::xml_document parsed;
            pugi::xml_parse_result r = parsed.load_buffer(xml.data(), xml.size(),
                                                          pugi::parse_default, pugi::encoding_utf8);
            // Parses into a local document first, so a failed parse throws before Replace and
            // leaves the current tree and its nodes valid.
            if (!r) Fail(ParseMessage(r));
            Replace(std::move(parsed));
        });
    }
    Status LoadFromFile(const std::string& path) override {
        return Run([&] {
            pugi::xml_document parsed;
            pugi::xml_parse_result r = parsed.load_file(fs::path(path).c_str());
            // A missing or unreadable file gets a message naming the path; any other load failure
            // falls through to the parse message with its offset.
            if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error)
                Fail("无法读取XML文件: " + path);
            if (!r) Fail(ParseMessage(r));
            Replace(std::move(parsed));
        });
    }
    Status SaveToFile(const std::string& path) override {
        return Run([&] {
            // An older copy is replaced only by a complete document.
            std::ostringstream out;
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
            // pugixml's own declaration is suppressed and no indentation is written, so the file
            // holds the GetXML text behind a fixed UTF-8 declaration.
            doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration);
            if (!ReplaceFileContents(path, out.str())) Fail("无法写入XML文件: " + path);
        });
    }
    Status GetXML(std::string& xml) override {
        return Run([&] {
            std::ostringstream out;
            // Unlike SaveToFile, no declaration is added.
            doc_.save(out, "", pugi::format_raw | pugi::format_no_declaration);
            xml = out.str();
        });
    }
    Status GetRoot(ComPtr<IQMXMLNode>& root) override {
        return Run([&] { root = NodeOrNone(doc_.document_element()); });
    }
    Status CreateRoot(const std::string& name, ComPtr<IQMXMLNode>& root) override {
        return Run([&] {
            // The name is checked before Replace, so an invalid name leaves the old document and
            // its nodes in place.
            CheckName(name);
            // Starts an empty tree and bumps the generation, so every node handed out before now
            // fails.
            Replace(pugi::xml_document());
            root = NodeOrNone(doc_.append_child(name.c_str()));
        });
    }
    Status SelectNode(const std::string& path, ComPtr<IQMXMLNode>& node) override {
        return Run([&] {
            std::vector<std::string> steps = SplitPath(path);
            pugi::xml_node root = doc_.document_element();
            // The first step must name the root element; a mismatch, an empty path or a document
            // without a root answers an empty node with kOk, not a failure.
            if (steps.empty() || !root || steps[0] != root.name()) {
                node.Reset();
                return;
            }
            // Descends from the second step: for "Root/A/B" it takes the root's first A child,
            // then that child's first B child.
            node = NodeOrNone(Descend(root, steps, 1, false));
        });
    }
    Status SelectOrCreateNode(const std::string& path, ComPtr<IQMXMLNode>& node) override {
        return Run([&] {
            std::vector<std::string> steps = SplitPath(path);
            if (steps.empty()) Fail("XML节点路径为空.");
            // Every step is checked before anything is appended, so an invalid name fails without
            // leaving a partly built path.
            for (const std::string& s : steps) CheckName(s);
            pugi::xml_node root = doc_.document_element();
            if (!root) {
                // A root appended to an empty document does not go through Replace, so the
                // generation stays the same.
                root = doc_.append_child(steps[0].c_str());
            } else if (steps[0] != root.name()) {
                Fail("XML节点路径[" + path + "]的根节点与文档的根节点[" + root.name() + "]不一致.");
            }
            // Missing steps are appended: on <Root><A/></Root>, "Root/A/B" reuses A and appends B
            // under it.
            node = NodeOrNone(Descend(root, steps, 1, true));
        });
    }
    Status GetLastError(std::string& text) override {
        text = last_error_;
        return kOk;
    }

    // Shared with the nodes.
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }
    [[noreturn]] static void Fail(const std::string& message) { throw Error(message); }
    static void CheckName(const std::string& name) {
        if (!IsXmlName(name)) Fail("无效的XML名称[" + name + "].");
    }
    static void CheckText(const std::string& text) {
        if (!IsXmlText(text)) Fail("XML文本含有无效字符.");
    }
    // A null pugi handle becomes an empty ComPtr, so lookups that find nothing answer kOk with no
    // node.
    ComPtr<IQMXMLNode> NodeOrNone(pugi::xml_node node) {
        if (!node) return {};
        return MakeRef<XmlNode>(this, node);
    }
    static pugi::xml_node Descend(pugi::xml_node from, const std::vector<std::string>& steps,
                                  size_t first, bool create) {
        // Without create, the walk stops at the first missing step and returns the null handle.
        // With create, each missing step is appended as the last child of the previous one. Only
        // the first child with each name is followed.
        for (size_t i = first; i < steps.size() && from; ++i) {
            pugi::xml_node next = from.child(steps[i].c_str());
            if (!next && create) next = from.append_child(steps[i].c_str());
            from = next;
        }
        return from;
    }
    uint64_t Generation() const { return generation_; }

private:
    static std::string ParseMessage(const pugi::xml_parse_result& r) {
        return std::string("XML文本格式错误: ") + r.description() + " (偏移 " +
               std::to_string(r.offset) + ")";
    }
    // The only place generation_ changes; it is bumped after the move, so nodes of the old tree
    // fail their generation check.
    void Replace(pugi::xml_document&& doc) {
        doc_ = std::move(doc);
        ++generation_;
    }

    pugi::xml_document doc_;
    uint64_t generation_ = 0;
    std::string last_error_;
};

// owner_ holds a reference to the document for the node's whole lifetime, which is what keeps doc_
// valid.
XmlNode::XmlNode(XmlDocument* doc, pugi::xml_node node)
    : owner_(doc), doc_(doc), generation_(doc->Generation()), node_(node) {}

template <class Body>
Status XmlNode::Run(Body&& body) {
    return doc_->Run([&] {
        // The check runs inside the document's Run, so a stale node fails through the same
        // last_error_ path as any other failure.
        if (generation_ != doc_->Generation()) XmlDocument::Fail("XML节点已失效: 文档已重新加载.");
        body();
    });
}

Status XmlNode::GetName(std::string& name) {
    return Run([&] { name = node_.name(); });
}

Status XmlNode::GetText(std::string& text) {
    // pugixml's text() reads the first text or CDATA child, so an element without one gives an
    // empty string.
    return Run([&] { text = node_.text().get(); });
}

Status XmlNode::SetText(const std::string& text) {
    return Run([&] {
        XmlDocument::CheckText(text);
        node_.text().set(text.c_str());
    });
}

Status XmlNode::GetAttribute(const std::string& name, std::string& value, bool& found) {
    return Run([&] {
        pugi::xml_attribute a = node_.attribute(name.c_str());
        found = static_cast<bool>(a);
        // A missing attribute gives an empty value with found false, so callers that ignore found
        // read it as empty.
        value = a.value();
    });
}

Status XmlNode::SetAttribute(const std::string& name, const std::string& value) {
    return Run([&] {
        XmlDocument::CheckName(name);
        XmlDocument::CheckText(value);
        pugi::xml_attribute a = node_.attribute(name.c_str());
        // An existing attribute is overwritten in place and a new one goes last, so the order of
        // the others is kept.
        if (!a) a = node_.append_attribute(name.c_str());
        a.set_value(value.c_str());
    });
}

Status XmlNode::GetAttributeCount(int32_t& count) {
    return Run([&] {
        count = 0;
        for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) ++count;
    });
}

Status XmlNode::GetAttributeAt(int32_t index, std::string& name, std::string& value) {
    return Run([&] {
        pugi::xml_attribute a = node_.first_attribute();
        // A negative index skips the walk and is caught by the check below; an index past the end
        // leaves a null handle, for example index 2 on a node with two attributes.
        for (int32_t i = 0; a && i < index; ++i) a = a.next_attribute();
        if (index < 0 || !a) XmlDocument::Fail("XML属性索引越界(" + std::to_string(index) + ").");
        name = a.name();
        value = a.value();
    });
}

Status XmlNode::GetChildCount(int32_t& count) {
    return Run([&] {
        count = 0;
        // Counts element children only; text, comments and other node kinds are skipped, which
        // matches GetChild's indexing.
        for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) ++count;
    });
}

Status XmlNode::GetChild(int32_t index, ComPtr<IQMXMLNode>& child) {
    return Run([&] {
        pugi::xml_node c;
        int32_t i = 0;
        // Resumes from the last child handed out when the index is not behind it, so reading
        // children 0, 1, 2 and so on costs one step each instead of a walk from the start. A lower
        // index restarts from the first element child.
        if (cached_index_ >= 0 && index >= cached_index_) {
            c = cached_child_;
            i = cached_index_;
        } else {
            c = node_.first_child();
            while (c && c.type() != pugi::node_element) c = c.next_sibling();
        }
        while (c && i < index) {
            c = c.next_sibling();
            while (c && c.type() != pugi::node_element) c = c.next_sibling();
            ++i;
        }
        if (index < 0 || !c) XmlDocument::Fail("XML子节点索引越界(" + std::to_string(index) + ").");
        // The cache is updated only after a successful lookup, because a bad index has already
        // thrown.
        cached_index_ = index;
        cached_child_ = c;
        child = doc_->NodeOrNone(c);
    });
}

Status XmlNode::AppendChild(const std::string& name, ComPtr<IQMXMLNode>& child) {
    return Run([&] {
        XmlDocument::CheckName(name);
        child = doc_->NodeOrNone(node_.append_child(name.c_str()));
    });
}

Status XmlNode::SelectNode(const std::string& path, ComPtr<IQMXMLNode>& node) {
    return Run(
        [&] { node = doc_->NodeOrNone(XmlDocument::Descend(node_, SplitPath(path), 0, false)); });
}

Status XmlNode::GetXML(std::string& xml) {
    return Run([&] {
        std::ostringstream out;
        // Prints this element and its subtree with no declaration and no indentation.
        node_.print(out, "", pugi::format_raw);
        xml = out.str();
    });
}

}  // namespace

// Each call makes a separate, empty document.
ComPtr<IQMXMLDocument> NewXmlDocument() { return MakeRef<XmlDocument>(); }

}  // namespace qm::host
