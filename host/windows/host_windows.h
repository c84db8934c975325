#pragma once
// The host's own windows that ask the user something, built in the window toolkit so that a
// person and the automation protocol answer them like any other window: the message window
// (a text and a row of buttons) and the input window (a prompt, an edit box, OK and Cancel).
// Both are shown modally.

#include <memory>
#include <string>

#include "host/services/host_context.h"
#include "platform/toolkit/form.h"

namespace qm::host {

// Button captions of the host's message window; results are the platform's numbers.
// "确定" 1, "取消" 2, "中止" 3, "重试" 4, "忽略" 5, "是" 6, "否" 7.
std::string ButtonCaption(ui::ModalResult result);

// Shows the message window modally; answers the result of the button pressed (Cancel when it
// was closed otherwise). The buttons are `box.buttons` (their results), or those of the style
// number when there are none.
ui::ModalResult ShowMessageWindow(const ui::MessageBoxContent& box);

// Shows the input window modally with `value` as its text; answers true and the typed text on
// OK. A masked window shows its text as "*" in its description.
bool ShowInputWindow(const std::string& caption, const std::string& prompt, bool masked,
                     std::string& value);

// The host dialogs over the two windows (the toolkit's application must exist while they are
// used).
std::shared_ptr<HostDialogs> MakeWindowDialogs();

}  // namespace qm::host
