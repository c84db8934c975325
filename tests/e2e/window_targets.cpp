/*
 * Turns the host's JSON description of open windows into WindowTargets. ReadWindow takes a
 * window's own fields and message box buttons, then Collect walks the control tree depth first,
 * adding a Target for each named node except forms and deriving its count from its kind. Usability
 * flows downward: a node counts as usable only when it and every ancestor are visible and enabled,
 * with missing fields taken as true. OpenWindows then chooses the window a message reaches by
 * default and swaps in refreshed descriptions by handle.
 */
#include "tests/e2e/window_targets.h"

namespace qm::testing {

using nlohmann::json;

namespace {

// The node's list under `key`, read in place (value() would copy a whole subtree each time).
const json& ListOf(const json& node, const char* key) {
    // A static empty array lets the function return a reference when the key is missing or holds
    // no array.
    static const json kEmpty = json::array();
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? *it : kEmpty;
}

std::string Attribute(const json& node, const char* key) {
    auto it = node.find("attributes");
    return it != node.end() && it->is_object() ? it->value(key, "") : "";
}

// Text that is not a number, or out of range, gives 0 instead of throwing; leading digits are
// still read, e.g. "12abc" gives 12.
int Number(const std::string& text) {
    try {
        return text.empty() ? 0 : std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

int CountChildren(const json& node, std::string_view kind) {
    int n = 0;
    for (const json& child : ListOf(node, "children"))
        if (child.value("kind", "") == kind) ++n;
    return n;
}

void Collect(const json& node, bool parent_usable, WindowTargets& window) {
    const bool usable = parent_usable && node.value("visible", true) && node.value("enabled", true);
    const std::string kind = node.value("kind", "");
    const std::string name = node.value("name", "");
    // A form is not a target itself, yet its children are still walked below.
    if (!name.empty() && kind != "form") {
        Target t;
        t.kind = kind;
        t.name = name;
        t.usable = usable;
        t.buttons = CountChildren(node, "edit_button");
        if (kind == "grid_view") {
            t.count = Number(Attribute(node, "row_count"));
        } else if (kind == "grid") {
            t.count = CountChildren(node, "grid_level");
        } else if (kind == "multi_editor_row") {
            t.count = CountChildren(node, "cell");
        } else if (kind == "tree_list") {
            // Only rows that are arrays with a string second element count, so the node count
            // equals the texts kept.
            for (const json& row : ListOf(node, "rows"))
                if (row.is_array() && row.size() > 1 && row[1].is_string())
                    t.texts.push_back(row[1].get<std::string>());
            t.count = static_cast<int>(t.texts.size());
        } else if (kind == "page_control") {
            for (const json& child : ListOf(node, "children"))
                if (child.value("kind", "") == "page")
                    t.texts.push_back(child.value("caption", ""));
            t.count = static_cast<int>(t.texts.size());
        }
        window.targets.push_back(std::move(t));
    }
    // Children inherit this node's usability, so a disabled panel makes everything inside it
    // unusable.
    for (const json& child : ListOf(node, "children")) Collect(child, usable, window);
}

}  // namespace

std::vector<const Target*> WindowTargets::Of(std::initializer_list<std::string_view> kinds) const {
    std::vector<const Target*> found;
    for (const Target& t : targets)
        for (std::string_view k : kinds)
            if (t.kind == k) found.push_back(&t);
    return found;
}

const WindowTargets* OpenWindows::Default() const {
    const WindowTargets* modal = nullptr;
    // The last modal window in the list wins.
    for (const WindowTargets& w : windows)
        if (w.modal) modal = &w;
    if (modal) return modal;
    for (const WindowTargets& w : windows)
        if (w.active) return &w;
    return nullptr;
}

size_t OpenWindows::ModalCount() const {
    size_t n = 0;
    for (const WindowTargets& w : windows) n += w.modal;
    return n;
}

// Every window with that handle is replaced; a handle not in the list changes nothing.
void OpenWindows::Replace(WindowTargets window) {
    for (WindowTargets& w : windows)
        if (w.handle == window.handle) w = std::move(window);
}

WindowTargets ReadWindow(const json& description) {
    WindowTargets window;
    window.handle = description.value("handle", int64_t{0});
    window.class_name = description.value("class", "");
    window.modal = description.value("modal", false);
    window.active = description.value("active", false);
    // Without a message box the buttons stay null; a box lacking "buttons" gives an empty array.
    if (auto box = description.find("message_box"); box != description.end())
        window.box_buttons = ListOf(*box, "buttons");
    Collect(description, true, window);
    return window;
}

OpenWindows ReadOpenWindows(const json& answer) {
    OpenWindows open;
    for (const json& w : ListOf(answer, "windows")) open.windows.push_back(ReadWindow(w));
    return open;
}

}  // namespace qm::testing
