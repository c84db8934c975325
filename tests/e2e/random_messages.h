#pragma once
// Random but well-formed automation messages over the windows that are open: commands the module
// registers and the host's service requests, clicks, typing, keys, rows, tabs, nodes, pages,
// message box answers, closing, the log and read-only queries. Most acts aim at what a person
// could reach now; some aim past it (a disabled item, a window behind a modal one, a row beyond
// the last) so that the refusals are exercised too.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/random_text.h"
#include "tests/e2e/window_targets.h"

namespace qm::testing {

// What the messages draw on beyond the windows, read from the host at the start.
struct HostFacts {
    struct Command {
        int64_t number;
        std::string window_class;
    };
    std::vector<Command> commands;    // the module's commands, from "menu"
    std::vector<int64_t> patients;    // VAA01 of the patients
    std::vector<std::string> tables;  // tables of the database
};

class RandomMessages {
public:
    RandomMessages(Randomness& random, HostFacts facts);

    // The next message (without "id") over the open windows. Commands whose windows showed
    // more to act on are executed more often.
    nlohmann::json Next(const OpenWindows& open);
    // The handle of the window the last message acted on; 0 when it acted on none.
    int64_t LastWindow() const { return last_window_; }

private:
    using Message = nlohmann::json;
    enum class Act {
        Answer,
        Execute,
        Query,
        Windows,
        MenuOrLog,
        Click,
        Type,
        Clear,
        Button,
        Focus,
        FocusRow,
        DoubleClick,
        SelectTab,
        SelectPage,
        Expand,
        FocusNode,
        Pick,
        Close,
        Key,
        Chars,
        Leave
    };
    // A message of the act over the window; null when the window offers nothing it could act on.
    Message Make(Act act, const WindowTargets& w);
    Message Execute();
    Message Query();
    Message Click(const WindowTargets& w);
    Message Type(const WindowTargets& w, bool clear);
    Message Button(const WindowTargets& w);
    Message Focus(const WindowTargets& w);
    Message FocusRow(const WindowTargets& w);
    Message DoubleClick(const WindowTargets& w);
    Message SelectTab(const WindowTargets& w);
    Message SelectPage(const WindowTargets& w);
    Message ExpandOrCollapse(const WindowTargets& w);
    Message FocusNode(const WindowTargets& w);
    Message Pick(const WindowTargets& w);
    Message Answer(const WindowTargets& w);
    Message Key();

    // The window to act on: mostly the one a message without "window" reaches, or while no
    // modal window is open, any one, those with more to act on more often. Sets `named` when
    // the message must name it.
    const WindowTargets* ChooseWindow(const OpenWindows& open, bool& named);
    // A target of the kinds, mostly a usable one; null when the window has none.
    const Target* Choose(const WindowTargets& w, std::initializer_list<std::string_view> kinds);
    // A position in [0, count), now and then one outside.
    int64_t Position(int count);
    // A vertical grid's row named as the protocol allows, with a cell for a multi-editor row.
    void NameRow(Message& m, const Target& row);

    Randomness& random_;
    HostFacts facts_;
    std::map<std::string, size_t> targets_of_class_;  // as last seen
    int64_t last_window_ = 0;
    // A message that goes with the last one (the key that commits what was typed); null when
    // none waits.
    Message follow_up_;
};

}  // namespace qm::testing
