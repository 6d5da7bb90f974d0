// Appending lines to a user food file: the Ctrl-Z rule, a last line without
// a line end, a new file, and every failure leaving the file as it was.
#include "food_database/food_file_append.h"
#include "platform/errors.h"
#include "platform/text_file.h"
#include "support/file_faults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;

// The lines carry no line end of their own; the append adds CR LF behind each. The bytes below are
// therefore 17 + 2 + 18 + 2 = 39.
const Lines kTwoLines = {"Pear*1*cup*140*57", "Plum*1*fruit*66*46"};
const std::string kTwoLinesBytes = "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n";

// Gives each test a new folder and one file path in it. The file does not exist until Put or an
// append makes it.
class FoodFileAppendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // Faults are set through free functions and not on the fixture, so they are cleared here even
    // when an assertion ended the test early. Otherwise one could strike in the next test.
    void TearDown() override { file_faults::Clear(); }

    std::string Path() const { return folder_.filePath("portdat.1").toStdString(); }
    void Put(const std::string& bytes) const
    {
        std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file also reads as "", so tests that care whether the file exists ask the file
    // system instead.
    std::string Bytes() const
    {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The error text the append raised, or "" when it succeeded.
    std::string AppendError(const Lines& lines) const
    {
        // Only EInOutError is turned into text. Any other exception leaves the helper and fails
        // the test.
        try {
            AppendToFoodFile(Path(), lines);
        } catch (const EInOutError& error) {
            return error.Message();
        }
        return "";
    }

    QTemporaryDir folder_;
};

struct AppendCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST_F(FoodFileAppendTest, WritesBehindTheTextThatIsThere)
{
    // The lengths are chosen around the 128-byte window: two Ctrl-Zs with 120 bytes between them
    // fit inside it, while 200 bytes and a line end push a Ctrl-Z out of it.
    const std::string tail120(120, 'x');
    const std::string long200(200, 'y');
    // The result is built in two steps: text from the first Ctrl-Z in the window onward is
    // dropped, then CR LF is added if what remains is not empty and does not end in CR or LF. In
    // the last case the "b" lies 129 bytes from the end, so it has to be read although it is
    // outside the window.
    const std::vector<AppendCase> cases = {
        {"empty file", "", kTwoLinesBytes},
        {"ends in CR LF", "Fig*1*fig*50*74\r\n", "Fig*1*fig*50*74\r\n" + kTwoLinesBytes},
        {"last line without line end", "Fig*1*fig*50*74", "Fig*1*fig*50*74\r\n" + kTwoLinesBytes},
        {"ends in a lone LF", "Fig*1*fig*50*74\n", "Fig*1*fig*50*74\n" + kTwoLinesBytes},
        {"ends in a lone CR", "Fig*1*fig*50*74\r", "Fig*1*fig*50*74\r" + kTwoLinesBytes},
        {"last byte a Ctrl-Z", "Fig*1*fig*50*74\r\n\x1a", "Fig*1*fig*50*74\r\n" + kTwoLinesBytes},
        {"Ctrl-Z behind a line without end", "Fig*1*fig*50*74\x1a",
         "Fig*1*fig*50*74\r\n" + kTwoLinesBytes},
        {"only a Ctrl-Z", "\x1a", kTwoLinesBytes},
        {"the first Ctrl-Z of the last 128 bytes cuts",
         "Fig*1*fig*50*74\r\n\x1a" + tail120 + "\x1a", "Fig*1*fig*50*74\r\n" + kTwoLinesBytes},
        {"a Ctrl-Z before the last 128 bytes stays", "\x1a" + long200 + "\r\n",
         "\x1a" + long200 + "\r\n" + kTwoLinesBytes},
        {"a Ctrl-Z that is the 128th byte from the end counts", "a\r\n\x1a" + std::string(127, 'z'),
         "a\r\n" + kTwoLinesBytes},
        {"the byte before a Ctrl-Z at the window's edge decides", "ab\x1a" + std::string(127, 'z'),
         "ab\r\n" + kTwoLinesBytes},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.before);
        EXPECT_EQ(AppendError(kTwoLines), "");
        EXPECT_EQ(Bytes(), c.after);
    }
}

TEST_F(FoodFileAppendTest, CreatesAMissingFileWithTheLinesOnly)
{
    EXPECT_EQ(AppendError({"Pear*1*cup*140*57"}), "");
    EXPECT_EQ(Bytes(), "Pear*1*cup*140*57\r\n");
}

// The second append finds the CR LF left by the first and must not add another, which would put an
// empty line between the two.
TEST_F(FoodFileAppendTest, AppendsTwiceInARow)
{
    EXPECT_EQ(AppendError({kTwoLines[0]}), "");
    EXPECT_EQ(AppendError({kTwoLines[1]}), "");
    EXPECT_EQ(Bytes(), kTwoLinesBytes);
}

// A disk that fills at every byte of the append, for files that need each of
// the append rules: whatever got out is taken back, Ctrl-Z and all.
TEST_F(FoodFileAppendTest, AFullDiskAtAnyByteLeavesTheFileAsItWas)
{
    // The last file is the hardest to restore: the append cuts it at the first Ctrl-Z, so 42 bytes
    // have to come back, not just one.
    const std::vector<std::string> befores = {
        "",
        "Fig*1*fig*50*74\r\n",
        "Fig*1*fig*50*74",
        "Fig*1*fig*50*74\r\n\x1a",
        "Fig*1*fig*50*74\x1a" + std::string(40, 'g') + "\x1a",
    };
    for (const std::string& before : befores) {
        // Every append here writes at least the two lines.
        for (size_t k = 0; k < kTwoLinesBytes.size(); ++k) {
            SCOPED_TRACE("file of " + std::to_string(before.size()) + " bytes, fault at byte " +
                         std::to_string(k));
            Put(before);
            // The fault strikes once k bytes are out, and k runs from 0 to 38. ENOSPC is 28 on
            // Linux, the number in the expected text.
            file_faults::FailWriteAfter(Path(), k, ENOSPC);
            EXPECT_EQ(AppendError(kTwoLines), "I/O error 28");
            // Disarmed first, so that neither reading the file back nor the next Put can meet the
            // fault.
            file_faults::Clear();
            EXPECT_EQ(Bytes(), before);
        }
    }
}

TEST_F(FoodFileAppendTest, AFailedCloseLeavesTheFileAsItWas)
{
    const std::string before = "Fig*1*fig*50*74\r\n\x1a\x1a";
    Put(before);
    // All bytes are already written when the close fails, so success may not be assumed before the
    // close returns. Both Ctrl-Zs that the append cut must return.
    file_faults::FailClose(Path(), EIO);
    EXPECT_EQ(AppendError(kTwoLines), "I/O error 5");
    EXPECT_EQ(Bytes(), before);
}

// The file exists by the time the fault strikes. As there was none before, restoring means
// removing it, not leaving it empty.
TEST_F(FoodFileAppendTest, AFailureOnANewFileLeavesNoFile)
{
    file_faults::FailWriteAfter(Path(), 5, ENOSPC);
    EXPECT_EQ(AppendError(kTwoLines), "I/O error 28");
    EXPECT_FALSE(std::filesystem::exists(Path()));

    // Removes the write fault, so the second half fails at the close and nowhere earlier.
    file_faults::Clear();
    file_faults::FailClose(Path(), EIO);
    EXPECT_EQ(AppendError(kTwoLines), "I/O error 5");
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(FoodFileAppendTest, AnOpenThatFailsChangesNothing)
{
    Put("Fig*1*fig*50*74\x1a");
    file_faults::FailOpen(Path(), EACCES);
    // EACCES has a text of its own instead of the "I/O error" form with a number.
    EXPECT_EQ(AppendError(kTwoLines), "File access denied");
    EXPECT_EQ(Bytes(), "Fig*1*fig*50*74\x1a");
}

TEST_F(FoodFileAppendTest, WhatIsNoRegularFileIsRefused)
{
    std::filesystem::create_directory(Path());
    EXPECT_EQ(AppendError(kTwoLines), "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    // The path must be free again, or mkfifo would fail because the name exists.
    std::filesystem::remove(Path());

    // A pipe would take the lines until its buffer is full, then block.
    ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    EXPECT_EQ(AppendError(kTwoLines), "File access denied");
    EXPECT_TRUE(std::filesystem::is_fifo(Path()));
}

}  // namespace
