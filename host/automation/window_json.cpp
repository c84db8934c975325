/*
 * Turns forms into JSON for the automation protocol. DescriptionJson converts a ui::Description
 * tree recursively and writes optional fields only when they differ from their defaults.
 * WindowJson starts from that description, lays the header of WindowHeader over it and adds
 * whether the form is active. OpenWindows filters the application's forms by Released and hands
 * back pointers it does not own.
 */
#include "host/automation/window_json.h"

#include <nlohmann/json.hpp>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace qm::host {

using nlohmann::json;

namespace {

// "kind" and "class" are written every time. Name, caption, value, attributes, rows and children
// appear only when non-empty, visible and enabled only when false, and focused only when true.
// Children recurse, so the output is as deep as the tree.
json DescriptionJson(const ui::Description& d) {
    json j = {{"kind", d.kind}};
    if (!d.name.empty()) j["name"] = d.name;
    j["class"] = d.class_name;
    if (!d.caption.empty()) j["caption"] = d.caption;
    if (!d.value.empty()) j["value"] = d.value;
    if (!d.visible) j["visible"] = false;
    if (!d.enabled) j["enabled"] = false;
    if (d.focused) j["focused"] = true;
    if (!d.attributes.empty()) {
        json attributes = json::object();
        for (const auto& [key, value] : d.attributes) attributes[key] = value;
        j["attributes"] = std::move(attributes);
    }
    if (!d.rows.empty()) j["rows"] = d.rows;
    if (!d.children.empty()) {
        json children = json::array();
        for (const ui::Description& c : d.children) children.push_back(DescriptionJson(c));
        j["children"] = std::move(children);
    }
    return j;
}

json MessageBoxJson(const ui::MessageBoxContent& box) {
    json buttons = json::array();
    for (const auto& [caption, result] : box.buttons)
        buttons.push_back({{"caption", caption}, {"result", result}});
    json j = {{"text", box.text},
              {"caption", box.caption},
              {"flags", box.flags},
              {"buttons", std::move(buttons)}};
    if (!box.detail.empty()) j["detail"] = box.detail;
    return j;
}

}  // namespace

json WindowHeader(const ui::Form& form) {
    json j = {{"handle", form.Handle()}, {"class", form.ClassName()}, {"caption", form.Caption()}};
    if (!form.Name().empty()) j["name"] = form.Name();
    if (form.Modal()) j["modal"] = true;
    if (auto box = form.AsMessageBox()) j["message_box"] = MessageBoxJson(*box);
    return j;
}

json WindowJson(const ui::Form& form) {
    json j = DescriptionJson(form.Describe());
    json header = WindowHeader(form);
    // Header keys overwrite the description's, so "class" and "caption" come from the form's
    // ClassName and Caption. The description's "name" stays when the form's Name is empty, because
    // the header then has no "name".
    for (auto& [key, value] : header.items()) j[key] = value;
    j["active"] = form.IsActive();
    return j;
}

std::vector<ui::Form*> OpenWindows() {
    std::vector<ui::Form*> windows;
    for (ui::Form* f : ui::App().Forms())
        if (!f->Released()) windows.push_back(f);
    return windows;
}

}  // namespace qm::host
