#pragma once
// What a component tells about itself, as plain data: what a person would see of it (caption,
// value, visible, enabled, focus) plus the parts it is made of. The automation protocol and
// window tests read windows through this.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::ui {

struct Description {
    std::string kind;  // "form", "button", "edit", "grid", "column", "action", ...
    std::string name;  // component name, empty for unnamed parts
    std::string class_name;
    std::string caption;
    std::string value;  // the text a person reads in it (editors, check states, panels)
    bool visible = true;
    bool enabled = true;
    bool focused = false;
    // Further facts of the kind ("checked" = "1", "focused_row" = "3", "shortcut" = "F5").
    std::vector<std::pair<std::string, std::string>> attributes;
    // Table-like parts (grid rows, list items): one vector of cell texts per row.
    std::vector<std::vector<std::string>> rows;
    std::vector<Description> children;

    void Set(std::string key, std::string value_text) {
        attributes.emplace_back(std::move(key), std::move(value_text));
    }
    // The value of an attribute, empty when absent.
    std::string Attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) return v;
        }
        return {};
    }
    // Depth-first search by name among the children; nullptr when absent.
    const Description* Find(std::string_view child_name) const {
        for (const Description& c : children) {
            if (c.name == child_name) return &c;
            if (const Description* d = c.Find(child_name)) return d;
        }
        return nullptr;
    }
};

}  // namespace qm::ui
