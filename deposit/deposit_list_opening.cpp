/*
 * Registers the deposit list window and its two dialogs by class name, and opens the query and
 * parameters dialogs. Each opener makes its window with no owner and shows it modally. The
 * unique_ptr frees the window when the opener returns, and also when ShowModal throws.
 */
#include <memory>

#include "deposit/TFrm_QMPatient_VBLYj.h"
#include "deposit/TfrmQMPatient_Pre_Param.h"
#include "deposit/Tfrm_YjQuery.h"
#include "deposit/deposit_windows.h"
#include "ui/form_class.h"

namespace qm {

void RegisterDepositListWindows() {
    RegisterFormClass(FormClassOf<TFrm_QMPatient_VBLYj>("TFrm_QMPatient_VBLYj"));
    RegisterFormClass(FormClassOf<Tfrm_YjQuery>("Tfrm_YjQuery"));
    RegisterFormClass(FormClassOf<TfrmQMPatient_Pre_Param>("TfrmQMPatient_Pre_Param"));
}

ui::ModalResult OpenDepositQuery(std::string& saved_document, std::string& conditions) {
    std::unique_ptr<Tfrm_YjQuery> window(&ui::Form::Make<Tfrm_YjQuery>(nullptr));
    window->SavedDocument = saved_document;
    const ui::ModalResult result = window->ShowModal();
    // On any result other than OK neither out-argument is touched, so the conditions document
    // saved last time is kept.
    if (result == ui::mr::Ok) {
        conditions = window->ConditionText();
        saved_document = window->DocumentText();
    }
    return result;
}

ui::ModalResult OpenDepositParameters() {
    std::unique_ptr<TfrmQMPatient_Pre_Param> window(
        &ui::Form::Make<TfrmQMPatient_Pre_Param>(nullptr));
    return window->ShowModal();
}

}  // namespace qm
