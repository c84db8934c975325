/*
 * Turns scenario case files into setup SQL and steps of host messages, and plays them:
 * ParseScenario checks the sections' forms while reading, ScenarioPlayer::Turn hands out one
 * message at a time with an id, and Answered matches each answer to its message by that id. The
 * first Turn after a step's last message runs CheckState for that step, which asks the host for
 * its open windows and runs the step's queries, comparing them with the windows, message, control
 * and query sections. Dates written as {today…} are filled in before the text is parsed.
 */
#include "tests/scenarios/scenario.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/text/datetime.h"
#include "tests/common/seed.h"
#include "tests/e2e/host_process.h"

namespace qm::testing {
namespace {

using nlohmann::json;

const std::vector<std::string> kScenarioSections = {"seed",    "sql",     "answer", "windows",
                                                    "message", "control", "query"};

// Strips blanks and tabs at both ends, so "  a b\t" gives "a b" and an all-blank text gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A value of the line form: "text" in JSON quotes, or a word that is a JSON number, true,
// false or null, or else the word as a text.
json ValueOf(const CaseFile& file, int line, std::string_view& rest) {
    // A quoted value runs to the first quote not preceded by a backslash. That part, quotes
    // included, is parsed as a JSON string, and rest moves past the closing quote.
    if (rest.starts_with("\"")) {
        size_t end = 1;
        while (end < rest.size() && rest[end] != '"') end += rest[end] == '\\' ? 2 : 1;
        if (end >= rest.size()) file.Fail(line, "a quoted value is not closed");
        json value = json::parse(rest.substr(0, end + 1), nullptr, false);
        if (value.is_discarded()) file.Fail(line, "a quoted value is no JSON text");
        rest = rest.substr(end + 1);
        return value;
    }
    // An unquoted word runs to the next blank. Only a JSON number, boolean or null is kept as
    // such: "12" gives 12, but "[1]" and "abc" stay texts.
    size_t end = rest.find_first_of(" \t");
    std::string word(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    json value = json::parse(word, nullptr, false);
    if (!value.is_discarded() && (value.is_number() || value.is_boolean() || value.is_null()))
        return value;
    return word;
}

// A message line is either a whole JSON object or an op word followed by name=value pairs, so
// "click name=btn_OK count=2" gives {"op":"click","name":"btn_OK","count":2}.
json MessageOf(const CaseFile& file, const CaseLine& line) {
    std::string_view rest = Trimmed(line.text);
    if (rest.starts_with("{")) {
        json message = json::parse(rest, nullptr, false);
        if (message.is_discarded() || !message.is_object())
            file.Fail(line.number, "a message that is no JSON object");
        return message;
    }
    size_t end = rest.find_first_of(" \t");
    json message = {{"op", std::string(rest.substr(0, end))}};
    rest = end == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(end));
    while (!rest.empty()) {
        size_t eq = rest.find('=');
        size_t blank = rest.find_first_of(" \t");
        // A blank before the next '=' means a word with no '=', which is not a pair.
        if (eq == std::string_view::npos || (blank != std::string_view::npos && blank < eq))
            file.Fail(line.number, "expected name=value, found \"" + std::string(rest) + "\"");
        std::string name(rest.substr(0, eq));
        rest = rest.substr(eq + 1);
        message[name] = ValueOf(file, line.number, rest);
        rest = Trimmed(rest);
    }
    return message;
}

DateTime Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r gives the local calendar date without sharing the static buffer of localtime.
    localtime_r(&now, &local);
    return DateTime::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// How a value of an answer or a description reads in a scenario.
std::string TextOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "NULL";
    return value.dump();
}

std::string CellOf(const json& value) {
    // An empty string reads '' so it can be told from an empty cell in a query's rows.
    if (value.is_string() && value.get<std::string>().empty()) return "''";
    return TextOf(value);
}

// An expected value: quotes keep its blanks.
std::string Expected(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

bool SplitAssignment(const std::string& text, std::string& name, std::string& value) {
    // Only " = " with a blank on each side splits, so "a=b" is not an assignment.
    size_t eq = text.find(" = ");
    if (eq == std::string::npos) return false;
    name = Trimmed(text.substr(0, eq));
    value = Expected(text.substr(eq + 3));
    return true;
}

// Each line goes on its own indented line, or " (none)" when there are none.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += "\n  " + l;
    return text.empty() ? " (none)" : text;
}

// The forms of a control section's lines.
const std::regex kRowHas(R"(row (\d+) has (.+))");
const std::regex kNoRowHas(R"(no row has (.+))");
const std::regex kRows(R"(rows = (\d+))");
const std::regex kCell(R"(cell (\d+) = (.*))");

bool IsControlCheck(const std::string& text) {
    std::string name, value;
    return std::regex_match(text, kRowHas) || std::regex_match(text, kNoRowHas) ||
           std::regex_match(text, kRows) || std::regex_match(text, kCell) ||
           SplitAssignment(text, name, value);
}

// One fact of a component's description, as a control section names it.
std::string DescribedFact(const json& node, const std::string& name) {
    if (name == "enabled" || name == "visible") return node.value(name, true) ? "true" : "false";
    if (name == "focused") return node.value(name, false) ? "true" : "false";
    if (node.contains(name)) return TextOf(node[name]);
    if (node.contains("attributes") && node["attributes"].contains(name))
        return TextOf(node["attributes"][name]);
    return "";
}

}  // namespace

std::string WithDates(const std::string& text) {
    // Matches {today}, {today+3d}, {today-1m} or {today+2y}, each optionally ending in :digits,
    // which removes the dashes from the date text.
    static const std::regex kDate(R"(\{today(?:([+-]\d+)([dmy]))?(:digits)?\})");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), kDate), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        // Today is read again for each match, and the offset is applied in days, months or years.
        DateTime date = Today();
        if (m[1].matched) {
            int count = std::stoi(m[1].str());
            char unit = m[2].str()[0];
            date = unit == 'd'   ? date.AddDays(count)
                   : unit == 'm' ? date.AddMonths(count)
                                 : date.AddYears(count);
        }
        std::string written = date.DateText();
        if (m[3].matched) std::erase(written, '-');
        out += written;
        last = m[0].second;
    }
    out.append(last, text.cend());
    return out;
}

Scenario ReadScenario(const std::filesystem::path& path) {
    // Read in binary so the text reaches the parser byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CaseFileError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseScenario(text.str(), path.string());
}

Scenario ParseScenario(const std::string& text, const std::string& path) {
    Scenario scenario{CaseFile::Parse(WithDates(text), path, kScenarioSections), {}, {}};
    const CaseFile& file = scenario.file;
    for (const Case& c : file.Cases()) {
        // A case with a seed or sql section is the setup. It must come first, send no messages and
        // hold nothing else, and its statements are kept in file order.
        const bool setup = c.Find("seed") || c.Find("sql");
        if (setup) {
            if (&c != &file.Cases().front()) file.Fail(c.line, "the setup must be the first case");
            if (!c.body.lines.empty())
                file.Fail(c.body.lines[0].number,
                          "the setup (the case with seed and sql) sends no messages");
            for (const CaseSection& s : c.sections) {
                if (s.name == "seed") {
                    if (s.argument.empty()) file.Fail(s.line, "a seed section names its rows");
                    for (std::string& sql : SeedStatements(s.argument))
                        scenario.setup.push_back(std::move(sql));
                } else if (s.name == "sql") {
                    for (const CaseLine& l : s.lines) scenario.setup.push_back(l.text);
                } else {
                    file.Fail(s.line, "the setup holds only seed and sql sections");
                }
            }
            continue;
        }
        // Every other case is a step that needs at least one message. Its answer and control lines
        // are checked for form now, before anything is played.
        ScenarioStep& step = scenario.steps.emplace_back();
        step.source = &c;
        if (c.body.lines.empty()) file.Fail(c.line, "a step needs a message");
        for (const CaseLine& l : c.body.lines)
            step.messages.push_back({l.number, MessageOf(file, l)});
        for (const CaseSection& s : c.sections) {
            if ((s.name == "control" || s.name == "query") && s.argument.empty())
                file.Fail(s.line, "a " + s.name + " section names its " +
                                      (s.name == "control" ? "component" : "statement"));
            std::string name, value;
            for (const CaseLine& l : s.lines) {
                if (s.name == "answer" && !SplitAssignment(l.text, name, value))
                    file.Fail(l.number, "expected \"name = value\"");
                if (s.name == "control" && !IsControlCheck(std::string(Trimmed(l.text))))
                    file.Fail(l.number,
                              "expected \"name = value\", \"rows = n\", \"row n has text\", "
                              "\"no row has text\" or \"cell n = text\"");
            }
        }
    }
    if (scenario.steps.empty()) throw CaseFileError(path + ": a scenario needs a step");
    return scenario;
}

json ScenarioPlayer::Turn(const Call& call) {
    // The check of the step whose last message went out last time runs before the next message is
    // handed out.
    if (unchecked_) {
        const ScenarioStep* step = unchecked_;
        unchecked_ = nullptr;
        CheckState(*step, call);
    }
    // Once every step is sent, each message still unanswered is reported once, and nullptr tells
    // the caller there is nothing more to send.
    if (step_ == scenario_.steps.size()) {
        if (!finished_) {
            finished_ = true;
            for (const Sent& s : sent_)
                if (!s.answered)
                    ADD_FAILURE_AT(scenario_.file.Path().c_str(), s.message->line)
                        << s.step->source->title
                        << ": never answered; the window it opened was still open at the end";
        }
        return nullptr;
    }
    const ScenarioStep& step = scenario_.steps[step_];
    const ScenarioMessage& m = step.messages[message_];
    // Sending a step's last message moves on to the next step and marks this one for checking.
    const bool last = ++message_ == step.messages.size();
    if (last) {
        unchecked_ = &step;
        ++step_;
        message_ = 0;
    }
    sent_.push_back({&step, &m, last, false});
    json message = m.message;
    // The id is the message's 1-based place in sent_, which Answered uses to find it again.
    message["id"] = static_cast<int>(sent_.size());
    return message;
}

void ScenarioPlayer::Answered(const json& answer) {
    // A missing or non-integer id becomes 0, which is out of range and reported.
    const int id =
        answer.contains("id") && answer["id"].is_number_integer() ? answer["id"].get<int>() : 0;
    if (id < 1 || id > static_cast<int>(sent_.size())) {
        ADD_FAILURE() << scenario_.file.Path()
                      << ": an answer to no message of the scenario: " << answer.dump();
        return;
    }
    Sent& sent = sent_[static_cast<size_t>(id - 1)];
    sent.answered = true;
    const char* path = scenario_.file.Path().c_str();
    const std::string& title = sent.step->source->title;
    // Only the answer to a step's last message is compared with its answer section.
    const CaseSection* expected = sent.last ? sent.step->source->Find("answer") : nullptr;
    bool ok_expected = false;
    if (expected) {
        for (const CaseLine& l : expected->lines) {
            std::string name, value;
            SplitAssignment(l.text, name, value);
            // A step whose answer section names ok decides about ok there; any other answer must
            // carry ok true.
            ok_expected = ok_expected || name == "ok";
            const std::string actual = answer.contains(name) ? TextOf(answer[name]) : "(missing)";
            if (actual != value)
                ADD_FAILURE_AT(path, l.number) << title << ": the answer's " << name << " is \""
                                               << actual << "\", expected \"" << value << "\"\n"
                                               << answer.dump();
        }
    }
    if (!ok_expected && !answer.value("ok", false))
        ADD_FAILURE_AT(path, sent.message->line) << title << ": refused: " << answer.dump();
}

void ScenarioPlayer::CheckState(const ScenarioStep& step, const Call& call) {
    const Case& c = *step.source;
    const CaseFile& file = scenario_.file;
    const char* path = file.Path().c_str();
    json windows;
    for (const CaseSection& s : c.sections) {
        if (s.name != "windows" && s.name != "message" && s.name != "control") continue;
        // The windows are read once, at the first windows, message or control section. If they
        // can't be read, the whole check stops, queries included.
        if (windows.is_null()) {
            json answer = call({{"op", "windows"}});
            if (!answer.value("ok", false)) {
                ADD_FAILURE_AT(path, s.line)
                    << c.title << ": the windows could not be read: " << answer.dump();
                return;
            }
            windows = answer["windows"];
        }
        if (s.name == "windows") {
            std::vector<std::string> actual, wanted;
            // Open windows are compared in order as "class | caption" lines.
            for (const json& w : windows)
                actual.push_back(TextOf(w["class"]) + " | " + TextOf(w.value("caption", "")));
            for (const CaseLine& l : s.lines) {
                std::vector<std::string> cells = file.Cells(l);
                wanted.push_back(cells[0] + " | " + (cells.size() > 1 ? cells[1] : ""));
            }
            if (actual != wanted)
                ADD_FAILURE_AT(path, s.line) << c.title << ": open windows" << Joined(actual)
                                             << "\nexpected" << Joined(wanted);
        } else if (s.name == "message") {
            std::string actual = "(none)";
            // The last window with a message box gives the text, with CR LF turned into LF to
            // match the section's lines.
            for (const json& w : windows)
                if (w.contains("message_box")) actual = TextOf(w["message_box"]["text"]);
            actual = std::regex_replace(actual, std::regex("\r\n"), "\n");
            const std::string wanted = s.lines.empty() ? "(none)" : s.Text("\n");
            if (actual != wanted)
                ADD_FAILURE_AT(path, s.line) << c.title << ": the message box shows \"" << actual
                                             << "\", expected \"" << wanted << "\"";
        } else {
            const json* node = nullptr;
            // Windows are searched from the end of the list, and the first window holding the
            // named component wins.
            for (auto w = windows.rbegin(); w != windows.rend() && !node; ++w)
                node = FindNamed(*w, s.argument);
            if (!node) {
                ADD_FAILURE_AT(path, s.line) << c.title << ": no open window holds " << s.argument;
                continue;
            }
            const json rows = node->value("rows", json::array());
            // A row has a text when any of its cells reads exactly that text.
            auto row_has = [&](size_t row, const std::string& text) {
                if (row >= rows.size()) return false;
                for (const json& cell : rows[row])
                    if (TextOf(cell) == text) return true;
                return false;
            };
            for (const CaseLine& l : s.lines) {
                std::smatch m;
                const std::string text(Trimmed(l.text));
                std::string name, value;
                bool holds = true;
                std::string seen;
                if (std::regex_match(text, m, kRowHas)) {
                    holds = row_has(std::stoul(m[1].str()), Expected(m[2].str()));
                    seen = rows.dump();
                } else if (std::regex_match(text, m, kNoRowHas)) {
                    // "no row has" holds only if no row has the text; with no rows it holds.
                    for (size_t r = 0; r < rows.size(); ++r)
                        holds = holds && !row_has(r, Expected(m[1].str()));
                    seen = rows.dump();
                } else if (std::regex_match(text, m, kRows)) {
                    holds = rows.size() == std::stoul(m[1].str());
                    seen = std::to_string(rows.size()) + " rows";
                } else if (std::regex_match(text, m, kCell)) {
                    // A cell check reads the value of the node's child at that index.
                    const json cells = node->value("children", json::array());
                    const size_t i = std::stoul(m[1].str());
                    seen =
                        i < cells.size() ? TextOf(cells[i].value("value", "")) : "(no such cell)";
                    holds = seen == Expected(m[2].str());
                } else {
                    SplitAssignment(text, name, value);
                    seen = DescribedFact(*node, name);
                    holds = seen == value;
                }
                if (!holds)
                    ADD_FAILURE_AT(path, l.number)
                        << c.title << ": " << s.argument << " does not hold \"" << text
                        << "\"; it shows " << seen;
            }
        }
    }
    // Queries run after all other checks, each one separately; their cells go through CellOf
    // before being compared with the section's cells.
    for (const CaseSection& s : c.sections) {
        if (s.name != "query") continue;
        json answer = call({{"op", "query"}, {"sql", s.argument}});
        if (!answer.value("ok", false)) {
            ADD_FAILURE_AT(path, s.line) << c.title << ": the query failed: " << answer.dump();
            continue;
        }
        std::vector<std::vector<std::string>> actual, wanted;
        for (const json& row : answer["rows"]) {
            std::vector<std::string>& cells = actual.emplace_back();
            for (const json& cell : row) cells.push_back(CellOf(cell));
        }
        for (const CaseLine& l : s.lines) wanted.push_back(file.Cells(l));
        if (actual != wanted)
            ADD_FAILURE_AT(path, s.line)
                << c.title << ": the query gives " << answer["rows"].dump();
    }
}

}  // namespace qm::testing
