/*
 * Supplies a window class for a name that no folder registered. FormClassOrPlaceholder returns the
 * registered class when there is one. Otherwise it registers a new class whose factory makes a
 * PlaceholderDialog or a PlaceholderChild, each carrying the requested class name and caption.
 */
#include "package/placeholder_forms.h"

#include "platform/toolkit/button.h"
#include "ui/TCForm.h"
#include "ui/TDForm.h"

namespace qm {
namespace {

class PlaceholderChild : public TCForm {
public:
    PlaceholderChild(ui::Component* owner, std::string class_name, std::string caption)
        : TCForm(owner), class_name_(std::move(class_name)), caption_(std::move(caption)) {}
    // Reports the requested name rather than its own, so the window passes for the class it stands
    // in for.
    std::string ClassName() const override { return class_name_; }

protected:
    void LoadDesign() override { SetCaption(caption_); }

private:
    std::string class_name_, caption_;
};

class PlaceholderDialog : public TDForm {
public:
    PlaceholderDialog(ui::Component* owner, std::string class_name, std::string caption)
        : TDForm(owner), class_name_(std::move(class_name)), caption_(std::move(caption)) {}
    std::string ClassName() const override { return class_name_; }

protected:
    void LoadDesign() override {
        SetCaption(caption_);
        // A 400 by 240 client area; both 75 by 25 buttons sit at y 206, at x 230 and 313, in the
        // bottom-right corner.
        SetClientSize(400, 240);
        // OK closes the dialog with mr::Ok and is the default button; Cancel closes it with
        // mr::Cancel and is the cancel button.
        ui::Button::Add(*this, {.name = "btn_OK",
                                .caption = "确定",
                                .modal_result = ui::mr::Ok,
                                .is_default = true,
                                .bounds = ui::Rect::FromSize(230, 206, 75, 25)});
        ui::Button::Add(*this, {.name = "btn_Cancel",
                                .caption = "取消",
                                .modal_result = ui::mr::Cancel,
                                .cancel = true,
                                .bounds = ui::Rect::FromSize(313, 206, 75, 25)});
    }

private:
    std::string class_name_, caption_;
};

}  // namespace

const FormClass& FormClassOrPlaceholder(const std::string& class_name, FormKind kind,
                                        const std::string& caption) {
    if (const FormClass* registered = FindFormClass(class_name)) return *registered;
    FormClass placeholder{class_name,
                          [class_name, kind, caption](ui::Component* owner) -> TQmForm& {
                              if (kind == FormKind::Dialog)
                                  return ui::Form::Make<PlaceholderDialog>(owner, class_name,
                                                                           caption);
                              return ui::Form::Make<PlaceholderChild>(owner, class_name, caption);
                          },
                          true};
    // Once registered, a later call with the same name finds this class through FindFormClass and
    // creates no second placeholder.
    return RegisterFormClass(std::move(placeholder));
}

}  // namespace qm
