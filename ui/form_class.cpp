#include "ui/form_class.h"

#include <deque>

namespace qm {
namespace {
// A deque keeps the addresses of stored classes stable while others are added.
std::deque<FormClass>& Classes() {
    static std::deque<FormClass> classes;
    return classes;
}
}  // namespace

const FormClass& RegisterFormClass(FormClass form_class) {
    for (FormClass& c : Classes()) {
        if (c.ClassName == form_class.ClassName) {
            c = std::move(form_class);
            return c;
        }
    }
    return Classes().emplace_back(std::move(form_class));
}

const FormClass* FindFormClass(std::string_view class_name) {
    for (const FormClass& c : Classes())
        if (c.ClassName == class_name) return &c;
    return nullptr;
}

}  // namespace qm
