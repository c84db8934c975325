/*
 * Registers the three contract-unit window classes with the form-class registry, each under its
 * own class name, so they can be created by name.
 */
#include "contract/contract_windows.h"

#include "contract/TFrmQMPatient_BAQ1.h"
#include "contract/TFrmQMPatient_BAQ1_Edit.h"
#include "contract/TFrmQMPatient_BCE1_Edit.h"
#include "ui/form_class.h"

namespace qm {

void RegisterContractWindows() {
    RegisterFormClass(FormClassOf<TFrmQMPatient_BAQ1>("TFrmQMPatient_BAQ1"));
    RegisterFormClass(FormClassOf<TFrmQMPatient_BAQ1_Edit>("TFrmQMPatient_BAQ1_Edit"));
    RegisterFormClass(FormClassOf<TFrmQMPatient_BCE1_Edit>("TFrmQMPatient_BCE1_Edit"));
}

}  // namespace qm
