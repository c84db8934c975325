/*
 * Reads the current user's values from the host through QmApplication. The numeric ones are
 * converted to int32.
 */
#include "frame/QMUserInfo.h"

#include <climits>

#include "frame/TQmApplication.h"

namespace qm {

namespace {
// A value that is not an integer, or lies outside the int32 range (say 3000000000), gives 0, which
// looks the same as a real 0.
int32_t IntegerValue(const char* key) {
    int64_t v = 0;
    if (!TryParseInteger(QmApplication().GetUserValue(key), v) || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<int32_t>(v);
}
}  // namespace

int32_t QMUserInfo::DeptId() { return IntegerValue("DeptId"); }
int32_t QMUserInfo::Empid() { return IntegerValue("Empid"); }
int32_t QMUserInfo::HostId() { return IntegerValue("HostId"); }
std::string QMUserInfo::EmpName() { return QmApplication().GetUserValue("EmpName"); }
std::string QMUserInfo::EmpNo() { return QmApplication().GetUserValue("EmpNo"); }
std::string QMUserInfo::UserName() { return QmApplication().GetUserInfo().UserName; }
int32_t QMUserInfo::RateMode() { return QmApplication().RateMode(); }

}  // namespace qm
