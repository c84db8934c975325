#pragma once
// Stand-ins for windows that are not built yet: a command whose window class is missing opens a
// plain window of the right kind under the class's name and with the command's caption. A
// child window is empty; a dialog has the buttons "确定" (btn_OK) and "取消" (btn_Cancel).

#include <string>

#include "ui/form_class.h"

namespace qm {

enum class FormKind { Child, Dialog };

// The class registered under `class_name`, or a placeholder of that kind and caption,
// registered now.
const FormClass& FormClassOrPlaceholder(const std::string& class_name, FormKind kind,
                                        const std::string& caption);

}  // namespace qm
