/*
 * Wires the module together. StartModule registers every folder's window classes once per library
 * and sends the data layer's message boxes to the module's own box. It also registers the shared
 * objects' lifecycle handlers and fills the patient and admission link tables, so windows of one
 * folder can open windows of another. StopModule empties those hooks again. CreateModuleInstance
 * gives the host to the wrapper, builds the package and registers its commands; a command finds
 * its real window class only when StartModule has already registered it, otherwise
 * FormClassOrPlaceholder registers a placeholder under that name.
 */
#include "package/module_entry.h"

#include "admission/admission_links.h"
#include "admission/admission_windows.h"
#include "data/TCommonUtil.h"
#include "contract/contract_windows.h"
#include "deposit/credit_windows.h"
#include "deposit/deposit_windows.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMDataPicker.h"
#include "data/TQMInvoice.h"
#include "data/TQMPrivileges.h"
#include "data/msg_box.h"
#include "frame/TGridTranslation.h"
#include "frontpage/front_page_windows.h"
#include "insurance/TQMSIAdapter.h"
#include "package/placeholder_forms.h"
#include "patient/Tfrm_InHosAllFields.h"
#include "patient/Tfrm_QMPatient_PatInfo.h"
#include "patient/Tfrm_QMPatient_PatMerge.h"
#include "patient/Tfrm_QMPatient_PatQuery.h"
#include "patient/patient_windows.h"
#include "patient/window_links.h"
#include "platform/toolkit/application.h"
#include "ui/MsgBox.h"
#include "ui/TQmRes.h"
#include "ui/open_form_registry.h"

namespace qm {

void StartModule(TQmApplication& app) {
    // Once per library, as the handlers below: a class registered in place of one of these
    // afterwards stays.
    static const bool windows_registered = (RegisterModuleWindows(), true);
    (void)windows_registered;
    // The common utilities live from library load to unload.
    CommonUtil();
    // The data layer's messages appear in the module's own message box; with no window
    // application to show it in, the host's box shows them.
    SetMsgBoxFunction([](const std::string& text, const std::string& caption, int flags) {
        // Without a window application the host shows the text: a non-empty caption takes the
        // host's captioned call, an empty one its plain box.
        if (!ui::Application::Exists())
            return caption.empty() ? QmApplication().HostMessageBox(text, flags)
                                   : QmApplication().ShowHostMessage(text, caption, flags);
        // The module's own box takes the same choice between the captioned and the plain call; its
        // result is cast to the int the hook returns.
        return static_cast<int>(caption.empty() ? MsgBox(text, flags)
                                                : MsgBox(text, caption, flags));
    });
    // The handlers are registered in this fixed sequence, the resources first and the data module
    // second.
    app.RegisterLifecycleHandler(QmResLifecycle);
    app.RegisterLifecycleHandler(CoreDMLifecycle);
    // The dialog services: the lookup picker, then printing (which also frees the POS client).
    app.RegisterLifecycleHandler(DataPickerLifecycle);
    app.RegisterLifecycleHandler(PrintPackageLifecycle);
    app.RegisterLifecycleHandler(GridTranslationLifecycle);
    app.RegisterLifecycleHandler(PrivilegesLifecycle);
    app.RegisterLifecycleHandler(InvoiceLifecycle);
    app.RegisterLifecycleHandler(SIAdapterLifecycle);
    // Windows that open windows of other subsystems.
    PatientLinks().OpenAdmission = OpenAdmissionForPatient;
    AdmissionLinks().OpenListConditions = EditAdmissionConditions;
    // The adapter drops the string argument and turns the integer flag into a bool, so any nonzero
    // flag counts as true.
    AdmissionLinks().OpenDepositBill = [](int32_t vaa01, int32_t vae01, const std::string&,
                                          int32_t flag) {
        return OpenDepositForStay(vaa01, vae01, flag != 0);
    };
    AdmissionLinks().OpenAlarmValue = OpenAlarmValue;
    PatientLinks().OpenGuarantees = OpenGuarantees;
    PatientLinks().OpenMerge = OpenPatientMerge;
    PatientLinks().OpenInformation = OpenPatientInformation;
    // Only the settings' rows and ime members are passed on, and the observation flag becomes 1 or
    // 0.
    AdmissionLinks().OpenFieldSettings = [](const FieldSettings& settings, bool observation) {
        return OpenAllFieldsSettings(settings.rows, settings.ime, observation ? 1 : 0);
    };
    // Patient and admission windows share one front-page opener.
    PatientLinks().OpenFrontPage = OpenFrontPage;
    AdmissionLinks().OpenFrontPage = OpenFrontPage;
}

// The lifecycle handlers and the once-only window registration stay in place, so a later
// StartModule still registers no windows again.
void StopModule() {
    SetMsgBoxFunction({});
    SetOpenFormRegistry(nullptr);
    PatientLinks() = {};
    AdmissionLinks() = {};
}

void RegisterModuleWindows() {
    RegisterPatientWindows();
    RegisterAdmissionWindows();
    RegisterDepositWindows();
    RegisterFrontPageWindows();
    RegisterContractWindows();
}

// Commands are registered in array order, and FindRegistration returns the last registration of a
// number.
void RegisterModuleCommands(TCasePackage& package) {
    struct Command {
        uint16_t cmd;
        const char* form_class;
        const char* caption;
        FormKind kind;
    };
    // Each entry holds the command number, the class name that is looked up, the menu caption and
    // the kind a placeholder takes; 305 and 30501 share one caption.
    static const Command kCommands[] = {
        {300, "TFrmQMPatient_VAA1", "病人信息管理", FormKind::Child},
        {301, "TFrmQMPatient_VAA2", "病人入院管理", FormKind::Child},
        {302, "TFrmQMPatient_BAQ1", "合约单位管理", FormKind::Child},
        {304, "TFrm_QMPatient_VBLYj", "病人预交款管理", FormKind::Child},
        {305, "Tfrm_QMPatient_VAE1New", "病人入院登记", FormKind::Dialog},
        {30501, "Tfrm_QMPatient_VAE1Brow", "病人入院登记", FormKind::Dialog},
        {306, "Tfrm_QMPatient_PatInfo", "病人信息", FormKind::Dialog},
        {307, "TfrmQMPatient_VAM1_Edit", "首页编辑", FormKind::Dialog},
        {308, "Tfrm_QMpatient_Card", "就诊发卡管理", FormKind::Child},
        {309, "TfrmQMPatient_VAA1_New", "病人信息编辑", FormKind::Dialog},
        {30502, "Tfrm_QMPatient_ModiBjz", "调整报警值", FormKind::Dialog},
        {30401, "Tfrm_QMpatient_VALYj_Edit", "预交款窗口", FormKind::Dialog},
    };
    // Every command is listed in the menu with an empty menu text; RegisterForm drops all of them
    // if Construct left the package uninitialised.
    for (const Command& c : kCommands) {
        const FormClass& form_class = FormClassOrPlaceholder(c.form_class, c.kind, c.caption);
        package.RegisterForm(c.cmd, &form_class, c.caption, true, "");
    }
}

int32_t CreateModuleInstance(IQMExtention** result, IQmApplication* host, TQmApplication& app) {
    // The wrapper holds the host before the package is built over it.
    app.SetHostApplication(ComPtr<IQmApplication>(host));
    ComPtr<TCasePackage> package = MakeRef<TCasePackage>(app);
    package->Construct("Qm.Patient", 0);
    RegisterModuleCommands(*package);
    // Detach moves the package's reference to the caller; with a null `result` it stays in
    // `package` and goes when the function returns.
    if (result) *result = package.Detach();
    return 0;
}

}  // namespace qm
