#pragma once
// Values of the current user and workstation, read from the host through the module's wrapper.

#include <cstdint>
#include <string>

namespace qm {

class QMUserInfo {
public:
    // Integers are 0 when the host's value is not a number.
    static int32_t DeptId();
    static int32_t Empid();
    static int32_t HostId();
    static std::string EmpName();
    static std::string EmpNo();
    // The user name of the host's user record.
    static std::string UserName();
    // Asked from the host once, then kept for the life of the library.
    static int32_t RateMode();
};

}  // namespace qm
