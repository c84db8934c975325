/*
 * A form that works inside a host. When shown modeless it reports to the host that it has opened,
 * been activated or closed. Unless the host window mode is free, it moves into the host's client
 * area and keeps the host main window's caption active and the window forward. WndProc routes
 * activation and cancel-mode messages. SystemCommand handles the module's show, border and drag
 * commands and turns minimise into hide.
 */
#include "ui/TCForm.h"

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"
#include "ui/host_window.h"

namespace qm {
namespace {

qm::Handle HandleOf(const ui::WinControl& control) {
    return static_cast<qm::Handle>(control.Handle());
}

ui::Form* HostMainWindow() {
    return dynamic_cast<ui::Form*>(FindWindowByHandle(QmApplication().GetSystemInfo().MainWindow));
}

}  // namespace

TCForm::TCForm(ui::Component* owner) : TQmForm(owner) { SetShowSizeGrip(false); }

void TCForm::FormShown() {
    TQmForm::FormShown();
    // Modal forms, and forms not set to notify the host, are neither reported nor moved.
    if (Modal() || !NotifyHost()) return;
    TQmApplication& app = QmApplication();
    app.NotifyFormState(kFormOpened, HandleOf(*this), Caption(), WindowIcon().IconHandle);
    if (HostWindowMode() == kWindowModeFree) return;
    ui::WinControl* client = FindWindowByHandle(app.GetSystemInfo().ClientArea);
    if (client && client != Parent()) {
        // The old parent's handle, or 0 when there is none, is kept before the form is moved into
        // the client area.
        previous_parent_ = Parent() ? HandleOf(*Parent()) : 0;
        SetParent(client);
    }
}

void TCForm::WndProc(ui::Message& message) {
    switch (message.msg) {
        case ui::msgs::Activate:
            TQmForm::WndProc(message);
            // The form's own activation is handled first. Modal forms and runs without a host stop
            // there.
            if (Modal() || !QmApplication().HasHost()) return;
            if (HostWindowMode() != kWindowModeFree) {
                // The host's caption stays active while one of its child windows is.
                if (ui::Form* main = HostMainWindow()) main->Perform(ui::msgs::NcActivate, 1);
            }
            // A non-zero wparam means activation. Deactivation is not reported.
            if (message.wparam) QmApplication().NotifyFormState(kFormActivated, HandleOf(*this));
            return;
        case ui::msgs::CancelMode:
            // A modeless form inside a host does not cancel its own modes. It brings the host main
            // window to the front instead.
            if (!Modal() && QmApplication().HasHost() && HostWindowMode() != kWindowModeFree) {
                CancelMode();
                return;
            }
            TQmForm::WndProc(message);
            return;
        default:
            TQmForm::WndProc(message);
    }
}

void TCForm::CancelMode() {
    if (ui::Form* main = HostMainWindow()) main->BringToFront();
}

void TCForm::SystemCommand(ui::Message& message) {
    if (message.wparam == kSysCmdShowWindow) {
        Show();
        BringToFront();
        return;
    }
    if (message.wparam == kSysCmdApplyBorder) {
        // The border shows only with a host whose configuration asks for one. A bordered form is
        // also maximised, while a borderless one keeps its window state.
        const bool border = QmApplication().HasHost() && QmApplication().GetConfigInfo().ShowBorder;
        if (border) {
            SetBorderStyle(ui::BorderStyle::Sizeable);
            if (GetWindowState() != ui::WindowState::Maximized)
                SetWindowState(ui::WindowState::Maximized);
        } else {
            SetBorderStyle(ui::BorderStyle::None);
        }
        return;
    }
    // A maximised form ignores the drag-move command.
    if (message.wparam == kSysCmdDragMove && GetWindowState() == ui::WindowState::Maximized) return;
    // The low four bits of a system command are masked off before comparing, so minimise matches
    // with any of them set.
    if ((message.wparam & 0xFFF0) == ui::syscmd::Minimize) {
        // A child window of the host is not minimised but hidden; its command shows it again.
        Hide();
        return;
    }
    TQmForm::SystemCommand(message);
}

void TCForm::DoClose(ui::CloseAction& action) {
    TQmForm::DoClose(action);
    if (Modal() || !QmApplication().HasHost()) return;
    QmApplication().NotifyFormState(kFormClosed, HandleOf(*this));
    if (HostWindowMode() == kWindowModeFree) return;
    // After a close, the host main window is brought forward only when it is not already active.
    if (ui::Form* main = HostMainWindow(); main && !main->IsActive()) main->BringToFront();
}

}  // namespace qm
