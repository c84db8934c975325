#pragma once
// The host object "IQMPrivileges": the current user's rights kept in the embedded database
// (Core_PrivilegeAdmins, Core_UserPrograms, Core_ProgramRights, Core_UserRights). A right is
// asked within the program asked last (a window asks for its program, then for the rights of
// its actions). With the trace switch on, every answer is logged (level 0, source "权限").

#include <memory>

#include "api/dialogs.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMPrivileges> MakePrivilegeObject(std::shared_ptr<HostContext> context);

// Grants for setting up users and tests: a program, a right of a program (defining it), and
// the definition of a right without granting it.
void GrantProgram(HostContext& context, int32_t user_id, const std::string& module_name,
                  int32_t program_no);
void DefineRight(HostContext& context, const std::string& module_name, int32_t program_no,
                 const std::string& right, const std::string& description = {});
void GrantRight(HostContext& context, int32_t user_id, const std::string& module_name,
                int32_t program_no, const std::string& right);

}  // namespace qm::host
