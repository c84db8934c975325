#pragma once
// The boundary of an interface method: runs the body and turns any exception into a failure
// status, keeping the message for the object's last-error text.

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "api/status.h"
#include "platform/text/error.h"

namespace qm {

// Runs body() (returning void or Status). An exception becomes kFail (kAborted for the silent
// abort) and its message is stored in *last_error when given; success leaves *last_error as is.
template <class Body>
Status Guarded(std::string* last_error, Body&& body) noexcept {
    try {
        if constexpr (std::is_same_v<decltype(body()), void>) {
            body();
            return kOk;
        } else {
            return body();
        }
    } catch (const Abort&) {
        return kAborted;
    } catch (const std::exception& e) {
        if (last_error) {
            try {
                *last_error = e.what();
            } catch (...) {
            }
        }
        return kFail;
    } catch (...) {
        if (last_error) {
            try {
                *last_error = "未知异常";
            } catch (...) {
            }
        }
        return kFail;
    }
}

}  // namespace qm
