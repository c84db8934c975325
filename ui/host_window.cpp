#include "ui/host_window.h"

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace qm {
namespace {

ui::WinControl* FindIn(ui::WinControl& control, Handle handle) {
    // Asking for a handle allocates one; a control that never had one is not the one sought.
    if (control.HandleAllocated() && static_cast<Handle>(control.Handle()) == handle)
        return &control;
    for (ui::Control* child : control.Controls()) {
        if (auto* w = dynamic_cast<ui::WinControl*>(child)) {
            if (ui::WinControl* found = FindIn(*w, handle)) return found;
        }
    }
    return nullptr;
}

}  // namespace

ui::WinControl* FindWindowByHandle(Handle handle) {
    if (handle == 0 || !ui::Application::Exists()) return nullptr;
    for (ui::Form* form : ui::App().Forms()) {
        if (ui::WinControl* found = FindIn(*form, handle)) return found;
    }
    return nullptr;
}

int32_t HostWindowMode() {
    TQmApplication& app = QmApplication();
    if (!app.HasHost()) return kWindowModeFree;
    return app.GetConfigInfo().WindowMode;
}

}  // namespace qm
