#pragma once
// Windows of other subsystems that the patient windows open modally: the patient merge, the
// patient information browser, the guarantees of a stay and the admission registration. The
// folder that builds such a window installs its opener at module start-up; while a link is
// empty the command that needs it opens nothing.

#include <cstdint>
#include <functional>

#include "platform/toolkit/messages.h"

namespace qm {

struct PatientWindowLinks {
    // Merge duplicates into the patient (patient id, its current stay).
    std::function<ui::ModalResult(int32_t vaa01, int32_t vae01)> OpenMerge;
    // The patient's master data with one of the stays (patient id, number of the stay).
    std::function<ui::ModalResult(int32_t vaa01, int32_t vae19)> OpenInformation;
    // The guarantees of a stay (patient id, stay id).
    std::function<ui::ModalResult(int32_t vaa01, int32_t vae01)> OpenGuarantees;
    // A new ordinary admission of the patient into the ward (mode "Append").
    std::function<ui::ModalResult(int32_t vaa01, int32_t ward_id)> OpenAdmission;
    // The medical-record front page of a stay (stay id).
    std::function<ui::ModalResult(int32_t vae01)> OpenFrontPage;
};

// The links of the library; installed openers stay until replaced.
PatientWindowLinks& PatientLinks();

// Runs the link when it is installed; answers mr::None (nothing opened) otherwise.
template <class Link, class... A>
ui::ModalResult OpenLinked(const Link& link, A... args) {
    return link ? link(args...) : ui::mr::None;
}

}  // namespace qm
