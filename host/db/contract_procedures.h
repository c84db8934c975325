#pragma once
// The contract-unit procedures, each in one transaction: a refusal or a failure writes nothing.
//   QMPatient_BEC1_Delete(@BEC01)
//       the first step of removing a unit category: its contract units are deleted, so that
//       the category row itself can go next. Refuses a category that still has sub-categories:
//       removing it would leave them without a parent and out of the tree.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterContractProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
