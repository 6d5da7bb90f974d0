// The texts of the platform's errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/errors.h"

namespace {

// Checks the texts that platform errors carry, first the mapping from an errno value and then the
// messages of the exception types. Several numbers share one text, and the last three rows show
// the fallback, "I/O error" followed by the number. No text here ends in a point.
TEST(FileErrorText, MapsTheSystemErrorNumber)
{
    struct Case {
        int osError;
        const char* text;
    };
    // The numbers written out in the fallback rows are Linux errno values, for example 122 for
    // EDQUOT.
    const std::vector<Case> cases = {
        {ENOENT, "File not found"},      {EACCES, "File access denied"},
        {EPERM, "File access denied"},   {EROFS, "File access denied"},
        {EISDIR, "File access denied"},  {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"}, {ENAMETOOLONG, "Invalid filename"},
        {ENOTDIR, "Invalid filename"},   {EINVAL, "Invalid filename"},
        {ENOSPC, "I/O error 28"},        {EIO, "I/O error 5"},
        {EDQUOT, "I/O error 122"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileErrorText(c.osError), c.text) << "errno " << c.osError;
}

TEST(PlatformErrors, CarryTheirTexts)
{
    EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
    EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
    EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
    const EInOutError full(ENOSPC);
    EXPECT_EQ(full.Message(), "I/O error 28");
    EXPECT_EQ(full.ErrorCode(), ENOSPC);
    // Reading through the base class shows that what() gives the derived error's text.
    const EPlatformError& asBase = full;
    EXPECT_STREQ(asBase.what(), "I/O error 28");
}

}  // namespace
