/*
 * Makes the patient windows creatable by class name. RegisterPatientWindows hands ten form classes
 * to RegisterFormClass, each paired through FormClassOf with a string spelled exactly like its C++
 * class name. The command package can then find these windows by that name.
 */
#include "patient/patient_windows.h"

#include "patient/TFrmQMPatient_VAA1.h"
#include "patient/TFrm_QMPatient_SelPat.h"
#include "patient/TfrmQMPatient_VAA1_New.h"
#include "patient/Tfrm_InHosAllFields.h"
#include "patient/Tfrm_QMPatient_PatInfo.h"
#include "patient/Tfrm_QMPatient_PatMerge.h"
#include "patient/Tfrm_QMPatient_PatQuery.h"
#include "patient/Tfrm_VAA_Query.h"
#include "patient/Tfrm_QMpatient_Card.h"
#include "ui/form_class.h"

namespace qm {

// The name string is the key each class is registered under, and the case must match. Note
// Tfrm_QMpatient_Card beside Tfrm_QMPatient_Card_Edit.
void RegisterPatientWindows() {
    RegisterFormClass(FormClassOf<TFrmQMPatient_VAA1>("TFrmQMPatient_VAA1"));
    RegisterFormClass(FormClassOf<TfrmQMPatient_VAA1_New>("TfrmQMPatient_VAA1_New"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_PatQuery>("Tfrm_QMPatient_PatQuery"));
    RegisterFormClass(FormClassOf<Tfrm_QMpatient_Card>("Tfrm_QMpatient_Card"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_Card_Edit>("Tfrm_QMPatient_Card_Edit"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_PatMerge>("Tfrm_QMPatient_PatMerge"));
    RegisterFormClass(FormClassOf<Tfrm_QMPatient_PatInfo>("Tfrm_QMPatient_PatInfo"));
    RegisterFormClass(FormClassOf<Tfrm_InHosAllFields>("Tfrm_InHosAllFields"));
    RegisterFormClass(FormClassOf<TFrm_QMPatient_SelPat>("TFrm_QMPatient_SelPat"));
    RegisterFormClass(FormClassOf<Tfrm_VAA_Query>("Tfrm_VAA_Query"));
}

}  // namespace qm
