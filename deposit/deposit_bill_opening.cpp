/*
 * Registers the deposit window's form class and opens that window modally in two ways: for one
 * deposit entry in a given mode, or for a patient's stay in the transfer mode. Each call builds a
 * fresh window and sets its public fields before ShowModal. The unique_ptr destroys the window
 * when the call returns.
 */
#include <memory>

#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "deposit/deposit_windows.h"
#include "ui/form_class.h"

namespace qm {

void RegisterDepositBillWindow() {
    RegisterFormClass(FormClassOf<Tfrm_QMpatient_VALYj_Edit>("Tfrm_QMpatient_VALYj_Edit"));
}

ui::ModalResult OpenDepositEntry(const std::string& mode, int32_t entry_id) {
    std::unique_ptr<Tfrm_QMpatient_VALYj_Edit> window(
        &ui::Form::Make<Tfrm_QMpatient_VALYj_Edit>(nullptr));
    window->TableName = "VBL1";
    window->ModeText = mode;
    window->EntryId = entry_id;
    return window->ShowModal();
}

ui::ModalResult OpenDepositForStay(int32_t patient_id, int32_t stay_id,
                                   bool second_patient_button) {
    std::unique_ptr<Tfrm_QMpatient_VALYj_Edit> window(
        &ui::Form::Make<Tfrm_QMpatient_VALYj_Edit>(nullptr));
    window->PatientId = patient_id;
    window->StayId = stay_id;
    window->ModeText = kModeTransfer;
    window->ShowSecondPatientButton = second_patient_button;
    return window->ShowModal();
}

}  // namespace qm
