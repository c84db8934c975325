/*
 * Supplies the one process-wide PatientWindowLinks, created on the first call.
 */
#include "patient/window_links.h"

namespace qm {

PatientWindowLinks& PatientLinks() {
    static PatientWindowLinks links;
    return links;
}

}  // namespace qm
