#pragma once
// A child window of the module that lives embedded in the host's client area (list and
// management windows). Unless it is shown modally it tells the host when it opens, is
// activated and closes, keeps the host's caption active, hides when minimised, and answers the
// package's system commands: kSysCmdShowWindow and kSysCmdApplyBorder.

#include <string>

#include "api/interface.h"
#include "ui/TQmForm.h"

namespace qm {

// The drag-move system command of the caption (a maximised child window stays where it is).
inline constexpr int64_t kSysCmdDragMove = 61458;

class TCForm : public TQmForm {
public:
    explicit TCForm(ui::Component* owner);

    std::string ClassName() const override { return "TCForm"; }

    // The handle of the parent the window had before it was placed into the host's client
    // area (0: it had none or was not embedded).
    qm::Handle PreviousParent() const { return previous_parent_; }

    void WndProc(ui::Message& message) override;
    void SystemCommand(ui::Message& message) override;

protected:
    // Tells the host (0, handle, caption, icon) and embeds the window in the host's client area
    // unless the host's windows are free-standing.
    void FormShown() override;
    // The base close step, then the host's notice (2, handle) and the host's main window
    // activated again.
    void DoClose(ui::CloseAction& action) override;

private:
    void CancelMode();

    qm::Handle previous_parent_ = 0;
};

}  // namespace qm
