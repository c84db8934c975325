/*
 * Makes the five admission window classes creatable by their class names, and opens the admission
 * window modally from an AdmissionOpening. OpenAdmissionWindow picks the window class by visit
 * kind, copies the opening's fields onto it, shows it, and hands back the modal result with the
 * inpatient number. OpenAdmissionForPatient fixes an "Append" of an inpatient admission in
 * registered status.
 */
#include "admission/admission_windows.h"

#include <memory>
#include <string>

#include "admission/TFrmQMPatient_VAA2.h"
#include "admission/Tfrm_QMPatient_VAE1Brow.h"
#include "admission/Tfrm_QMPatient_VAE1Mzlg.h"
#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/Tfrm_SetParameters.h"
#include "ui/form_class.h"

namespace qm {

void RegisterAdmissionWindows() {
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_VAE1New>("Tfrm_QMPatient_VAE1New"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_VAE1Brow>("Tfrm_QMPatient_VAE1Brow"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_VAE1Mzlg>("Tfrm_QMPatient_VAE1Mzlg"));
    RegisterFormClass(FormClassOf<TFrmQMPatient_VAA2>("TFrmQMPatient_VAA2"));
    RegisterFormClass(FormClassOf<Tfrm_SetParameters>("Tfrm_SetParameters"));
}

AdmissionOutcome OpenAdmissionWindow(const AdmissionOpening& opening) {
    // Outpatient observation gets the Mzlg window, used through its Tfrm_QMPatient_VAE1New base so
    // that the same fields are set on both kinds.
    Tfrm_QMPatient_VAE1New& made =
        opening.visit_kind == kVisitOutpatientObservation
            ? static_cast<Tfrm_QMPatient_VAE1New&>(ui::Form::Make<Tfrm_QMPatient_VAE1Mzlg>(nullptr))
            : ui::Form::Make<Tfrm_QMPatient_VAE1New>(nullptr);
    // The window is owned here and freed when the function returns, including when ShowModal
    // throws.
    std::unique_ptr<Tfrm_QMPatient_VAE1New> window(&made);
    window->ModeText = opening.mode;
    window->PatientId = opening.patient_id;
    window->AdmissionId = opening.admission_id;
    window->WardId = opening.ward_id;
    window->OpenKind = kOpenedByList;
    window->VisitKind = opening.visit_kind;
    window->Status = opening.status;
    window->BrowseOnly = opening.browse_only;
    window->TableName = "VAE1";
    AdmissionOutcome outcome;
    outcome.result = window->ShowModal();
    // On any other result, or for outpatient observation, inpatient_no stays empty.
    if (outcome.result == ui::mr::Ok && opening.visit_kind != kVisitOutpatientObservation)
        outcome.inpatient_no = window->InpatientNo;
    return outcome;
}

ui::ModalResult OpenAdmissionForPatient(int32_t patient_id, int32_t ward_id) {
    return OpenAdmissionWindow({.mode = "Append",
                                .patient_id = patient_id,
                                .admission_id = 0,
                                .ward_id = ward_id,
                                .visit_kind = kVisitInpatient,
                                .status = kStatusRegistered})
        .result;
}

}  // namespace qm
