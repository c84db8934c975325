/*
 * Builds the one procedure registry of the host database by running each group's registration in
 * turn.
 */
#include "host/db/host_procedures.h"

#include "host/db/admission_list_procedures.h"
#include "host/db/admission_procedures.h"
#include "host/db/card_procedures.h"
#include "host/db/contract_procedures.h"
#include "host/db/core_procedures.h"
#include "host/db/credit_procedures.h"
#include "host/db/deposit_procedures.h"
#include "host/db/merge_procedures.h"
#include "host/db/front_page_procedures.h"
#include "host/db/insurance_procedures.h"
#include "host/db/patient_procedures.h"

namespace qm::host {

// A function-local static is initialized only once, even under concurrent first calls, so every
// caller shares the same const registry.
std::shared_ptr<const ProcedureRegistry> HostProcedures() {
    // Groups of procedures join here as they are written.
    static const std::shared_ptr<const ProcedureRegistry> registry = [] {
        auto r = std::make_shared<ProcedureRegistry>();
        RegisterCoreProcedures(*r);
        RegisterPatientProcedures(*r);
        RegisterAdmissionProcedures(*r);
        RegisterAdmissionListProcedures(*r);
        RegisterDepositProcedures(*r);
        RegisterCreditProcedures(*r);
        RegisterCardProcedures(*r);
        RegisterMergeProcedures(*r);
        RegisterFrontPageProcedures(*r);
        RegisterContractProcedures(*r);
        RegisterInsuranceProcedures(*r);
        return r;
    }();
    return registry;
}

}  // namespace qm::host
