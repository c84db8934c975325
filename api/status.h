#pragma once
// Status codes returned by every interface method: 0 is success, negative values are failures.
// A failure never travels as an exception across an interface; the caller turns it back into
// one where it needs to (CheckStatus).

#include <cstdint>
#include <string>

namespace qm {

using Status = int32_t;

inline constexpr Status kOk = 0;
inline constexpr Status kFalse = 1;  // success, with a negative answer
inline constexpr Status kNotImplemented = static_cast<Status>(0x80004001u);
inline constexpr Status kNoInterface = static_cast<Status>(0x80004002u);
inline constexpr Status kInvalidPointer = static_cast<Status>(0x80004003u);
inline constexpr Status kAborted = static_cast<Status>(0x80004004u);
inline constexpr Status kFail = static_cast<Status>(0x80004005u);
inline constexpr Status kUnexpected = static_cast<Status>(0x8000FFFFu);
inline constexpr Status kOutOfMemory = static_cast<Status>(0x8007000Eu);
inline constexpr Status kInvalidArg = static_cast<Status>(0x80070057u);

constexpr bool Succeeded(Status s) { return s >= 0; }
constexpr bool Failed(Status s) { return s < 0; }

// The generic text the platform gives for a code ("灾难性故障" for kUnexpected), or
// "未知错误 (0x........)" for a code it does not know.
std::string StatusText(Status s);

// Raises qm::Error (class "EOleSysError") carrying StatusText(s) when s is a failure.
void CheckStatus(Status s);

}  // namespace qm
