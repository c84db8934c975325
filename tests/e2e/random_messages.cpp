/*
 * Builds random but well-formed automation messages for the soak, drawing on facts read from the
 * host (its commands, patient ids and table names) and on the windows currently open. Next is the
 * only entry point. It records how many targets each window class shows, hands out a pending
 * follow-up first, picks a window, draws an act by weight and lets Make dispatch to a builder for
 * that op. Builders pick a target of fitting kinds through Choose and a position through Position,
 * and return null when the window offers nothing fitting. State carried between calls: follow_up_
 * is set by Type and consumed by the next Next, and targets_of_class_ is filled by Next and read
 * by Execute.
 */
#include "tests/e2e/random_messages.h"

namespace qm::testing {

using nlohmann::json;

namespace {

// The host's service requests and a few numbers no one registers, beside the module's commands.
const std::vector<int64_t> kServiceCommands = {0,  -1,  -2,  -3,  -4,  -5,  -6,  -7,   -8,
                                               -9, -10, -11, -12, -13, 303, 999, 65535};

// Key names sent as they stand in "key" messages; Key swaps one for random text now and then, so
// names the host does not know are sent too.
const std::vector<std::string> kKeys = {
    "Enter",  "Esc",    "Tab",    "Shift+Tab", "Space",  "BkSp",     "Del",        "Ins",
    "Up",     "Down",   "Left",   "Right",     "PgUp",   "PgDn",     "Home",       "End",
    "F1",     "F2",     "F3",     "F4",        "F5",     "F6",       "F7",         "F8",
    "F9",     "F10",    "F11",    "F12",       "Ctrl+N", "Ctrl+Y",   "Ctrl+V",     "Ctrl+P",
    "Ctrl+D", "Ctrl+F", "Ctrl+A", "Ctrl+Z",    "Alt+F4", "Shift+F5", "Ctrl+Enter", "Ctrl+Home"};

// Read-only statements, and a few writes the query's read-only connection must refuse.
const std::vector<std::string> kStatements = {
    "SELECT count(*) FROM VAA1",
    "SELECT VAA01, VAA03, VAA05, VAA10, VAA12 FROM VAA1 ORDER BY VAA01 DESC LIMIT 20",
    "SELECT * FROM VAE1 LIMIT 5",
    "SELECT VAA05 FROM VAA1 WHERE VAA05 LIKE '%''%'",
    "PRAGMA integrity_check",
    "PRAGMA table_info(VAA1)",
    "SELECT name FROM sqlite_master",
    "SELECT 1/0, 'x' || NULL, length(zeroblob(100))",
    "SELECT * FROM VAA1 WHERE VAA01 = :id",
    "SELECT",
    "",
    "SELECT 1; SELECT 2",
    "UPDATE VAA1 SET VAA05 = '' WHERE VAA01 = 1",
    "DELETE FROM VAA1",
    "DROP TABLE VAA1",
    "INSERT INTO VAA1 (VAA01) VALUES (1)",
    "ATTACH DATABASE ':memory:' AS other",
    "PRAGMA writable_schema = 1",
    "VACUUM",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 100000) "
    "SELECT count(*) FROM n",
};

// Names a message box's button may be given by, for each result.
const std::vector<std::pair<int, std::string>> kButtonNames = {
    {1, "OK"}, {2, "Cancel"}, {3, "Abort"}, {4, "Retry"}, {5, "Ignore"}, {6, "Yes"}, {7, "No"}};

}  // namespace

RandomMessages::RandomMessages(Randomness& random, HostFacts facts)
    : random_(random), facts_(std::move(facts)) {}

// Answers null when the window has no target of these kinds. Mostly the pick is made among usable
// targets so that the act reaches the host's handlers. Otherwise, and whenever none is usable, any
// target of the kinds may be picked, disabled ones included, so the host's refusals are exercised
// as well.
const Target* RandomMessages::Choose(const WindowTargets& w,
                                     std::initializer_list<std::string_view> kinds) {
    std::vector<const Target*> all = w.Of(kinds);
    if (all.empty()) return nullptr;
    if (random_.Chance(85)) {
        std::vector<const Target*> usable;
        for (const Target* t : all)
            if (t->usable) usable.push_back(t);
        if (!usable.empty()) return random_.Pick(usable);
    }
    return random_.Pick(all);
}

// Mostly a valid index below count; otherwise an edge value. With count 3 that is 0 to 2, or else
// one of -1, 3, 4, 1000000 or INT32_MAX. A count of zero or less skips the chance and always
// yields an edge value.
int64_t RandomMessages::Position(int count) {
    if (count > 0 && random_.Chance(90)) return static_cast<int64_t>(random_.Below(count));
    return random_.Pick(std::vector<int64_t>{-1, count, count + 1, 1000000, INT32_MAX});
}

// The same row name goes under either "row" or "control", so both ways of naming a row are tried.
// A multi-editor row always gets a cell position, and any other row rarely does.
void RandomMessages::NameRow(Message& m, const Target& row) {
    if (random_.Chance(50))
        m["row"] = row.name;
    else
        m["control"] = row.name;
    if (row.kind == "multi_editor_row" || random_.Chance(5)) m["cell"] = Position(row.count);
}

RandomMessages::Message RandomMessages::Execute() {
    json m = {{"op", "execute"}};
    // Service and unregistered numbers are used whenever the host listed no commands, and
    // otherwise now and then.
    if (facts_.commands.empty() || random_.Chance(12)) {
        m["command"] = random_.Pick(kServiceCommands);
    } else {
        // A window not seen yet counts as a middling one, so that every command is tried.
        std::vector<size_t> weights;
        for (const HostFacts::Command& c : facts_.commands) {
            auto seen = targets_of_class_.find(c.window_class);
            // Weight is 1 plus the class's target count capped at 60, and an unseen class counts
            // as 20. For example, an unseen window weighs 21, a seen one with 5 targets weighs 6,
            // and one with 100 targets weighs 61. Small known windows are therefore tried less
            // than ones never opened.
            weights.push_back(
                1 + std::min<size_t>(seen == targets_of_class_.end() ? 20 : seen->second, 60));
        }
        m["command"] = facts_.commands[random_.Weighted(weights)].number;
    }
    // When given, param is either 1 or a number from -5 to 12.
    if (random_.Chance(20)) m["param"] = random_.Chance(50) ? 1 : random_.Between(-5, 12);
    // The text mostly names a patient as "VAA01=<id>", usually an existing id and otherwise any
    // number from -1 to 999999; failing that, it is sometimes free random text and sometimes left
    // out.
    if (random_.Chance(60) && !facts_.patients.empty())
        m["text"] = "VAA01=" + std::to_string(random_.Chance(90) ? random_.Pick(facts_.patients)
                                                                 : random_.Between(-1, 999999));
    else if (random_.Chance(50))
        m["text"] = random_.Text();
    return m;
}

RandomMessages::Message RandomMessages::Query() {
    // Either a whole random table with a limit from 0 to 50, or one of the fixed statements above.
    if (!facts_.tables.empty() && random_.Chance(40))
        return {{"op", "query"},
                {"sql", "SELECT * FROM " + random_.Pick(facts_.tables) + " LIMIT " +
                            std::to_string(random_.Between(0, 50))}};
    return {{"op", "query"}, {"sql", random_.Pick(kStatements)}};
}

RandomMessages::Message RandomMessages::Click(const WindowTargets& w) {
    // Mostly a clickable kind chosen through Choose; otherwise any target of the window, whatever
    // its kind. An empty window gives null.
    const Target* t = random_.Chance(90)
                          ? Choose(w, {"action", "bar_button", "bar_sub_item", "menu_item",
                                       "button", "editor", "column", "grid_level"})
                          : (w.targets.empty() ? nullptr : &random_.Pick(w.targets));
    if (!t) return nullptr;
    return {{"op", "click"}, {"control", t->name}};
}

RandomMessages::Message RandomMessages::Type(const WindowTargets& w, bool clear) {
    const Target* t = Choose(w, {"editor", "bar_edit", "editor_row", "multi_editor_row"});
    if (!t) return nullptr;
    // A "clear" message carries no text; only "type" gets one.
    json m = {{"op", clear ? "clear" : "type"}};
    if (t->kind == "editor_row" || t->kind == "multi_editor_row")
        NameRow(m, *t);
    else
        m["control"] = t->name;
    if (!clear) m["text"] = random_.Text();
    // Typing is mostly committed at once, so that the checks behind an entry run.
    if (random_.Chance(60))
        follow_up_ = random_.Chance(70)
                         ? json{{"op", "key"}, {"keys", random_.Chance(70) ? "Enter" : "Tab"}}
                         : json{{"op", "leave"}};
    return m;
}

RandomMessages::Message RandomMessages::Button(const WindowTargets& w) {
    std::vector<const Target*> with_buttons;
    // Only targets with buttons qualify, and an unusable one joins just occasionally.
    for (const Target& t : w.targets)
        if (t.buttons > 0 && (t.usable || random_.Chance(10))) with_buttons.push_back(&t);
    if (with_buttons.empty()) return nullptr;
    const Target& t = *random_.Pick(with_buttons);
    json m = {{"op", "button"}};
    if (t.kind == "editor_row" || t.kind == "multi_editor_row")
        NameRow(m, t);
    else
        m["control"] = t.name;
    // Without this the message names no button at all.
    if (random_.Chance(30)) m["button"] = Position(t.buttons);
    return m;
}

RandomMessages::Message RandomMessages::Focus(const WindowTargets& w) {
    const Target* t =
        Choose(w, {"editor", "grid", "vertical_grid", "tree_list", "button", "page_control"});
    if (!t) return nullptr;
    return {{"op", "focus"}, {"control", t->name}};
}

RandomMessages::Message RandomMessages::FocusRow(const WindowTargets& w) {
    const Target* t = Choose(w, {"grid_view", "editor_row", "multi_editor_row", "category_row"});
    if (!t) return nullptr;
    json m = {{"op", "focus_row"}};
    // A grid view is addressed by its control plus a row or record position; row-like targets are
    // named through NameRow.
    if (t->kind == "grid_view") {
        m["control"] = t->name;
        m[random_.Chance(80) ? "row" : "record"] = Position(t->count);
    } else {
        NameRow(m, *t);
    }
    return m;
}

RandomMessages::Message RandomMessages::DoubleClick(const WindowTargets& w) {
    const Target* t = Choose(w, {"grid_view", "grid", "editor", "tree_list", "button"});
    if (!t) return nullptr;
    json m = {{"op", "double_click"}, {"control", t->name}};
    if (t->kind == "grid_view" && random_.Chance(80))
        m[random_.Chance(80) ? "row" : "record"] = Position(t->count);
    return m;
}

RandomMessages::Message RandomMessages::SelectTab(const WindowTargets& w) {
    const Target* t = Choose(w, {"grid"});
    if (!t) return nullptr;
    return {{"op", "select_tab"}, {"control", t->name}, {"tab", Position(t->count)}};
}

RandomMessages::Message RandomMessages::SelectPage(const WindowTargets& w) {
    const Target* t = Choose(w, {"page_control"});
    if (!t) return nullptr;
    json m = {{"op", "select_page"}, {"control", t->name}};
    if (!t->texts.empty() && random_.Chance(30))
        m["page"] = random_.Pick(t->texts);
    else
        m["page"] = Position(t->count);
    return m;
}

RandomMessages::Message RandomMessages::ExpandOrCollapse(const WindowTargets& w) {
    const Target* t = Choose(w, {"tree_list", "grid_view", "category_row"});
    if (!t) return nullptr;
    json m = {{"op", random_.Chance(50) ? "expand" : "collapse"}, {"control", t->name}};
    // Tree nodes go by a shown text or a record position, grid views by a row position, and a
    // category row by its name alone.
    if (t->kind == "tree_list") {
        if (!t->texts.empty() && random_.Chance(40))
            m["node"] = random_.Pick(t->texts);
        else
            m["record"] = Position(t->count);
    } else if (t->kind == "grid_view") {
        m["row"] = Position(t->count);
    }
    return m;
}

RandomMessages::Message RandomMessages::FocusNode(const WindowTargets& w) {
    const Target* t = Choose(w, {"tree_list"});
    if (!t) return nullptr;
    json m = {{"op", "focus_node"}, {"control", t->name}};
    if (!t->texts.empty() && random_.Chance(40))
        m["node"] = random_.Pick(t->texts);
    else
        m["record"] = Position(t->count);
    return m;
}

RandomMessages::Message RandomMessages::Pick(const WindowTargets& w) {
    // The message names no control. The position is bounded by a grid view's count when the window
    // has one; otherwise Position(0) yields only edge values.
    const Target* view = Choose(w, {"grid_view"});
    json m = {{"op", "pick"}};
    m[random_.Chance(80) ? "row" : "record"] = Position(view ? view->count : 0);
    return m;
}

RandomMessages::Message RandomMessages::Answer(const WindowTargets& w) {
    json m = {{"op", "answer"}};
    // With no box buttons, and rarely even with them, the button is a number from -1 to 9 or
    // random text.
    if (!w.box_buttons.is_array() || w.box_buttons.empty() || random_.Chance(5)) {
        m["button"] = random_.Chance(50) ? json(random_.Between(-1, 9)) : json(random_.Text());
        return m;
    }
    const json& button = w.box_buttons[random_.Below(w.box_buttons.size())];
    const int result = button.value("result", 0);
    // A listed button is named in one of three ways: by its result number, by its caption, or by a
    // standard name. A result missing from kButtonNames falls back to "OK".
    switch (random_.Below(3)) {
        case 0:
            m["button"] = result;
            break;
        case 1:
            m["button"] = button.value("caption", "");
            break;
        default:
            m["button"] = "OK";
            for (const auto& [r, name] : kButtonNames)
                if (r == result) m["button"] = name;
            break;
    }
    return m;
}

RandomMessages::Message RandomMessages::Key() {
    if (random_.Chance(3)) return {{"op", "key"}, {"keys", random_.Text()}};
    return {{"op", "key"}, {"keys", random_.Pick(kKeys)}};
}

// named tells Next whether the message must carry the window's handle. With no windows open, the
// default (possibly null) comes back unnamed.
const WindowTargets* RandomMessages::ChooseWindow(const OpenWindows& open, bool& named) {
    const WindowTargets* w = open.Default();
    named = false;
    if (open.windows.empty()) return w;
    // With no modal window, windows are weighted by their target count capped at 60. For example,
    // a window with 0 targets weighs 1 and one with 200 weighs 61. The pick counts as named only
    // when it differs from the default.
    if (open.ModalCount() == 0 && random_.Chance(70)) {
        std::vector<size_t> weights;
        for (const WindowTargets& each : open.windows)
            weights.push_back(1 + std::min<size_t>(each.targets.size(), 60));
        const WindowTargets* chosen = &open.windows[random_.Weighted(weights)];
        named = chosen != w;
        return chosen;
    }
    if (!w || random_.Chance(15)) {
        // Often one behind a modal window: refused.
        named = true;
        return &random_.Pick(open.windows);
    }
    return w;
}

// Answers null when the builder finds nothing fitting; Next then draws again.
RandomMessages::Message RandomMessages::Make(Act act, const WindowTargets& w) {
    switch (act) {
        case Act::Answer:
            return Answer(w);
        case Act::Execute:
            return Execute();
        case Act::Query:
            return Query();
        case Act::Windows:
            // A handle of 0, as on the empty window Next falls back to, is never sent.
            return random_.Chance(50) || w.handle == 0
                       ? json{{"op", "windows"}}
                       : json{{"op", "windows"}, {"window", w.handle}};
        case Act::MenuOrLog:
            return random_.Chance(50) ? json{{"op", "menu"}}
                                      : json{{"op", "log"}, {"since", random_.Between(-5, 5000)}};
        case Act::Click:
            return Click(w);
        case Act::Type:
            return Type(w, false);
        case Act::Clear:
            return Type(w, true);
        case Act::Button:
            return Button(w);
        case Act::Focus:
            return Focus(w);
        case Act::FocusRow:
            return FocusRow(w);
        case Act::DoubleClick:
            return DoubleClick(w);
        case Act::SelectTab:
            return SelectTab(w);
        case Act::SelectPage:
            return SelectPage(w);
        case Act::Expand:
            return ExpandOrCollapse(w);
        case Act::FocusNode:
            return FocusNode(w);
        case Act::Pick:
            return Pick(w);
        case Act::Close:
            return {{"op", "close"}};
        case Act::Key:
            return Key();
        case Act::Chars:
            return {{"op", "chars"}, {"text", random_.Text()}};
        case Act::Leave: {
            json m = {{"op", "leave"}};
            if (const Target* edit = Choose(w, {"bar_edit"}); edit && random_.Chance(70))
                m["control"] = edit->name;
            return m;
        }
    }
    return nullptr;
}

json RandomMessages::Next(const OpenWindows& open) {
    // Updated before the follow-up is handed out, so that Execute's weights reflect the latest
    // windows.
    for (const WindowTargets& each : open.windows)
        targets_of_class_[each.class_name] = each.targets.size();
    if (!follow_up_.is_null()) {
        json m = std::move(follow_up_);
        follow_up_ = nullptr;
        return m;
    }
    bool named = false;
    const WindowTargets* w = ChooseWindow(open, named);
    // Stands in when no window is chosen; every target-based builder then answers null, leaving
    // the global acts.
    static const WindowTargets kNone;
    const WindowTargets& window = w ? *w : kNone;
    const bool box = window.box_buttons.is_array();
    // Three or more modal windows count as deep, which shifts weight from Execute to Close.
    const bool deep = open.ModalCount() >= 3;
    // How often each act is chosen: a message box is mostly answered, and a deep pile of modal
    // windows is closed more eagerly than it grows.
    const std::vector<std::pair<Act, size_t>> acts = {
        {Act::Answer, box ? 80 : 1},
        {Act::Execute, deep ? 2 : 8},
        {Act::Query, 2},
        {Act::Windows, 2},
        {Act::MenuOrLog, 1},
        {Act::Click, 17},
        {Act::Type, 12},
        {Act::Clear, 3},
        {Act::Button, 4},
        {Act::Focus, 3},
        {Act::FocusRow, 9},
        {Act::DoubleClick, 3},
        {Act::SelectTab, 3},
        {Act::SelectPage, 1},
        {Act::Expand, 3},
        {Act::FocusNode, 3},
        {Act::Pick, 2},
        {Act::Close, deep ? 9 : 3},
        {Act::Key, 12},
        {Act::Chars, 5},
        {Act::Leave, 3},
    };
    std::vector<size_t> weights;
    for (const auto& [act, weight] : acts) weights.push_back(weight);

    // Gives up after 20 null draws and falls back to a plain "windows" request.
    for (int attempt = 0; attempt < 20; ++attempt) {
        json m = Make(acts[random_.Weighted(weights)].first, window);
        if (m.is_null()) continue;
        const std::string op = m["op"];
        // Execute, query, menu, log and windows messages are global; every other op acts on the
        // chosen window.
        const bool on_window =
            op != "execute" && op != "query" && op != "menu" && op != "log" && op != "windows";
        // A named window's handle is added unless the builder already set one. Key and chars
        // messages never get one.
        if (named && on_window && op != "key" && op != "chars" && !m.contains("window"))
            m["window"] = window.handle;
        // Soak reads this through LastWindow to know which window to read again; 0 means no window
        // was acted on.
        last_window_ = on_window ? window.handle : 0;
        return m;
    }
    last_window_ = 0;
    return {{"op", "windows"}};
}

}  // namespace qm::testing
