/*
 * Make returns a reference whose address the unique_ptr takes over, so the dialog is deleted once
 * ShowModal returns.
 */
#include "admission/admission_parameters.h"

#include <memory>

#include "admission/Tfrm_SetParameters.h"

namespace qm {

ui::ModalResult OpenAdmissionParameters() {
    std::unique_ptr<Tfrm_SetParameters> window(&ui::Form::Make<Tfrm_SetParameters>(nullptr));
    return window->ShowModal();
}

}  // namespace qm
