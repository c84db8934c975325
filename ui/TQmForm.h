#pragma once
// A module window tied to the host: the program number and icon of the command that opened it,
// the log of its creation, first show and close, the package's list of open windows, and a
// modal loop of its own that disables only the window that was active.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/TQmBaseForm.h"
#include "ui/TQmGraphic.h"

namespace qm {

// System commands the package posts to an open window (message ui::msgs::SysCommand).
inline constexpr int64_t kSysCmdShowWindow = 3023;   // show it and bring it to the front
inline constexpr int64_t kSysCmdApplyBorder = 3024;  // apply the host's border setting again

class TQmForm : public TQmBaseForm {
public:
    // Logs (0, class name, "创建窗体", caption) once the window is made; applies the package's
    // input-method rule to its components.
    explicit TQmForm(ui::Component* owner);
    // Leaves the package's list of open windows.
    ~TQmForm() override;

    std::string ClassName() const override { return "TQmForm"; }

    // Unless command_no equals the last one given: stores it, asks the host for the program
    // and icon numbers of the command, takes the host's icon "I" + IconNo (16 pixels) when
    // IconNo > 0, then ProgramChanged.
    void SetProgramNo(int32_t command_no);

    // ---- Hooks, in slot order
    virtual void ProgramChanged() {}
    // Receives the command's parameter text (right after SetProgramNo).
    virtual void SetCommandParam(const std::string& text) {}
    // The text handed back to the host after the window closed with OK.
    virtual void GetResultText(std::string& text) {}
    // Shows the window modally, disabling only the window that was active. The loop ends with
    // Cancel when the module is terminated or the window was closed; answers the modal result.
    virtual ui::ModalResult ShowModalLocal();
    // A local modal window of a module that is ending closes with Cancel, unasked.
    bool CloseQuery() override;

    // The host's script text (empty without a host library).
    std::string GetScript(int32_t script_no) const;

    bool Closed() const { return closed_; }
    bool NotifyHost() const { return notify_host_; }
    void SetNotifyHost(bool flag) { notify_host_ = flag; }
    int32_t CommandNo() const { return command_no_; }
    int32_t ProgramNo() const { return program_no_; }
    int32_t IconNo() const { return icon_no_; }
    // The window's icon from the host (empty until one was loaded).
    const TQmGraphic& WindowIcon() const { return window_icon_; }

protected:
    void DoCreate() override;
    // Logs (0, class name, "显示窗体", caption).
    void FormShown() override;
    // The close step: the platform's, then Closed, the log (0, class name, "关闭窗体",
    // caption); a window that is not modal is freed on close.
    void DoClose(ui::CloseAction& action) override;
    void DoShow() override;
    void DoHide() override;

private:
    bool closed_ = false;
    bool notify_host_ = true;
    int32_t command_no_ = 0;
    int32_t program_no_ = 0;
    int32_t icon_no_ = 0;
    TQmGraphic window_icon_;
    bool local_modal_ = false;
    std::vector<ui::Form*> local_disabled_;    // windows the local loop keeps enabled
    ui::Form* active_at_local_end_ = nullptr;  // another window active when the local loop ended
};

}  // namespace qm
