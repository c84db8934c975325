#pragma once
// The one error model of the project: exceptions carrying the message a person reads
// (Chinese texts exactly as the module shows them), and a silent abort that ends a handler
// without any message.

#include <stdexcept>
#include <string>

namespace qm {

// An error with the message shown to the user. ClassName is the runtime class name the log
// records for it ("Exception", "EConvertError", "EDatabaseError", ...).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string class_name = "Exception")
        : std::runtime_error(message), message_(message), class_name_(std::move(class_name)) {}
    const std::string& Message() const { return message_; }
    const std::string& ClassName() const { return class_name_; }

private:
    std::string message_;
    std::string class_name_;
};

// A value that does not convert (text that is not a number or a date, a directive that does
// not fit its argument).
class ConvertError : public Error {
public:
    explicit ConvertError(const std::string& message) : Error(message, "EConvertError") {}
};

// The format error of Format: a directive that does not match its argument, or a missing one.
class FormatError : public Error {
public:
    explicit FormatError(const std::string& message) : Error(message, "EConvertError") {}
};

// Ends the current handler without a message (the runtime's silent abort).
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace qm
