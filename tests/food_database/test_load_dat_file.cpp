// Reading a user food file into FoodList: line ends, counting, the special
// counter values, the progress window and the hourglass, and a file that
// cannot be read.
#include "food_database/EditFormUnit.h"
#include "food_database/portdat_reader.h"
#include "food_list_fixture.h"
#include "generated_food_file.h"
#include "platform/errors.h"
#include "progress_window_watcher.h"
#include "support/file_faults.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using EditFormUnit::AddedCount;
using EditFormUnit::RejectedCount;

// The tests lean on the parts of the second NAME: an incoming NAME that equals its end, such as
// Crispbread, rye, is rejected, while its beginning, Crackers, is accepted.
const std::string kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";
const std::string kCrackers = "Crackers, crispbread, rye*1*cracker*10*366";

class LoadDatFileTest : public FoodListFixture {
protected:
    void SetUp() override
    {
        FoodListFixture::SetUp();
        UseFoodList({kAbiyuch, kCrackers});
    }
};

// The count in added may exceed the number of newLines: a line that equals another but for case is
// counted as added, although the list keeps one of the two.
struct FileCase {
    const char* what;
    std::string bytes;
    int added;                          // on top of the counter's start value
    int rejected;                       // likewise
    std::vector<std::string> newLines;  // the lines FoodList takes
};

TEST_F(LoadDatFileTest, CountsAndAddsTheAcceptedLines)
{
    // In "every outcome" Pear, Crackers and the Plum line with 1.5 are accepted, which makes 3;
    // ABIYUCH, Crispbread and the CALORIES of 4.6 make 3 rejections; the Pear line of four fields
    // counts as neither. NAMEs are compared with the entries held before the reading began, so
    // both Kiwi lines are accepted. Nothing after a Ctrl-Z is read.
    const std::vector<FileCase> cases = {
        {"CR LF",
         "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n",
         2,
         0,
         {"Pear*1*cup*140*57", "Plum*1*fruit*66*46"}},
        {"CR alone",
         "Pear*1*cup*140*57\rPlum*1*fruit*66*46\r",
         2,
         0,
         {"Pear*1*cup*140*57", "Plum*1*fruit*66*46"}},
        {"LF alone",
         "Pear*1*cup*140*57\nPlum*1*fruit*66*46\n",
         2,
         0,
         {"Pear*1*cup*140*57", "Plum*1*fruit*66*46"}},
        {"one LF line, no end", "Pear*1*cup*140*57", 1, 0, {"Pear*1*cup*140*57"}},
        {"mixed ends",
         "Pear*1*cup*140*57\nPlum*1*fruit*66*46\r\nQuince*1*fruit*92*57\r",
         3,
         0,
         {"Pear*1*cup*140*57", "Plum*1*fruit*66*46", "Quince*1*fruit*92*57"}},
        {"empty lines only", "\r\n\r\n\r\n", 0, 0, {}},
        {"empty LF lines only", "\n\n\n", 0, 0, {}},
        {"Ctrl-Z ends the file",
         "Pear*1*cup*140*57\r\n\x1aPlum*1*fruit*66*46\r\n",
         1,
         0,
         {"Pear*1*cup*140*57"}},
        {"every outcome",
         "Pear*1*cup*140*57\r\n"                 // accepted
         "ABIYUCH, RAW*1*cup*1*1\r\n"            // an equal NAME
         "Crispbread, rye*1*cracker*10*366\r\n"  // an end piece
         "Crackers*1*cracker*10*366\r\n"         // a beginning: accepted
         "Pear*1*cup*140\r\n"                    // skipped
         "Plum*1*fruit*66*4.6\r\n"               // a fraction in CALORIES
         "Plum*1.5*fruits*99.5*46\r\n",          // fractions where allowed
         3,
         3,
         {"Pear*1*cup*140*57", "Crackers*1*cracker*10*366", "Plum*1.5*fruits*99.5*46"}},
        {"a held line copied unchanged", kAbiyuch + "\r\n", 0, 1, {}},
        {"two equal NAMEs in one file",
         "Kiwi*1*fruit*69*61\r\nKIWI*2*fruits*138*61\r\n",
         2,
         0,
         {"Kiwi*1*fruit*69*61", "KIWI*2*fruits*138*61"}},
        {"lines equal but for case",
         "Kiwi*1*fruit*69*61\r\nKIWI*1*FRUIT*69*61\r\n",
         2,
         0,
         {"Kiwi*1*fruit*69*61"}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case; otherwise the Pear added by one case would be a duplicate in
        // the next.
        UseFoodList({kAbiyuch, kCrackers});
        // The counters start above 0 to show that the reading adds to them: "every outcome" ends
        // at 3 + 3 = 6 and 4 + 3 = 7. Clearing them is left to the caller.
        AddedCount = 3;
        RejectedCount = 4;
        ProgressWindowWatcher watcher;
        TEditForm::LoadDatFile(Write("portdat.1", c.bytes));
        EXPECT_EQ(AddedCount, 3 + c.added);
        EXPECT_EQ(RejectedCount, 4 + c.rejected);
        std::vector<std::string> expected = {kAbiyuch, kCrackers};
        expected.insert(expected.end(), c.newLines.begin(), c.newLines.end());
        EXPECT_EQ(FoodLines(), SortedList(expected).Lines());
        // True even for files with nothing but line ends; having bytes to read is enough to bring
        // up the window.
        EXPECT_EQ(watcher.shown, 1);
        EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
        EXPECT_FALSE(BusyCursorShown());
    }
}

TEST_F(LoadDatFileTest, EmptyAndMissingFilesSetTheirMarksAndShowNothing)
{
    struct Case {
        const char* what;
        bool create;
        int added;
    };
    // The marks replace AddedCount instead of being added to it: 7 becomes -1, not 6.
    // RejectedCount is left alone, so it says nothing about such a file.
    for (const Case& c : {Case{"0 bytes", true, -1}, Case{"not there", false, -255}}) {
        SCOPED_TRACE(c.what);
        AddedCount = 7;
        RejectedCount = 3;
        const std::string path = c.create ? Write("empty.1", "") : PathOf("missing.1");
        ProgressWindowWatcher watcher;
        TEditForm::LoadDatFile(path);
        EXPECT_EQ(AddedCount, c.added);
        EXPECT_EQ(RejectedCount, 3);
        EXPECT_EQ(watcher.shown, 0);
        EXPECT_FALSE(BusyCursorShown());
        EXPECT_EQ(FoodLines(), SortedList({kAbiyuch, kCrackers}).Lines());
    }
}

TEST_F(LoadDatFileTest, ProgressWindowUnderTheHourglass)
{
    // Two lines of 20 characters, each ending in CR LF: the bar's range is the
    // file's 44 bytes, and it ends at the 40 characters of the lines.
    const std::string path = Write("portdat.1", "Pear, raw*1*cup*14*5\r\nPlum, raw*1*cup*16*4\r\n");
    ProgressWindowWatcher watcher;
    TEditForm::LoadDatFile(path);
    ASSERT_EQ(watcher.shown, 1);
    EXPECT_TRUE(watcher.busyWhenShown);
    EXPECT_EQ(watcher.caption, "Progress...");
    EXPECT_EQ(watcher.text, "Importing PORTDAT....");
    EXPECT_EQ(watcher.position, QPoint(97, 48));
    EXPECT_EQ(watcher.clientSize, QSize(340, 88));
    EXPECT_TRUE(watcher.flags & Qt::WindowStaysOnTopHint);
    // Without a system menu or a close button the window offers the user no way to close it while
    // the reading goes on.
    EXPECT_FALSE(watcher.flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(watcher.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(watcher.modal);
    EXPECT_EQ(watcher.maximum, 44);
    ASSERT_FALSE(watcher.values.empty());
    EXPECT_EQ(watcher.values.back(), 40);
    EXPECT_LE(watcher.values.size(), 2u);
    EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
    EXPECT_FALSE(BusyCursorShown());
    // Qt keeps override cursors on a stack, so null here proves that each one set was also taken
    // back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoadDatFileTest, TheBarOfALongFileMovesInFewStepsAndEndsExactly)
{
    std::string bytes;
    size_t characters = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string line =
            "Food number " + std::to_string(i) + "*1*cup*100*" + std::to_string(i % 900);
        characters += line.size();
        // Even lines end in LF and odd ones in CR LF, so the 5000 lines carry 2500 + 5000 = 7500
        // bytes of line ends. The bar's range counts them and its values do not, so the last value
        // stays 7500 below the maximum.
        bytes += line + (i % 2 ? "\r\n" : "\n");
    }
    ProgressWindowWatcher watcher;
    TEditForm::LoadDatFile(Write("portdat.1", bytes));
    EXPECT_EQ(watcher.maximum, static_cast<int>(bytes.size()));
    ASSERT_FALSE(watcher.values.empty());
    // Moving the bar for each line would give about 5000 values; the limit holds the reader to far
    // fewer steps.
    EXPECT_LE(watcher.values.size(), 201u);
    EXPECT_TRUE(std::is_sorted(watcher.values.begin(), watcher.values.end()));
    EXPECT_EQ(watcher.values.back(), static_cast<int>(characters));
    EXPECT_EQ(AddedCount, 5000);
}

TEST_F(LoadDatFileTest, AFileThatCannotBeOpenedRaisesAfterCleaningUp)
{
    const std::string path = Write("portdat.1", "Pear*1*cup*140*57\r\n");
    AddedCount = 2;
    RejectedCount = 1;
    // The file is there and has bytes, so the window is already up when the opening fails; that is
    // why one window is expected below.
    file_faults::FailOpen(path, EACCES);
    ProgressWindowWatcher watcher;
    try {
        TEditForm::LoadDatFile(path);
        FAIL() << "no error raised";
    } catch (const EInOutError& error) {
        // The raised text has no full stop; the error box of the import shows it with one.
        EXPECT_STREQ(error.what(), "File access denied");
        // Already gone when the error reaches the caller.
        EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
        EXPECT_FALSE(BusyCursorShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(FoodLines(), SortedList({kAbiyuch, kCrackers}).Lines());
    // A file that is there but cannot be opened leaves the counters as they were, unlike a missing
    // one, which sets -255.
    EXPECT_EQ(AddedCount, 2);
    EXPECT_EQ(RejectedCount, 1);
}

// The window's reader takes the road of the fast reading, which must equal
// the plain way (test_fast_read_equals_direct.cpp): the same counters and the
// same FoodList, on the generated files of that test.
TEST_F(LoadDatFileTest, GivesWhatThePlainWayGivesOnGeneratedFiles)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        generated_food_file::Generator generate(seed);
        std::vector<std::string> heldLines;
        for (int i = 0; i < 150 + 20 * static_cast<int>(seed); ++i)
            heldLines.push_back(generate.Entry(generate.Name()));
        heldLines.push_back("A held line without separators");
        const TStringList held = SortedList(heldLines);
        std::vector<std::string> fileLines;
        std::string bytes;
        for (int i = 0; i < 400; ++i) {
            fileLines.push_back(generate.FileLine(held.Lines(), fileLines));
            bytes += fileLines.back();
            // Even seeds leave the last of the 400 lines without a line end, and odd seeds give it
            // one.
            if (i < 399 || seed % 2)
                bytes += generate.LineEnd();
        }
        const std::string path = Write("portdat.1", bytes);

        // FoodList and expected are separate copies of held, so both ways start from the same
        // entries and neither sees what the other adds.
        EditFormUnit::FoodList = std::make_unique<TStringList>(held);
        AddedCount = 5;
        RejectedCount = 6;
        TEditForm::LoadDatFile(path);
        int added = 5, rejected = 6;
        TStringList expected = held;
        // This result is the reference, with no expected numbers written down, so a change to the
        // rules has to be made in both ways to keep the test passing.
        LoadUserFoodFileDirect(path, expected, added, rejected);
        EXPECT_EQ(AddedCount, added);
        EXPECT_EQ(RejectedCount, rejected);
        EXPECT_EQ(FoodLines(), expected.Lines());
    }
}

}  // namespace
