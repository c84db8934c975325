/*
 * Sends data-layer messages to the installed function, or to the host's message boxes while none
 * is installed.
 */
#include "data/msg_box.h"

#include "frame/TQmApplication.h"

namespace qm {
namespace {

MsgBoxFunction& Installed() {
    static MsgBoxFunction function;
    return function;
}

}  // namespace

void SetMsgBoxFunction(MsgBoxFunction function) { Installed() = std::move(function); }

int DataMsgBox(const std::string& text, const std::string& caption, int flags) {
    if (Installed()) return Installed()(text, caption, flags);
    // An empty caption goes to the host box that supplies its own title.
    if (caption.empty()) return QmApplication().HostMessageBox(text, flags);
    return QmApplication().ShowHostMessage(text, caption, flags);
}

}  // namespace qm
