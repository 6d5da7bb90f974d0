#include "platform/errors.h"

#include <cerrno>

EZeroDivide::EZeroDivide() : EPlatformError("Floating point division by zero") {}

EInvalidOp::EInvalidOp() : EPlatformError("Invalid floating point operation") {}

EOverflow::EOverflow() : EPlatformError("Floating point overflow") {}

EInOutError::EInOutError(int osError) : EPlatformError(FileErrorText(osError)), errorCode_(osError)
{}

std::string FileErrorText(int osError)
{
    switch (osError) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder opened as a file
        return "File access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case ENAMETOOLONG:
    case ENOTDIR:  // a part of the path that should be a folder is a file
    case EINVAL:   // an empty name, or characters the file system refuses
        return "Invalid filename";
    default:
        return "I/O error " + std::to_string(osError);
    }
}
