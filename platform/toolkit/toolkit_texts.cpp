#include "platform/toolkit/toolkit_texts.h"

#include "platform/text/strings.h"

namespace qm::ui {

ToolkitTexts& Texts() {
    // Never destroyed: a translation a module frees at the end of the process puts the texts
    // back, whatever order the static objects of program and module are destroyed in.
    static ToolkitTexts& texts = *new ToolkitTexts;
    return texts;
}

std::string* FindText(std::string_view name) {
    ToolkitTexts& t = Texts();
    struct Named {
        const char* name;
        std::string ToolkitTexts::*text;
    };
    static const Named kNamed[] = {
        {"invalid_input", &ToolkitTexts::invalid_input},
        {"invalid_date", &ToolkitTexts::invalid_date},
        {"group_by_box", &ToolkitTexts::group_by_box},
        {"no_data", &ToolkitTexts::no_data},
        {"check_true", &ToolkitTexts::check_true},
        {"check_false", &ToolkitTexts::check_false},
    };
    for (const Named& n : kNamed)
        if (SameText(name, n.name)) return &(t.*n.text);
    return nullptr;
}

void ResetTexts() { Texts() = ToolkitTexts{}; }

}  // namespace qm::ui
