#include "platform/toolkit/toolkit_texts.h"

namespace qm::ui {

ToolkitTexts& Texts() {
    static ToolkitTexts texts;
    return texts;
}

}  // namespace qm::ui
