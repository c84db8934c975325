#pragma once
// The interfaces every extension offers: the module's command package, the host library and
// the host's named components. The host drives an extension by command numbers.

#include <cstdint>
#include <string>

#include "api/interface.h"

namespace qm {

// Base of the host interfaces and of the module's own.
class IQMInterface : public IInterface {
public:
    using Base = IInterface;
    static constexpr Guid kIid = Guid::FromText("{50A2A15F-9AB2-4DCC-BD6E-2D9C1FF5CD1A}");

    virtual Status GetVersion(double& version) = 0;
    // The host application answers its product name.
    virtual Status GetName(std::string& name) = 0;
    // Message of the last failure.
    virtual Status GetLastError(std::string& text) = 0;
};

// Result values of IQMExtention::Execute.
inline constexpr int32_t kExecNothing = 0;     // nothing to report
inline constexpr int32_t kExecDone = 1;        // done
inline constexpr int32_t kExecNotHandled = 2;  // not handled, or a modal window closed without OK
inline constexpr int32_t kExecFailed = 3;      // failed; the message is in GetLastError

// The host's service requests (negative command numbers).
inline constexpr int32_t kCmdMenuXML = -1;
inline constexpr int32_t kCmdApplySettings = -2;
inline constexpr int32_t kCmdOpenFormsXML = -3;
inline constexpr int32_t kCmdQueryStatus = -5;
inline constexpr int32_t kCmdCanClose = -7;
inline constexpr int32_t kCmdTerminate = -8;
inline constexpr int32_t kCmdSetParam = -9;
inline constexpr int32_t kCmdModuleKind = -10;
inline constexpr int32_t kCmdNeedsVersionCheck = -11;
inline constexpr int32_t kCmdHostOption = -12;

class IQMExtention : public IQMInterface {
public:
    using Base = IQMInterface;
    static constexpr Guid kIid = Guid::FromText("{B9C815F5-CED8-4530-94DD-5DC48B5384FA}");

    // The library's own instance handle.
    virtual Status GetModuleHandle(Handle& handle) = 0;
    // True only when the extension was constructed without error.
    virtual Status GetInitialized(bool& initialized) = 0;
    // Runs a command: positive numbers open windows, negative ones are service requests.
    // Text carries the parameter in and an answer out; Result is one of kExec*.
    virtual Status Execute(int32_t command, int32_t param, std::string& text, int32_t& result) = 0;
    virtual Status Notify(int32_t code, int32_t param, const std::string& text,
                          int32_t& result) = 0;
};

}  // namespace qm
