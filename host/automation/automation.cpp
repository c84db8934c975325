#include "host/automation/automation.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/user_input.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::host {

using nlohmann::json;

namespace {

// The person's operations, with the delivery of the message loop for the few acts that
// UserInput does not offer itself (grid rows and tabs).
class HostInput : public ui::UserInput {
public:
    using UserInput::UserInput;
    using UserInput::Deliver;
};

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
    json j = {{"text", box.text}, {"caption", box.caption}, {"flags", box.flags},
              {"buttons", std::move(buttons)}};
    if (!box.detail.empty()) j["detail"] = box.detail;
    return j;
}

// The facts a client needs to name a window again.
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

ui::Form& TargetWindow(const json& message) {
    ui::Application& app = ui::App();
    auto it = message.find("window");
    if (it == message.end() || it->is_null()) {
        if (ui::Form* f = app.TopModal()) return *f;
        if (ui::Form* f = app.ActiveForm()) return *f;
        throw Error("No window is active");
    }
    for (ui::Form* f : OpenWindows()) {
        if (it->is_number_integer() ? f->Handle() == it->get<int64_t>()
                                    : it->is_string() && (SameText(f->Name(), it->get<std::string>()) ||
                                                          f->ClassName() == it->get<std::string>() ||
                                                          f->Caption() == it->get<std::string>()))
            return *f;
    }
    throw Error("Window " + it->dump() + " not found");
}

ui::Component* FindDeep(ui::Component& root, std::string_view name) {
    if (ui::Component* c = root.FindComponent(name)) return c;
    for (ui::Component* c : root.Components())
        if (ui::Component* found = FindDeep(*c, name)) return found;
    return nullptr;
}

std::string Text(const json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || !it->is_string()) throw Error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

std::string TextOr(const json& message, const char* key, std::string fallback) {
    auto it = message.find(key);
    if (it == message.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw Error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

int64_t Integer(const json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || !it->is_number_integer())
        throw Error(std::string("\"") + key + "\" must be an integer");
    return it->get<int64_t>();
}

int64_t IntegerOr(const json& message, const char* key, int64_t fallback) {
    return message.contains(key) && !message[key].is_null() ? Integer(message, key) : fallback;
}

template <class T>
T& FindControl(const json& message, const char* key = "control") {
    std::string name = Text(message, key);
    ui::Form& window = TargetWindow(message);
    ui::Component* c = FindDeep(window, name);
    if (!c) throw Error("Component " + name + " not found in window " + window.ClassName());
    T* typed = dynamic_cast<T*>(c);
    if (!typed) throw Error("Component " + name + " (" + c->ClassName() + ") cannot take this act");
    return *typed;
}

ui::GridTableView& ViewOf(ui::Component& c) {
    if (auto* view = dynamic_cast<ui::GridTableView*>(&c)) return *view;
    if (auto* grid = dynamic_cast<ui::Grid*>(&c)) {
        if (ui::GridTableView* view = grid->ActiveView()) return *view;
        throw Error("Grid " + grid->Name() + " shows no view");
    }
    throw Error("Component " + c.Name() + " is no grid");
}

// Focuses a shown row (its position among the rows a description lists) or, with "record",
// a record of the view's table, as a click on it does.
void FocusRow(HostInput& input, ui::GridTableView& view, const json& message) {
    ui::Grid* grid = view.GetGrid();
    if (!grid) throw Error("View " + view.Name() + " belongs to no grid");
    input.CheckReachable(*grid);
    if (grid->ActiveView() != &view) throw Error("View " + view.Name() + " is not the grid's active view");
    bool by_record = message.contains("record");
    int64_t index = Integer(message, by_record ? "record" : "row");
    if (by_record) {
        const std::vector<int>& records = view.Records();
        if (std::find(records.begin(), records.end(), index) == records.end())
            throw Error("View " + view.Name() + " shows no record " + std::to_string(index));
    } else if (index < 0 || index >= view.RowCount()) {
        throw Error("View " + view.Name() + " has no row " + std::to_string(index));
    }
    if (!grid->ContainsFocus() && !input.Focus(*grid))
        throw Error("Grid " + grid->Name() + " could not take the focus");
    input.Deliver([&] {
        if (by_record) view.SetFocusedRecordIndex(static_cast<int>(index));
        else view.SetFocusedRowIndex(static_cast<int>(index));
    });
}

// The result a message box's button gives: its number, or the caption or name of a button.
ui::ModalResult ButtonResult(const ui::MessageBoxContent& box, const json& button) {
    if (button.is_number_integer()) {
        ui::ModalResult r = button.get<int>();
        for (const auto& b : box.buttons)
            if (b.second == r) return r;
    } else if (button.is_string()) {
        std::string wanted = button.get<std::string>();
        static const std::pair<const char*, ui::ModalResult> kNames[] = {
            {"OK", ui::mr::Ok}, {"Cancel", ui::mr::Cancel}, {"Abort", ui::mr::Abort},
            {"Retry", ui::mr::Retry}, {"Ignore", ui::mr::Ignore}, {"Yes", ui::mr::Yes},
            {"No", ui::mr::No}};
        for (const auto& [caption, result] : box.buttons) {
            if (caption == wanted) return result;
            for (const auto& [name, r] : kNames)
                if (r == result && SameText(wanted, name)) return result;
        }
    }
    throw Error("The message box has no button " + button.dump());
}

json LogEntryJson(const LogEntry& e) {
    return {{"time", e.Time.DateTimeText()}, {"level", e.Level}, {"module", e.Module},
            {"source", e.Source}, {"action", e.Action}, {"text", e.Text}};
}

json CellJson(const Variant& v) {
    if (v.IsNull()) return nullptr;
    switch (v.Type()) {
        case VarType::Integer:
        case VarType::Int64: return v.AsInt64();
        case VarType::Float: return v.AsFloat();
        case VarType::Boolean: return v.AsBoolean();
        default: return v.AsText();
    }
}

}  // namespace

AutomationProtocol::AutomationProtocol(HostSession& session) : session_(session) {}

json AutomationProtocol::HandleLine(const std::string& line) {
    json message = json::parse(line, nullptr, false);
    if (message.is_discarded()) return {{"ok", false}, {"error", "malformed message: not JSON"}};
    return Handle(message);
}

json AutomationProtocol::Handle(const json& message) {
    json answer;
    try {
        if (!message.is_object()) throw Error("malformed message: not a JSON object");
        auto op = message.find("op");
        if (op == message.end() || !op->is_string())
            throw Error("malformed message: \"op\" must be a text");
        answer = Dispatch(op->get<std::string>(), message);
        answer["ok"] = true;
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    } catch (...) {
        answer = {{"ok", false}, {"error", "unknown failure"}};
    }
    if (message.is_object() && message.contains("id")) answer["id"] = message["id"];
    return answer;
}

void AutomationProtocol::ModalShown(const ui::Form& form) {
    if (OnEvent) OnEvent({{"event", "modal"}, {"window", WindowHeader(form)}});
}

json AutomationProtocol::Dispatch(const std::string& op, const json& m) {
    HostInput input(ui::App());
    if (op == "execute") {
        CommandOutcome out = session_.Execute(static_cast<int32_t>(Integer(m, "command")),
                                              static_cast<int32_t>(IntegerOr(m, "param", 0)),
                                              TextOr(m, "text", ""));
        json j = {{"result", out.Result}, {"text", out.Text}};
        if (!out.Error.empty()) j["error_text"] = out.Error;
        return j;
    }
    if (op == "menu") {
        json items = json::array();
        for (const MenuEntry& e : session_.Menu())
            items.push_back({{"command", e.Command}, {"class", e.FormClass}, {"caption", e.Caption}});
        return {{"items", std::move(items)}};
    }
    if (op == "windows") {
        if (m.contains("window")) return {{"window", WindowJson(TargetWindow(m))}};
        json windows = json::array();
        for (ui::Form* f : OpenWindows()) windows.push_back(WindowJson(*f));
        return {{"windows", std::move(windows)}};
    }
    if (op == "type") {
        ui::Form& window = TargetWindow(m);
        std::string name = Text(m, "control");
        ui::Component* c = FindDeep(window, name);
        if (auto* editor = dynamic_cast<ui::Editor*>(c)) input.Type(*editor, Text(m, "text"));
        else if (auto* edit = dynamic_cast<ui::BarEdit*>(c)) input.Type(*edit, Text(m, "text"));
        else throw Error("Component " + name + " is no editor");
        return json::object();
    }
    if (op == "leave") {
        if (m.contains("control")) {
            ui::Component* c = FindDeep(TargetWindow(m), Text(m, "control"));
            if (auto* edit = dynamic_cast<ui::BarEdit*>(c)) {
                input.Leave(*edit);
                return {{"moved", true}};
            }
        }
        return {{"moved", input.Tab(true)}};
    }
    if (op == "key") {
        input.PressKey(Text(m, "keys"));
        return json::object();
    }
    if (op == "chars") {
        input.TypeChars(Text(m, "text"));
        return json::object();
    }
    if (op == "click") {
        input.Click(FindControl<ui::Component>(m));
        return json::object();
    }
    if (op == "button") {
        // The button of a button editor, or of a vertical grid's row: the editor (row) takes
        // the focus first, as under a person's mouse.
        ui::Component& target = FindControl<ui::Component>(m);
        const int button = static_cast<int>(IntegerOr(m, "button", 0));
        auto check_button = [&](ui::EditProperties& properties, bool shown) {
            auto* buttons = dynamic_cast<ui::ButtonEditProperties*>(&properties);
            if (!buttons || !shown || button < 0 ||
                button >= static_cast<int>(buttons->Buttons().size()))
                throw Error("Component " + target.Name() + " shows no button " +
                            std::to_string(button));
        };
        if (auto* row = dynamic_cast<ui::VerticalGridRow*>(&target)) {
            if (!row->Grid()) throw Error("Row " + row->Name() + " is in no grid");
            ui::VerticalGrid& grid = *row->Grid();
            const int cell = static_cast<int>(IntegerOr(m, "cell", 0));
            if (cell < 0 || cell >= row->CellCount())
                throw Error("Row " + row->Name() + " has no cell " + std::to_string(cell));
            check_button(row->Cell(cell).Properties(), row->Options().show_edit_buttons);
            input.CheckReachable(grid);
            if (!grid.ContainsFocus() && !input.Focus(grid))
                throw Error("Grid " + grid.Name() + " could not take the focus");
            bool moved = false;
            input.Deliver([&] { moved = grid.FocusRow(row, cell); });
            if (!moved || grid.FocusedRow() != row)
                throw Error("Row " + row->Name() + " could not take the focus");
            input.Deliver([&] { grid.ClickButton(*row, cell, button); });
            return json::object();
        }
        auto* editor = dynamic_cast<ui::Editor*>(&target);
        if (!editor) throw Error("Component " + target.Name() + " has no buttons");
        check_button(editor->Properties(), true);
        if (!input.Focus(*editor))
            throw Error("Editor " + editor->Name() + " could not take the focus");
        input.Deliver([&] { editor->ClickButton(button); });
        return json::object();
    }
    if (op == "double_click") {
        input.DoubleClick(FindControl<ui::Control>(m));
        return json::object();
    }
    if (op == "focus") {
        return {{"moved", input.Focus(FindControl<ui::WinControl>(m))}};
    }
    if (op == "focus_row") {
        FocusRow(input, ViewOf(FindControl<ui::Component>(m)), m);
        return json::object();
    }
    if (op == "select_tab") {
        auto& grid = FindControl<ui::Grid>(m);
        int tab = static_cast<int>(Integer(m, "tab"));
        input.CheckReachable(grid);
        if (tab < 0 || tab >= static_cast<int>(grid.Levels().size()) || !grid.Level(tab).Visible())
            throw Error("Grid " + grid.Name() + " has no tab " + std::to_string(tab));
        input.Deliver([&] { grid.SetActiveLevelIndex(tab); });
        return json::object();
    }
    if (op == "pick") {
        // A lookup window: its grid's row is chosen as a person does, by focusing it and
        // confirming with the window's default button (Enter when it has none).
        ui::Form& window = TargetWindow(m);
        ui::Component* grid = nullptr;
        if (m.contains("control")) grid = &FindControl<ui::Component>(m);
        else if (auto grids = window.ComponentsOf<ui::Grid>(true); !grids.empty()) grid = grids.front();
        if (!grid) throw Error("Window " + window.ClassName() + " has no list to pick from");
        FocusRow(input, ViewOf(*grid), m);
        for (ui::Button* b : window.ComponentsOf<ui::Button>(true)) {
            if (b->Default() && b->Showing() && b->EnabledInChain()) {
                input.Click(*b);
                return json::object();
            }
        }
        input.PressKey("Enter");
        return json::object();
    }
    if (op == "answer") {
        ui::Form& window = TargetWindow(m);
        auto box = window.AsMessageBox();
        if (!box) throw Error("Window " + window.ClassName() + " is no message box");
        ui::ModalResult result = ButtonResult(*box, m.value("button", json()));
        for (ui::Button* b : window.ComponentsOf<ui::Button>(true)) {
            if (b->GetModalResult() == result && b->Showing() && b->EnabledInChain()) {
                input.Click(*b);
                return {{"result", result}};
            }
        }
        input.Deliver([&] { window.SetModalResult(result); });
        return {{"result", result}};
    }
    if (op == "close") {
        ui::Form& window = TargetWindow(m);
        input.Deliver([&] { window.Close(); });
        return json::object();
    }
    if (op == "log") {
        uint64_t since = static_cast<uint64_t>(std::max<int64_t>(0, IntegerOr(m, "since", 0)));
        HostLog& log = *session_.Context().Log;
        uint64_t count = log.Count();
        json entries = json::array();
        for (const LogEntry& e : log.EntriesSince(since)) entries.push_back(LogEntryJson(e));
        return {{"count", count}, {"entries", std::move(entries)}};
    }
    if (op == "query") {
        ResultSet rs = session_.ReadOnlyQuery(Text(m, "sql"));
        json columns = json::array();
        for (const ColumnInfo& c : rs.columns) columns.push_back(c.name);
        json rows = json::array();
        for (const auto& row : rs.rows) {
            json r = json::array();
            for (const Variant& v : row) r.push_back(CellJson(v));
            rows.push_back(std::move(r));
        }
        return {{"columns", std::move(columns)}, {"rows", std::move(rows)}};
    }
    if (op == "quit") {
        quit_ = true;
        // Modal loops end with Cancel so that the host can reach its orderly end.
        if (ui::App().TopModal()) ui::App().Terminate();
        return json::object();
    }
    throw Error("unknown op \"" + op + "\"");
}

// ---- LineChannel

LineChannel::LineChannel(AutomationProtocol& protocol, int input_fd, Translate translate, Write write)
    : protocol_(protocol), fd_(input_fd), translate_(std::move(translate)), write_(std::move(write)) {}

bool LineChannel::TakeLine(std::string& line) {
    size_t end = buffer_.find('\n');
    if (end == std::string::npos) return false;
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void LineChannel::HandleLine(const std::string& line) {
    json message;
    try {
        message = translate_(line);
    } catch (const std::exception& e) {
        write_({{"ok", false}, {"error", std::string("malformed message: ") + e.what()}});
        return;
    }
    if (message.is_null()) return;
    write_(protocol_.Handle(message));
}

EventSource::Wait LineChannel::HandleNext(int timeout_ms) {
    std::string line;
    if (TakeLine(line)) {
        HandleLine(line);
        return Wait::Handled;
    }
    if (!closed_) {
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, timeout_ms);
        if (ready == 0 || (ready < 0 && errno == EINTR)) return Wait::TimedOut;
        char chunk[4096];
        ssize_t n = ready < 0 ? -1 : read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) return Wait::TimedOut;
        if (n > 0) {
            buffer_.append(chunk, static_cast<size_t>(n));
            if (!TakeLine(line)) return Wait::TimedOut;
            HandleLine(line);
            return Wait::Handled;
        }
        closed_ = true;
    }
    // A last line without its line break still counts.
    if (!buffer_.empty()) {
        line.swap(buffer_);
        buffer_.clear();
        HandleLine(line);
        return Wait::Handled;
    }
    return Wait::Closed;
}

std::string AnswerLine(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace qm::host
