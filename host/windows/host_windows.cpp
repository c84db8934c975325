/*
 * Builds the host's modal message window and input window as toolkit forms and offers them through
 * HostDialogs. ShowMessageWindow and ShowInputWindow each make a form with no owner, hold it in a
 * unique_ptr, run ShowModal and destroy it on return. Each form creates and places its controls in
 * LoadDesign. The message window takes its buttons from the style flags when none are given, and
 * it replaces every caption with ButtonCaption of its result. WindowDialogs maps IQMMsgInfo and
 * InputBox calls onto these two functions.
 */
#include "host/windows/host_windows.h"

#include <algorithm>

#include "platform/text/strings.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/panel.h"

namespace qm::host {
namespace {

// The edit box of a masked input window: what is typed never shows in a description.
class MaskedEdit : public ui::TextEdit {
public:
    using EditorOf::EditorOf;
    // Puts one '*' in the value for each character that CharCount counts, and adds "masked"="1",
    // so a description never carries the typed text.
    ui::Description Describe() const override {
        ui::Description d = ui::TextEdit::Describe();
        d.value = std::string(CharCount(d.value), '*');
        d.Set("masked", "1");
        return d;
    }
};

// Component names of the message window's buttons; a result not listed here gives an empty name.
const char* ButtonName(ui::ModalResult result) {
    switch (result) {
        case ui::mr::Ok:
            return "btn_OK";
        case ui::mr::Cancel:
            return "btn_Cancel";
        case ui::mr::Abort:
            return "btn_Abort";
        case ui::mr::Retry:
            return "btn_Retry";
        case ui::mr::Ignore:
            return "btn_Ignore";
        case ui::mr::Yes:
            return "btn_Yes";
        case ui::mr::No:
            return "btn_No";
        default:
            return "";
    }
}

constexpr int kButtonWidth = 75;
constexpr int kButtonGap = 8;
constexpr int kDialogMargin = 12;

// Places buttons in one row, right-aligned at the bottom of the client area.
void PlaceButtons(ui::Form& form, const std::vector<ui::Button*>& buttons) {
    // Row width is n buttons and n-1 gaps: two buttons give 2*(75+8)-8 = 158, so on the 360-wide
    // message window the first starts at 360-12-158 = 190.
    int width = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    int left = form.ClientWidth() - kDialogMargin - width;
    // 25 is the button height, the same as the height passed to SetBounds below.
    int top = form.ClientHeight() - kDialogMargin - 25;
    for (ui::Button* b : buttons) {
        b->SetBounds(left, top, kButtonWidth, 25);
        left += kButtonWidth + kButtonGap;
    }
}

class MessageWindow : public ui::Form {
public:
    MessageWindow(Component* owner, ui::MessageBoxContent box) : Form(owner), box_(std::move(box)) {
        // An empty button list falls back to the buttons of the style flags.
        if (box_.buttons.empty()) box_.buttons = ui::MessageBoxContent::ButtonsForFlags(box_.flags);
        // Every caption is overwritten from its result, so captions passed in box.buttons never
        // show.
        for (auto& [caption, result] : box_.buttons) caption = ButtonCaption(result);
    }

    std::string ClassName() const override { return "THostMessageBox"; }

    // Answers a copy of the resolved content, buttons and captions included, with form pointing at
    // this window; const_cast is needed because the method is const.
    std::optional<ui::MessageBoxContent> AsMessageBox() const override {
        ui::MessageBoxContent box = box_;
        box.form = const_cast<MessageWindow*>(this);
        return box;
    }

protected:
    void LoadDesign() override {
        SetName("HostMessageBox");
        SetCaption(box_.caption);
        SetBorderStyle(ui::BorderStyle::Dialog);
        SetPosition(ui::FormPosition::ScreenCenter);
        SetClientSize(360, 120);
        ui::Label& text = Create<ui::Label>("lbl_Message");
        text.SetParent(this);
        text.SetCaption(box_.text);
        text.SetBounds(kDialogMargin, kDialogMargin, ClientWidth() - 2 * kDialogMargin, 60);
        text.SetWordWrap(true);
        std::vector<ui::Button*> buttons;
        bool has_cancel = std::any_of(box_.buttons.begin(), box_.buttons.end(),
                                      [](const auto& b) { return b.second == ui::mr::Cancel; });
        for (size_t i = 0; i < box_.buttons.size(); ++i) {
            const auto& [caption, result] = box_.buttons[i];
            ui::ButtonDef def;
            def.name = ButtonName(result);
            def.caption = caption;
            def.modal_result = result;
            // The first button in the list is the default one, answered by Enter.
            def.is_default = i == 0;
            // Esc answers Cancel, or the only button when there is no Cancel.
            def.cancel = result == ui::mr::Cancel || (!has_cancel && box_.buttons.size() == 1);
            // The buttons belong to the form; only their pointers are kept for placing.
            buttons.push_back(&ui::Button::Add(*this, def));
        }
        PlaceButtons(*this, buttons);
    }

private:
    ui::MessageBoxContent box_;
};

class InputWindow : public ui::Form {
public:
    InputWindow(Component* owner, std::string caption, std::string prompt, bool masked,
                std::string value)
        : Form(owner),
          caption_(std::move(caption)),
          prompt_(std::move(prompt)),
          masked_(masked),
          initial_(std::move(value)) {}

    std::string ClassName() const override { return "THostInputBox"; }

    // Reads the edit box, which exists only after LoadDesign; ShowInputWindow calls this after
    // ShowModal, while the window still exists.
    std::string Value() const { return edit_->Text(); }

protected:
    void LoadDesign() override {
        SetName("HostInputBox");
        SetCaption(caption_);
        SetBorderStyle(ui::BorderStyle::Dialog);
        SetPosition(ui::FormPosition::ScreenCenter);
        SetClientSize(360, 110);
        ui::Label& prompt = Create<ui::Label>("lbl_Prompt");
        prompt.SetParent(this);
        prompt.SetCaption(prompt_);
        prompt.SetBounds(kDialogMargin, kDialogMargin, ClientWidth() - 2 * kDialogMargin, 18);
        ui::EditorDef def;
        def.name = "edt_Value";
        def.bounds = ui::Rect::FromSize(kDialogMargin, 34, ClientWidth() - 2 * kDialogMargin, 21);
        // Only the masked case uses MaskedEdit; both are kept through their common Editor base.
        edit_ = masked_ ? static_cast<ui::Editor*>(&ui::AddEditor<MaskedEdit>(*this, def))
                        : &ui::AddEditor<ui::TextEdit>(*this, def);
        edit_->SetTabStop(true);
        edit_->SetEditValue(Variant(initial_));
        std::vector<ui::Button*> buttons = {
            &ui::Button::Add(*this, {.name = "btn_OK",
                                     .caption = ButtonCaption(ui::mr::Ok),
                                     .modal_result = ui::mr::Ok,
                                     .is_default = true}),
            &ui::Button::Add(*this, {.name = "btn_Cancel",
                                     .caption = ButtonCaption(ui::mr::Cancel),
                                     .modal_result = ui::mr::Cancel,
                                     .cancel = true}),
        };
        PlaceButtons(*this, buttons);
    }

private:
    std::string caption_, prompt_;
    bool masked_;
    std::string initial_;
    ui::Editor* edit_ = nullptr;
};

class WindowDialogs : public HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo& info) override {
        ui::MessageBoxContent box;
        box.text = info.Message;
        box.caption = info.Caption;
        // The style number becomes the flags that pick the default buttons; the answer is the
        // ModalResult as an int32_t.
        box.flags = info.Style;
        return ShowMessageWindow(box);
    }
    bool InputBox(const std::string& caption, const std::string& prompt, bool masked,
                  std::string& value) override {
        return ShowInputWindow(caption, prompt, masked, value);
    }
};

}  // namespace

std::string ButtonCaption(ui::ModalResult result) {
    switch (result) {
        case ui::mr::Ok:
            return "确定";
        case ui::mr::Cancel:
            return "取消";
        case ui::mr::Abort:
            return "中止";
        case ui::mr::Retry:
            return "重试";
        case ui::mr::Ignore:
            return "忽略";
        case ui::mr::Yes:
            return "是";
        case ui::mr::No:
            return "否";
        // An unknown result shows as its number, e.g. result 9 gives "9".
        default:
            return std::to_string(result);
    }
}

ui::ModalResult ShowMessageWindow(const ui::MessageBoxContent& box) {
    // Make answers a reference to a form with no owner; the unique_ptr frees it once ShowModal
    // returns.
    std::unique_ptr<MessageWindow> window(&ui::Form::Make<MessageWindow>(nullptr, box));
    return window->ShowModal();
}

bool ShowInputWindow(const std::string& caption, const std::string& prompt, bool masked,
                     std::string& value) {
    std::unique_ptr<InputWindow> window(
        &ui::Form::Make<InputWindow>(nullptr, caption, prompt, masked, value));
    // Any result but Ok, closing the window included, answers false and leaves value as it was.
    if (window->ShowModal() != ui::mr::Ok) return false;
    value = window->Value();
    return true;
}

std::shared_ptr<HostDialogs> MakeWindowDialogs() { return std::make_shared<WindowDialogs>(); }

}  // namespace qm::host
