#pragma once
// The host at a person's console: short commands typed on a line become automation messages,
// and answers are printed for reading. A line that starts with "{" is a message as it stands.
//
//   300                 execute command 300        300 VAA01=12   with a parameter text
//   windows             the open windows           type <control> <text>, leave, key <keys>,
//   click <control>     focus <control>            row <grid> <n>, tab <grid> <n>, pick <n>
//   answer <button>     close [window]             log [since], sql <statement>, menu, quit

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "host/services/host_session.h"

namespace qm::host {

// The message of a console line; null for an empty line. Raises Error for an unknown command
// or missing arguments.
nlohmann::json ConsoleMessage(const std::string& line);
// The answer as a person reads it: windows as an indented tree, the rest as JSON.
std::string ConsoleText(const nlohmann::json& answer);
// The menu and the commands, printed at start.
std::string ConsoleHelp(const std::vector<MenuEntry>& menu);

}  // namespace qm::host
