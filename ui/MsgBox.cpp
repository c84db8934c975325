/*
 * Every public function here builds a message box through ShowBox, which fills it from the
 * arguments, logs its report text and shows it modally, returning the result of the button
 * pressed. The caption-less MsgBox uses ApplicationTitle, which prefers the host's title, falls
 * back to the window application's, and is empty when no window application exists.
 */
#include "ui/MsgBox.h"

#include <memory>

#include "frame/TQmApplication.h"
#include "platform/toolkit/application.h"
#include "ui/TMsgBoxEx.h"

namespace qm {
namespace {

ui::ModalResult ShowBox(const std::string& text, const std::string& detail,
                        const std::string& caption, int flags, const TQmGraphic* picture) {
    // MakePlain takes the application as owner. The unique_ptr deletes the box when ShowBox
    // returns or throws.
    TMsgBoxEx& box = ui::Form::MakePlain<TMsgBoxEx>(&ui::App());
    // The box lives for this call only, whatever happens while it shows.
    std::unique_ptr<TMsgBoxEx> owned(&box);
    box.SetNoButtons(false);
    box.SetMessage(text);
    box.SetDetail(detail);
    box.SetCaption(caption);
    // Line breaks are removed only after the caption is set, so they act on that caption.
    box.RemoveCaptionLineBreaks();
    box.SetFlags(flags);
    if (picture) box.SetCustomIcon(*picture);
    // The entry is written before the box shows, so it is logged even while the box waits for a
    // button.
    QmApplication().WriteLog(7, "消息窗口", "对话框", box.GetReportText());
    return box.ShowModal();
}

}  // namespace

ui::ModalResult MsgBox(const std::string& text, const std::string& caption, int flags) {
    return ShowBox(text, {}, caption, flags, nullptr);
}

ui::ModalResult MsgBox(const std::string& text, int flags) {
    return ShowBox(text, {}, ApplicationTitle(), flags, nullptr);
}

ui::ModalResult MsgBoxEx(const std::string& text, const std::string& detail,
                         const std::string& caption, int flags) {
    return ShowBox(text, detail, caption, flags, nullptr);
}

ui::ModalResult MsgBoxEx(const std::string& text, const std::string& detail,
                         const std::string& caption, int flags, const TQmGraphic& picture) {
    return ShowBox(text, detail, caption, flags, &picture);
}

std::string ApplicationTitle() {
    const std::string& host_title = QmApplication().LibraryApplication().Title;
    if (!host_title.empty()) return host_title;
    return ui::Application::Exists() ? ui::App().Title() : std::string();
}

}  // namespace qm
