#pragma once
// The host's XML document service. Paths name elements from the document ("/Root/VAE1" or
// "Root/VAE1" both start at the root element); blanks around a step are ignored and a step
// names the first child element of that name.

#include <cstdint>
#include <string>

#include "api/interface.h"

namespace qm {

class IQMXMLNode : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{16B94D7D-D3F4-4577-A118-A48C32D73E1F}");

    virtual Status GetName(std::string& name) = 0;
    // Text content of the element.
    virtual Status GetText(std::string& text) = 0;
    virtual Status SetText(const std::string& text) = 0;
    // `found` false (and `value` empty) when the element has no such attribute.
    virtual Status GetAttribute(const std::string& name, std::string& value, bool& found) = 0;
    // Fails (message in the document's GetLastError) for a name that is not an XML name.
    virtual Status SetAttribute(const std::string& name, const std::string& value) = 0;
    virtual Status GetAttributeCount(int32_t& count) = 0;
    virtual Status GetAttributeAt(int32_t index, std::string& name, std::string& value) = 0;
    virtual Status GetChildCount(int32_t& count) = 0;
    // Child elements only, in document order.
    virtual Status GetChild(int32_t index, ComPtr<IQMXMLNode>& child) = 0;
    virtual Status AppendChild(const std::string& name, ComPtr<IQMXMLNode>& child) = 0;
    // Path relative to this element; none when missing (status still kOk).
    virtual Status SelectNode(const std::string& path, ComPtr<IQMXMLNode>& node) = 0;
    // The element and its content as XML text.
    virtual Status GetXML(std::string& xml) = 0;
};

class IQMXMLDocument : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{9FA978A6-288C-4DDC-A1D3-E7799B8A422B}");

    // Replaces the content; fails on text that is not well-formed (message in GetLastError).
    virtual Status LoadXML(const std::string& xml) = 0;
    virtual Status LoadFromFile(const std::string& path) = 0;
    // Writes the document (UTF-8, with declaration) to the file, replacing an older copy.
    virtual Status SaveToFile(const std::string& path) = 0;
    // The whole document as XML text; empty for an empty document.
    virtual Status GetXML(std::string& xml) = 0;
    // The root element, none for an empty document.
    virtual Status GetRoot(ComPtr<IQMXMLNode>& root) = 0;
    // Makes a new root element named `name`, dropping any previous content.
    virtual Status CreateRoot(const std::string& name, ComPtr<IQMXMLNode>& root) = 0;
    // None when missing (status still kOk).
    virtual Status SelectNode(const std::string& path, ComPtr<IQMXMLNode>& node) = 0;
    // Selects the node, creating it and its missing ancestors (the root too, when the document
    // is empty). Fails when the path names a root other than the existing one.
    virtual Status SelectOrCreateNode(const std::string& path, ComPtr<IQMXMLNode>& node) = 0;
    virtual Status GetLastError(std::string& text) = 0;
};

}  // namespace qm
