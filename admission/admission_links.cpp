/*
 * Holds the one shared set of window openers, and the text shown when one is absent.
 */
#include "admission/admission_links.h"

namespace qm {

AdmissionWindowLinks& AdmissionLinks() {
    static AdmissionWindowLinks links;
    return links;
}

std::string MissingWindowText(const std::string& what) { return what + "不存在或没有注册窗口"; }

}  // namespace qm
