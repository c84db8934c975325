/*
 * Turns console lines into automation messages, and answers back into readable text.
 * ConsoleMessage takes the first word as a command and reads the rest word by word through Word,
 * Required and NumberOrText to build the message the protocol handles; a raw JSON line skips this.
 * ConsoleText prints an answer or event, using PrintTree for window descriptions, and ConsoleHelp
 * lists the menu and the command syntax.
 */
#include "host/automation/console_commands.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "host/automation/automation.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {

using nlohmann::json;

namespace {

// The first word of `rest` (removed from it).
std::string Word(std::string& rest) {
    // Words are split on spaces only. Because text views rest, the word is copied out before rest
    // is replaced: "  click Button1 now" gives "click" and leaves "Button1 now".
    std::string_view text = TrimLeft(rest);
    size_t end = text.find(' ');
    std::string word(text.substr(0, end));
    rest = end == std::string_view::npos ? std::string() : std::string(TrimLeft(text.substr(end)));
    return word;
}

std::string Required(std::string& rest, const char* what) {
    std::string word = Word(rest);
    // An absent word raises with the name of what was expected, as in "missing control".
    if (word.empty()) throw Error(std::string("missing ") + what);
    return word;
}

int64_t Number(const std::string& word) {
    int64_t n = 0;
    if (!TryParseInteger(word, n)) throw Error("not a number: " + word);
    return n;
}

// A number when the word is one, else the word as text.
json NumberOrText(const std::string& word) {
    int64_t n = 0;
    // For example, "12" gives the number 12 and "Edit1" stays text.
    if (TryParseInteger(word, n)) return n;
    return word;
}

// A window by handle when it is a number, else by name, class or caption.
json WindowRef(const std::string& word) { return NumberOrText(word); }

void PrintTree(std::ostringstream& out, const json& node, int depth) {
    // Each level is indented two spaces; a message box's text, rows and children go one level
    // deeper.
    out << std::string(static_cast<size_t>(depth) * 2, ' ');
    // get<std::string> raises when kind, name, caption or value is present but not a text. Class
    // and the flags fall back to defaults when absent, so a node without "visible" prints no
    // [hidden].
    if (node.contains("kind")) out << node["kind"].get<std::string>() << ' ';
    if (node.contains("name")) out << node["name"].get<std::string>() << ' ';
    out << '(' << node.value("class", "") << ')';
    if (node.contains("caption")) out << " \"" << node["caption"].get<std::string>() << '"';
    if (node.contains("value")) out << " = " << node["value"].get<std::string>();
    if (node.contains("handle")) out << " handle " << node["handle"].dump();
    if (node.value("modal", false)) out << " [modal]";
    if (node.value("active", false) || node.value("focused", false)) out << " [focus]";
    if (!node.value("visible", true)) out << " [hidden]";
    if (!node.value("enabled", true)) out << " [disabled]";
    out << '\n';
    if (node.contains("message_box")) {
        const json& box = node["message_box"];
        out << std::string(static_cast<size_t>(depth + 1) * 2, ' ') << box.value("text", "")
            << '\n';
    }
    if (node.contains("rows"))
        for (const json& row : node["rows"])
            out << std::string(static_cast<size_t>(depth + 1) * 2, ' ')
                << row.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    if (node.contains("children"))
        for (const json& child : node["children"]) PrintTree(out, child, depth + 1);
}

}  // namespace

json ConsoleMessage(const std::string& line) {
    std::string rest(Trim(line));
    // A blank line yields JSON null instead of an error.
    if (rest.empty()) return nullptr;
    // A line starting with a brace is taken as a whole protocol message, under the same depth
    // bound as the line channel.
    if (rest.front() == '{') return ParseMessage(rest);
    std::string command = Word(rest);
    int64_t number = 0;
    // A leading number runs a menu command with the rest of the line as its text: "105 abc" gives
    // {"op":"execute","command":105,"text":"abc"}.
    if (TryParseInteger(command, number))
        return {{"op", "execute"}, {"command", number}, {"text", rest}};
    if (command == "menu" || command == "quit" || command == "leave") return {{"op", command}};
    if (command == "q" || command == "exit") return {{"op", "quit"}};
    if (command == "windows" || command == "w") {
        json m = {{"op", "windows"}};
        if (!rest.empty()) m["window"] = WindowRef(Word(rest));
        return m;
    }
    if (command == "type") {
        std::string control = Required(rest, "control");
        // The text is everything after the control, with inner spaces kept, so "type Edit1 a b"
        // sends "a b".
        return {{"op", "type"}, {"control", control}, {"text", rest}};
    }
    if (command == "key") return {{"op", "key"}, {"keys", Required(rest, "keys")}};
    if (command == "click" || command == "focus" || command == "double_click")
        return {{"op", command}, {"control", Required(rest, "control")}};
    if (command == "row") {
        // A grid's row by position, or a vertical grid's row by name with an optional cell.
        std::string control = Required(rest, "grid");
        std::string row = Required(rest, "row");
        // "row Grid1 3 2" gives row 3 and cell 2; "row Props Name" gives the row named "Name".
        json m = {{"op", "focus_row"}, {"control", control}, {"row", NumberOrText(row)}};
        if (!rest.empty()) m["cell"] = NumberOrText(Word(rest));
        return m;
    }
    if (command == "tab") {
        std::string control = Required(rest, "grid");
        return {
            {"op", "select_tab"}, {"control", control}, {"tab", Number(Required(rest, "number"))}};
    }
    if (command == "page") {
        std::string control = Required(rest, "page control");
        return {{"op", "select_page"},
                {"control", control},
                {"page", NumberOrText(Required(rest, "page"))}};
    }
    if (command == "clear") {
        json m = {{"op", "clear"}, {"control", Required(rest, "control")}};
        if (!rest.empty()) m["cell"] = NumberOrText(Word(rest));
        return m;
    }
    if (command == "expand" || command == "collapse" || command == "node") {
        // A number is a grid's row or a tree's record; a text is a node's text or a category.
        std::string control = Required(rest, "control");
        json what = NumberOrText(Required(rest, "row or node"));
        json m = {{"op", command == "node" ? "focus_node" : command}, {"control", control}};
        // Both keys are filled so the operation can read the one it needs. "expand Tree1 5" sends
        // record 5 and row 5, while "node Tree1 Items" sends focus_node with node and row "Items".
        if (what.is_number())
            m["record"] = m["row"] = what;
        else
            m["node"] = m["row"] = what;
        return m;
    }
    if (command == "button") {
        std::string control = Required(rest, "control");
        json m = {{"op", "button"}, {"control", control}};
        if (!rest.empty()) m["button"] = Number(Word(rest));
        return m;
    }
    if (command == "pick") return {{"op", "pick"}, {"row", Number(Required(rest, "row"))}};
    if (command == "answer") {
        std::string button = Required(rest, "button");
        int64_t n = 0;
        return {{"op", "answer"}, {"button", TryParseInteger(button, n) ? json(n) : json(button)}};
    }
    if (command == "close") {
        json m = {{"op", "close"}};
        if (!rest.empty()) m["window"] = WindowRef(Word(rest));
        return m;
    }
    if (command == "log") {
        json m = {{"op", "log"}};
        if (!rest.empty()) m["since"] = Number(Word(rest));
        return m;
    }
    if (command == "sql") {
        if (rest.empty()) throw Error("missing statement");
        return {{"op", "query"}, {"sql", rest}};
    }
    // An unknown first word raises here rather than being passed through as an op name.
    throw Error("unknown command \"" + command + "\" (help lists the commands)");
}

std::string ConsoleText(const json& answer) {
    std::ostringstream out;
    // Events carry no "ok", so their "event" key keeps them from being printed as failures.
    if (!answer.value("ok", false) && !answer.contains("event")) {
        out << "错误: " << answer.value("error", std::string("?")) << '\n';
        return out.str();
    }
    if (answer.contains("windows")) {
        for (const json& w : answer["windows"]) PrintTree(out, w, 0);
        if (answer["windows"].empty()) out << "(no window is open)\n";
    } else if (answer.contains("window")) {
        if (answer.contains("event")) out << "modal window waiting: ";
        PrintTree(out, answer["window"], 0);
    } else if (answer.contains("entries")) {
        for (const json& e : answer["entries"])
            out << e.value("time", "") << ' ' << e.value("level", 0) << ' ' << e.value("source", "")
                << ' ' << e.value("action", "") << ' ' << e.value("text", "") << '\n';
    } else if (answer.size() == 1 || (answer.size() == 2 && answer.contains("id"))) {
        out << "ok\n";
    } else {
        // Any other answer is printed as JSON indented by two spaces.
        out << answer.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    }
    return out.str();
}

std::string ConsoleHelp(const std::vector<MenuEntry>& menu) {
    std::ostringstream out;
    out << "菜单:\n";
    // Each menu entry is listed by command number and caption, followed by the fixed syntax of
    // what ConsoleMessage accepts.
    for (const MenuEntry& e : menu) out << "  " << e.Command << "  " << e.Caption << '\n';
    out << "Commands: <number> [text] | windows | type <control> <text> | clear <control> [cell] "
           "|\n"
           "  leave | key <keys> | click <control> | button <control> [n] | focus <control> |\n"
           "  row <grid> <n|row> [cell] | tab <grid> <n> | page <pages> <n|page> |\n"
           "  expand|collapse <control> <n|node> | node <tree> <record|node> | pick <n> |\n"
           "  answer <button> | close [window] | log [since] | sql <statement> | menu | quit\n"
           "  or a JSON message as in doc/automation.md\n";
    return out.str();
}

}  // namespace qm::host
