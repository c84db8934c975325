/*
 * Registers the two credit windows of a stay by class name and opens each one modally for a given
 * patient and stay; the result of ShowModal is returned to the caller.
 */
#include "deposit/credit_windows.h"

#include <memory>

#include "deposit/Tfrm_QMPatient_ModiBjz.h"
#include "deposit/Tfrm_QMPatient_VBN1.h"
#include "ui/form_class.h"

namespace qm {

void RegisterCreditWindows() {
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_ModiBjz>("Tfrm_QMPatient_ModiBjz"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_VBN1>("Tfrm_QMPatient_VBN1"));
}

ui::ModalResult OpenAlarmValue(int32_t patient_id, int32_t stay_id) {
    // The unique_ptr owns the window made without an owner, so it is deleted once ShowModal
    // returns.
    std::unique_ptr<Tfrm_QMPatient_ModiBjz> window(
        &ui::Form::Make<Tfrm_QMPatient_ModiBjz>(nullptr));
    window->PatientId = patient_id;
    window->StayId = stay_id;
    return window->ShowModal();
}

ui::ModalResult OpenGuarantees(int32_t patient_id, int32_t stay_id) {
    std::unique_ptr<Tfrm_QMPatient_VBN1> window(&ui::Form::Make<Tfrm_QMPatient_VBN1>(nullptr));
    window->PatientId = patient_id;
    window->StayId = stay_id;
    return window->ShowModal();
}

}  // namespace qm
