#pragma once
// The admission windows: their registration by class name, and the openers the lists use.

#include <cstdint>
#include <string>

#include "platform/toolkit/messages.h"

namespace qm {

void RegisterAdmissionWindows();

// How a list opens the registration (mode "Append" or "Modify" with the state it sets).
struct AdmissionOpening {
    const char* mode = "Append";
    int32_t patient_id = 0;
    int32_t admission_id = -1;
    int32_t ward_id = 0;
    int32_t visit_kind = 0;  // 1 opens the outpatient-observation window
    int32_t status = 1;
    bool browse_only = false;
};

struct AdmissionOutcome {
    ui::ModalResult result = ui::mr::None;
    std::string inpatient_no;  // after an OK, except for outpatient observation
};

// Creates the window for the opening, shows it modally and frees it.
AdmissionOutcome OpenAdmissionWindow(const AdmissionOpening& opening);

// A new ordinary admission of a known patient into the ward, as the patient list asks for it.
ui::ModalResult OpenAdmissionForPatient(int32_t patient_id, int32_t ward_id);

}  // namespace qm
