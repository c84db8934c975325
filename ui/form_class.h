#pragma once
// Window classes by name: what stands in for a class reference when the package registers a
// command. Each window folder registers its classes at module start-up, called by the package
// (RegisterPatientWindows() and so on); a command whose class is not registered opens a
// placeholder window of the right kind.

#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit/form.h"

namespace qm {

class TQmForm;

// A window class: its name and how a window of it is made (designed, owned by `owner`).
struct FormClass {
    std::string ClassName;
    std::function<TQmForm&(ui::Component* owner)> Make;
    // A stand-in for a window that is not built yet.
    bool Placeholder = false;
};

// The class of a module window type.
template <class F>
FormClass FormClassOf(std::string class_name) {
    return FormClass{std::move(class_name),
                     [](ui::Component* owner) -> TQmForm& { return ui::Form::Make<F>(owner); }};
}

// Registers a class under its name, replacing one registered before under the same name.
// Answers the stored class, which stays valid for the life of the library.
const FormClass& RegisterFormClass(FormClass form_class);
// The class registered under exactly that name; nullptr when none is.
const FormClass* FindFormClass(std::string_view class_name);

}  // namespace qm
