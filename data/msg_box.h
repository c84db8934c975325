#pragma once
// The message box the data layer shows its messages in (lookups that cannot start, finds that
// end). The module's own message box is installed by the window foundation at start-up;
// until then, and in a module without windows, the host's message box shows the text.

#include <functional>
#include <string>

namespace qm {

// Answers the button pressed. An empty caption means the application's title.
using MsgBoxFunction =
    std::function<int(const std::string& text, const std::string& caption, int flags)>;

// Installs the message box (an empty function puts the host's back).
void SetMsgBoxFunction(MsgBoxFunction function);
int DataMsgBox(const std::string& text, const std::string& caption, int flags);

}  // namespace qm
