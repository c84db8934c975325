#pragma once
// Errors of the database layer: the number, source and description a failed statement reports
// to the connection's error event, carried as an exception the caller sees.

#include <cstdint>
#include <string>

#include "platform/text/error.h"

namespace qm {

// Error numbers as the statement layer reports them (signed 32-bit, as the log prints them).
inline constexpr int32_t kDbErrorInCommand = static_cast<int32_t>(0x80040E14);  // statement failed
inline constexpr int32_t kDbErrorTimeout = static_cast<int32_t>(0x80040E31);    // time-out expired
// The provider's generic failure: the connection is gone (file vanished, unreadable, not a
// database). Callers close the connection and report it lost when they see this number.
inline constexpr int32_t kDbErrorConnectionLost = static_cast<int32_t>(0x80004005);

// Source named in errors of the embedded engine.
inline constexpr const char* kEmbeddedSource = "QM Embedded Database";

class DbError : public Error {
public:
    DbError(int32_t number, std::string source, const std::string& description)
        : Error(description, "EOleException"), number_(number), source_(std::move(source)) {}

    int32_t Number() const { return number_; }
    const std::string& Source() const { return source_; }
    const std::string& Description() const { return Message(); }

private:
    int32_t number_;
    std::string source_;
};

// A statement error of the embedded engine (number kDbErrorInCommand).
[[noreturn]] void ThrowStatementError(const std::string& description);

}  // namespace qm
