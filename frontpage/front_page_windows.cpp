/*
 * Registers the front-page edit window under its class name so it can be created by that name, and
 * opens it modally for one stay, passing the stay id as text through the window's command
 * parameter.
 */
#include "frontpage/front_page_windows.h"

#include <memory>
#include <string>

#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "ui/form_class.h"

namespace qm {

void RegisterFrontPageWindows() {
    RegisterFormClass(FormClassOf<TfrmQMPatient_VAM1_Edit>("TfrmQMPatient_VAM1_Edit"));
}

ui::ModalResult OpenFrontPage(int32_t stay_id) {
    std::unique_ptr<TfrmQMPatient_VAM1_Edit> window(
        &ui::Form::Make<TfrmQMPatient_VAM1_Edit>(nullptr));
    window->SetCommandParam(std::to_string(stay_id));
    return window->ShowModal();
}

}  // namespace qm
