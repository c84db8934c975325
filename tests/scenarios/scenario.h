#pragma once
// Window scenarios: a case file (tests/common/case_file.h) of steps a person takes through the
// automation protocol (doc/automation.md) and what each step must leave behind.
//
//   === setup                         optional, first: rows the scenario needs, before the host
//   ::: seed patients                 starts: the statements of tests/common/seed/patients.sql
//   ::: sql                           and statements of its own, one per line
//
//   === title                         a step: one message a line, as JSON or in the line form
//   execute command=300               "op name=value ...": a value is a JSON number, true,
//   click control=Action_Stop         false, null or "text", else the text as it stands
//   ::: answer                        fields of the answer to the step's last message, as
//   result = 1                          "name = value" (every answer must be ok unless
//                                       "ok = false" is expected)
//   ::: windows                       every open window as "class | caption", in order
//   ::: message                       the text of the message box on top; empty: none is open
//   ::: control PatInfo               a component of the open windows (the innermost first):
//   enabled = false                     name = value of its description (value, caption,
//   row 5 has 张三                       enabled, visible, focused) or attributes; "rows = n";
//   no row has 张三                      "row n has text"; "cell n = text" of a row's cells
//   ::: query SELECT VAA61 FROM VAA1  rows of a statement on the database, "a | b" a row,
//   1                                   NULL for null, '' for an empty text
//
// A message that opens a modal window is answered only when the window closes: its answer is
// checked when it arrives. What a step expects of the windows and the database is checked when
// the host next waits for a message. Dates relative to today are written {today},
// {today-10d}, {today-2m}, {today-30y} (YYYY-MM-DD), or with ":digits" as document numbers
// write them ({today:digits}: YYYYMMDD).

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/common/case_file.h"

namespace qm::testing {

struct ScenarioMessage {
    int line = 0;
    nlohmann::json message;
};

struct ScenarioStep {
    const Case* source = nullptr;  // title, line and the expectations
    std::vector<ScenarioMessage> messages;
};

// Its steps point into its file's cases: a scenario is moved, never copied.
struct Scenario {
    CaseFile file;
    std::vector<std::string> setup;  // statements run on the database before the host starts
    std::vector<ScenarioStep> steps;
};

// Reads a scenario; raises CaseFileError naming the file and line of what is malformed.
Scenario ReadScenario(const std::filesystem::path& path);
// The same over text already read; `path` names it in errors.
Scenario ParseScenario(const std::string& text, const std::string& path);

// {today}, {today-10d} ... replaced by the dates they stand for.
std::string WithDates(const std::string& text);

// Plays the steps of a scenario against a host and checks what they expect, reporting each
// failure at its line of the scenario file. The host side calls, each time its host waits for
// a message, Turn(): it checks the state the last step left and hands over the next message
// (or none when the scenario is over). Answers come back through Answered().
class ScenarioPlayer {
public:
    // Sends a message that opens no window and answers its answer.
    using Call = std::function<nlohmann::json(const nlohmann::json& message)>;

    explicit ScenarioPlayer(const Scenario& scenario) : scenario_(scenario) {}

    // The next message, with its "id"; null when every step has been played (the scenario then
    // requires every message to have been answered: no window left waiting).
    nlohmann::json Turn(const Call& call);
    void Answered(const nlohmann::json& answer);

private:
    void CheckState(const ScenarioStep& step, const Call& call);

    const Scenario& scenario_;
    size_t step_ = 0;
    size_t message_ = 0;
    struct Sent {
        const ScenarioStep* step;
        const ScenarioMessage* message;
        bool last;  // the step's last message, whose answer the step checks
        bool answered;
    };
    std::vector<Sent> sent_;                   // by id - 1
    const ScenarioStep* unchecked_ = nullptr;  // the step whose state is still to be checked
    bool finished_ = false;
};

}  // namespace qm::testing
