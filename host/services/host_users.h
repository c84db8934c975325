#pragma once
// The host's users (Core_Users): who may sign in with which password, and the employee and
// department each works as. The gateway signs desks in with VerifyUser before it starts a
// host for them; qmhost --user runs its session as the user (ApplyUser).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/services/host_context.h"
#include "platform/db/connection.h"

namespace qm::host {

struct HostUser {
    int32_t UserId = 0;
    std::string UserCode;  // as stored; codes compare without regard to ASCII case
    std::string UserName;
    bool Disabled = false;
    // The employee the user works as (BCE1) and its department (BCK1): 0 and empty without one.
    int32_t EmployeeId = 0;
    std::string EmployeeNo;
    std::string EmployeeName;
    int32_t DeptId = 0;
    std::string DeptNo;
    std::string DeptName;
};

// The user of `code`, disabled or not; none when no user has the code.
std::optional<HostUser> FindUser(Connection& db, std::string_view code);

// The user of `code` when it is enabled and `password` is its password; none otherwise. Every
// refusal costs the same key derivation as a match, so the time taken does not tell whether a
// code exists, is disabled or has no password.
std::optional<HostUser> VerifyUser(Connection& db, std::string_view code,
                                   std::string_view password);

// Stores a new verifier of `password` for the user of `code`; raises Error when there is no
// such user or the password is empty.
void SetUserPassword(Connection& db, std::string_view code, std::string_view password);

// Makes `user` the context's logged-in user: User (id, code, name, login time now) and the user
// values of its employee and department (Empid, EmpNo, EmpName, DeptId, DeptNo, DeptName).
// Values of the workstation and the host (HostId, RateMode ...) stay as they are.
void ApplyUser(HostContext& context, const HostUser& user);

}  // namespace qm::host
