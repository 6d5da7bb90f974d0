#pragma once
// The errors that the program raises where an operation fails that the code
// does not test for: conversions, arithmetic and files. Each carries the text
// the user sees in the default error box.
#include <stdexcept>
#include <string>

// The message is kept whole, NUL bytes included (a pasted text may hold one);
// what() gives it only up to the first NUL.
class EPlatformError : public std::runtime_error {
public:
    explicit EPlatformError(const std::string& message)
        : std::runtime_error(message), message_(message)
    {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// "'%s' is not a valid integer value" / "'%s' is not a valid floating point value"
class EConvertError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// "Floating point division by zero"
class EZeroDivide : public EPlatformError {
public:
    EZeroDivide();
};

// "Invalid floating point operation"
class EInvalidOp : public EPlatformError {
public:
    EInvalidOp();
};

// "Floating point overflow"
class EOverflow : public EPlatformError {
public:
    EOverflow();
};

// A file error, mapped from the operating system's error number.
class EInOutError : public EPlatformError {
public:
    explicit EInOutError(int osError);
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// "File not found", "File access denied", "Too many open files",
// "Invalid filename", else "I/O error %d" with the number.
std::string FileErrorText(int osError);
