// Import of another user's food file and export of portdat.1, without
// windows: what reaches the food list and the files, the counters and their
// messages, and what a failing file leaves behind.
#include "food_database/food_list.h"
#include "food_database/import_export.h"
#include "food_list_fixture.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

using EditFormUnit::AddedCount;
using EditFormUnit::RejectedCount;

const std::string kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";
// Its NAME has several parts, which lets a case try "Crispbread, rye", the end of this NAME, as a
// duplicate.
const std::string kCrackers = "Crackers, crispbread, rye*1*cracker*10*366";

// Tells a missing file (nullopt) from an empty one (""). The import cases need the difference, as
// some demand that no portdat.1 is made at all.
std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImportTest : public FoodListFixture {
protected:
    // Also called again inside loops, to give each case a food list with just these two entries.
    // It sets the path of portdat.1 but does not create the file.
    void SetUp() override
    {
        FoodListFixture::SetUp();
        UseFoodList({kAbiyuch, kCrackers});
        portDat = PathOf("portdat.1");
    }
    // Imports into the program's shared food list and counters, which the tests then read
    // directly. The default factory is empty, so no progress is reported.
    void Import(const std::string& path, const ImportProgressFactory& progress = {})
    {
        ImportUserFoodFile(path, portDat, *EditFormUnit::FoodList, AddedCount, RejectedCount,
                           progress);
    }
    std::string portDat;
};

// One import: what portdat.1 and the other file hold before, and the counters, bytes and food list
// expected after it.
struct ImportCase {
    const char* what;
    std::optional<std::string> portDatBefore;  // nothing: no portdat.1
    std::string importBytes;
    int added;
    int rejected;
    std::optional<std::string> portDatAfter;
    std::vector<std::string> foodListAfter;
};

TEST_F(ImportTest, AppendsTheAcceptedLinesAndAddsThemToTheFoodList)
{
    // Lines meet one of three fates. Accepted ones reach the file and the list. Complete lines
    // with a bad field or a NAME already in the list count as rejected. Lines without stars or
    // with empty CALORIES are skipped and not counted. The first case shows all three: Pear and
    // Plum are added, "bad line" is skipped and Abiyuch is rejected, giving 2 and 1.
    const std::vector<ImportCase> cases = {
        {"creates portdat.1 with exactly the accepted lines",
         std::nullopt,
         "Pear*1*cup*140*57\r\nbad line\r\nAbiyuch, raw*1*cup*1*1\r\nPlum*1*fruit*66*46\r\n",
         2,
         1,
         "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n",
         {kAbiyuch, kCrackers, "Pear*1*cup*140*57", "Plum*1*fruit*66*46"}},
        {"appends behind what portdat.1 holds",
         "Quince*1*fruit*92*57\r\n",
         "Pear*1*cup*140*57\n",
         1,
         0,
         "Quince*1*fruit*92*57\r\nPear*1*cup*140*57\r\n",
         {kAbiyuch, kCrackers, "Pear*1*cup*140*57"}},
        {"a last line without its end gets one first",
         "Quince*1*fruit*92*57",
         "Pear*1*cup*140*57",
         1,
         0,
         "Quince*1*fruit*92*57\r\nPear*1*cup*140*57\r\n",
         {kAbiyuch, kCrackers, "Pear*1*cup*140*57"}},
        {"a Ctrl-Z at the end of portdat.1 gives way to the new lines",
         "Quince*1*fruit*92*57\r\n\x1A",
         "Pear*1*cup*140*57\r\n",
         1,
         0,
         "Quince*1*fruit*92*57\r\nPear*1*cup*140*57\r\n",
         {kAbiyuch, kCrackers, "Pear*1*cup*140*57"}},
        {"two lines with one NAME are both taken, as the file is tested against the list only",
         std::nullopt,
         "Pear*1*cup*140*57\r\nPear*2*cup*280*57\r\n",
         2,
         0,
         "Pear*1*cup*140*57\r\nPear*2*cup*280*57\r\n",
         {kAbiyuch, kCrackers, "Pear*1*cup*140*57", "Pear*2*cup*280*57"}},
        {"lines differing in case are both written; the list keeps the first",
         std::nullopt,
         "pear*1*cup*140*57\r\nPEAR*1*CUP*140*57\r\n",
         2,
         0,
         "pear*1*cup*140*57\r\nPEAR*1*CUP*140*57\r\n",
         {kAbiyuch, kCrackers, "pear*1*cup*140*57"}},
        {"a \".\" in AMOUNT and GRAM WEIGHT is taken",
         std::nullopt,
         "Pear*0.5*cup*70.5*57\r\n",
         1,
         0,
         "Pear*0.5*cup*70.5*57\r\n",
         {kAbiyuch, kCrackers, "Pear*0.5*cup*70.5*57"}},
        {"duplicates and bad fields only: portdat.1 untouched",
         "Quince*1*fruit*92*57",
         "abiyuch, RAW*1*cup*1*1\r\nCrispbread, rye*1*x*1*1\r\nPear*x*cup*1*1\r\n",
         0,
         3,
         "Quince*1*fruit*92*57",
         {kAbiyuch, kCrackers}},
        {"skipped lines only: no portdat.1 made",
         std::nullopt,
         "\r\n\r\nno stars\r\nPear*1*cup*140*\r\n",
         0,
         0,
         std::nullopt,
         {kAbiyuch, kCrackers}},
        {"an empty file",
         "Quince*1*fruit*92*57\r\n",
         "",
         -1,
         0,
         "Quince*1*fruit*92*57\r\n",
         {kAbiyuch, kCrackers}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The folder may still hold the portdat.1 of the previous case, and for cases that begin
        // without one it must be gone.
        std::filesystem::remove(portDat);
        if (c.portDatBefore)
            WriteBytes(portDat, *c.portDatBefore);
        Import(Write("friend.1", c.importBytes));
        EXPECT_EQ(AddedCount, c.added);
        EXPECT_EQ(RejectedCount, c.rejected);
        // Compares two optionals, so this checks both whether the file exists and what it holds.
        EXPECT_EQ(ReadBytes(portDat), c.portDatAfter);
        EXPECT_EQ(FoodLines(), c.foodListAfter);
        EXPECT_EQ(ReadBytes(PathOf("friend.1")), c.importBytes);  // never changed
    }
}

TEST_F(ImportTest, AVanishedFileCountsMinus255AndChangesNothing)
{
    // Set to 0 first, so the -255 below must come from this call and not from an earlier import.
    AddedCount = 0;
    RejectedCount = 0;
    bool progressShown = false;
    // Notes that it was called and returns no progress object. With no file to read, the import
    // should end before asking for one.
    Import(PathOf("gone.1"), [&](std::uint64_t) {
        progressShown = true;
        return std::unique_ptr<ReadProgress>();
    });
    // -255 is the value for which ImportMessage reports a file error. It is not a count, so code
    // that adds up or shows AddedCount has to test for negative values first.
    EXPECT_EQ(AddedCount, -255);
    EXPECT_EQ(RejectedCount, 0);
    EXPECT_FALSE(progressShown);
    EXPECT_FALSE(std::filesystem::exists(portDat));
    EXPECT_EQ(FoodLines(), (std::vector<std::string>{kAbiyuch, kCrackers}));
}

// The factory gives the progress object away in a unique_ptr, so the test could not look into it
// afterwards. The lengths therefore go into a vector owned by the test, which must outlive the
// import.
class RecordingProgress : public ReadProgress {
public:
    explicit RecordingProgress(std::vector<std::size_t>& lengths) : lengths_(lengths) {}
    void LineRead(std::size_t length) override { lengths_.push_back(length); }

private:
    std::vector<std::size_t>& lengths_;
};

TEST_F(ImportTest, ProgressIsMadeWithTheFileSizeOnlyForAFileWithBytes)
{
    std::vector<std::uint64_t> sizes;
    std::vector<std::size_t> lengths;
    const ImportProgressFactory progress = [&](std::uint64_t size) {
        sizes.push_back(size);
        return std::make_unique<RecordingProgress>(lengths);
    };
    // An empty file has nothing to measure progress against, so the factory is not called at all.
    Import(Write("empty.1", ""), progress);
    EXPECT_TRUE(sizes.empty());
    Import(Write("two.1", "Pear*1*cup*140*57\r\nskipped\r\n"), progress);
    // The size is that of the whole file, line ends included: 17 + 2 + 7 + 2 = 28.
    EXPECT_EQ(sizes, (std::vector<std::uint64_t>{28}));
    // Each length leaves out the CR LF, so the lengths add up to 24 and not to the 28 given as the
    // size. The skipped line is reported too, since progress follows reading and not acceptance.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{17, 7}));
}

TEST_F(ImportTest, ImportingPortDatItselfOrItsExportRejectsEveryLine)
{
    // As at start-up: the lines of portdat.1 that pass the check are in the list.
    const std::string lines = "Pear*1*cup*140*57\r\nskipped\r\nPlum*1*fruit*66*46\r\n"
                              "Quince*1*fruit*92.5*57\r\nAbiyuch, raw*2*cup*228*69\r\n";
    WriteBytes(portDat, lines);
    int startAdded = 0, startRejected = 0;
    // Fills the list as a start would. The counts go into local variables to keep them apart from
    // those of the import.
    LoadUserFoodFile(portDat, *EditFormUnit::FoodList, startAdded, startRejected);
    const std::vector<std::string> held = FoodLines();
    // The two names differ only in case, so this makes a second file beside portdat.1 where the
    // file system tells case apart.
    ExportUserFoodFile(portDat, PathOf("PORTDAT.1"));
    for (const std::string& file : {portDat, PathOf("PORTDAT.1")}) {
        SCOPED_TRACE(file);
        // Both passes use the same counters, so they are reset for the second file.
        AddedCount = 0;
        RejectedCount = 0;
        Import(file);
        EXPECT_EQ(AddedCount, 0);
        // Pear, Plum and Quince are in the list from the load above, and Abiyuch is a NAME the
        // list held from the beginning. The line "skipped" has no stars and is not counted, which
        // leaves 4.
        EXPECT_EQ(RejectedCount, 4);
        EXPECT_EQ(ImportMessage(AddedCount, RejectedCount),
                  "The import file did not contain any valid database entries, or the entries "
                  "were all duplicates of already existing entries.  No data was added to the "
                  "database.");
        // When portdat.1 is both source and target, a single accepted line would make the file
        // grow by its own contents.
        EXPECT_EQ(ReadBytes(portDat), lines);
        EXPECT_EQ(FoodLines(), held);
    }
}

TEST_F(ImportTest, AFailureLeavesPortDatAndTheFoodListAsTheyWere)
{
    const std::string before = "Quince*1*fruit*92*57";  // no line end: the append adds one
    // Two good lines and one that does not count as an entry, so 2 is the count once the file has
    // been read.
    const std::string importBytes = "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\nbad*\r\n";
    struct Case {
        const char* what;
        std::function<void(const std::string& importFile)> fault;
        // The counter expected after the exception. It is 0 if the import file never opened, but 2
        // if only the writing failed, because the lines are counted before portdat.1 is touched.
        // The exception, not the counter, tells a caller that nothing was added.
        int added;
    };
    // The append is 41 bytes long: CR LF to close the old line, 19 bytes for Pear and 20 for Plum.
    // Offset 1 thus falls between that CR and LF, 25 is four bytes into the Plum line, and 40
    // leaves out just the final LF.
    const std::vector<Case> cases = {
        {"the import file cannot be opened",
         [](const std::string& file) { file_faults::FailOpen(file, EACCES); }, 0},
        {"portdat.1 cannot be opened",
         [this](const std::string&) { file_faults::FailOpen(portDat, EACCES); }, 2},
        {"no space at the first byte",
         [this](const std::string&) { file_faults::FailWriteAfter(portDat, 0, ENOSPC); }, 2},
        {"no space inside the line end put before the new lines",
         [this](const std::string&) { file_faults::FailWriteAfter(portDat, 1, ENOSPC); }, 2},
        {"no space inside the second line",
         [this](const std::string&) { file_faults::FailWriteAfter(portDat, 25, ENOSPC); }, 2},
        {"no space at the last byte",
         [this](const std::string&) { file_faults::FailWriteAfter(portDat, 40, ENOSPC); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        WriteBytes(portDat, before);
        const std::string importFile = Write("friend.1", importBytes);
        c.fault(importFile);
        EXPECT_THROW(Import(importFile), EInOutError);
        // The checks below open the same files, so the fault has to go first.
        file_faults::Clear();
        EXPECT_EQ(ReadBytes(portDat), before);
        EXPECT_EQ(ReadBytes(importFile), importBytes);
        // The list may take the new entries only once the file has them. In the other order, a
        // full disk would leave entries that are shown now and gone at the next start.
        EXPECT_EQ(FoodLines(), (std::vector<std::string>{kAbiyuch, kCrackers}));
        EXPECT_EQ(AddedCount, c.added);
    }
}

TEST(ImportMessage, OneMessageForEachOutcome)
{
    struct Case {
        int added;
        int rejected;
        std::optional<std::string> message;
    };
    const std::string noneValid =
        "The import file did not contain any valid database entries, or the entries were all "
        "duplicates of already existing entries.  No data was added to the database.";
    // Zero added has two outcomes. With rejected lines the user is told that nothing was valid or
    // new; with none rejected there is no message, which is the result for a file of skipped lines
    // only. Negative values are codes: -255 for a file error, -1 for a file without data. The
    // plural "1 entries" is part of the fixed text.
    const std::vector<Case> cases = {
        {3, 2,
         "Import completed.  3 entries were added, with 2 incorrectly formatted or duplicate "
         "entries that were rejected."},
        {1, 0,
         "Import completed.  1 entries were added, with 0 incorrectly formatted or duplicate "
         "entries that were rejected."},
        {0, 5, noneValid},
        {0, 1, noneValid},
        {-255, 0, "The import was not completed because the computer reported a file error."},
        {-1, 0, "The import was not completed because the file contained no data."},
        {0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.added) + " added, " + std::to_string(c.rejected));
        EXPECT_EQ(ImportMessage(c.added, c.rejected), c.message);
    }
}

class ExportTest : public FoodListFixture {};

TEST_F(ExportTest, WritesEveryLineSortedOnceEachWithCrLf)
{
    struct Case {
        const char* what;
        std::string portDat;
        std::string exported;
    };
    // Export works on whole lines and does not check them as entries, so malformed ones are kept
    // and sorted with the others. Lines are compared without regard to case, both for the order
    // and for finding repeats: of the three Pear lines that differ only in case, the first
    // remains. An empty line sorts before all text.
    const std::vector<Case> cases = {
        {"an empty portdat.1 gives an empty file", "", ""},
        {"sorted without regard to case",
         "plum*1*fruit*66*46\r\nApple*1*x*1*1\r\nPear*1*cup*140*57\r\n",
         "Apple*1*x*1*1\r\nPear*1*cup*140*57\r\nplum*1*fruit*66*46\r\n"},
        {"of equal lines the first stays, in its own case",
         "pear*1*cup*140*57\r\nApple*1*x*1*1\r\nPEAR*1*CUP*140*57\r\npear*1*cup*140*57\r\n",
         "Apple*1*x*1*1\r\npear*1*cup*140*57\r\n"},
        {"skipped and rejected lines go too",
         "no stars\r\nPear*x*cup*1*1\r\nPear*0.5*cup*70.5*57\r\n",
         "no stars\r\nPear*0.5*cup*70.5*57\r\nPear*x*cup*1*1\r\n"},
        {"a last line without its end gets one", "Pear*1*cup*140*57", "Pear*1*cup*140*57\r\n"},
        {"LF and CR alone end lines too", "b*1\na*1\rc*1", "a*1\r\nb*1\r\nc*1\r\n"},
        {"nothing behind a Ctrl-Z",
         "b*1\r\n\x1A"
         "a*1\r\n",
         "b*1\r\n"},
        {"empty lines are lines", "b\r\n\r\na\r\n", "\r\na\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string portDat = Write("portdat.1", c.portDat);
        // The target is not removed between cases, so from the second one on the export also has
        // to replace what the previous case wrote, even when the new content is shorter.
        const std::string target = PathOf("PORTDAT.1");
        ExportUserFoodFile(portDat, target);
        EXPECT_EQ(ReadBytes(target), c.exported);
        EXPECT_EQ(ReadBytes(portDat), c.portDat);
    }
}

// Source and target are one file, so all lines must be read before the target is replaced. The
// input also holds a repeat in other case and lacks its last line end.
TEST_F(ExportTest, OntoPortDatItselfSortsItInPlace)
{
    const std::string portDat =
        Write("portdat.1", "Plum*1*fruit*66*46\r\nPear*1*cup*140*57\r\nplum*1*fruit*66*46");
    UseFoodList({kAbiyuch, "Plum*1*fruit*66*46"});
    ExportUserFoodFile(portDat, portDat);
    EXPECT_EQ(ReadBytes(portDat), "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n");
    // Exporting works on the file alone; the food list in memory keeps its entries and their
    // order.
    EXPECT_EQ(FoodLines(), (std::vector<std::string>{kAbiyuch, "Plum*1*fruit*66*46"}));
}

TEST_F(ExportTest, AFailureLeavesTheTargetAsItWas)
{
    const std::string lines = "Plum*1*fruit*66*46\r\nPear*1*cup*140*57\r\n";
    struct Case {
        const char* what;
        // Chooses the target: portdat.1 itself, or a separate file that already has content to
        // lose.
        bool ontoPortDat;
        std::function<void(const std::string& portDat, const std::string& target)> fault;
    };
    // Sorted, the Pear line comes first with 19 bytes, so a fault after 20 bytes strikes one byte
    // into the Plum line. In the rename cases all the content has been written and only the last
    // step fails, which must still leave the old target in place.
    const std::vector<Case> cases = {
        {"portdat.1 cannot be read", false,
         [](const std::string& portDat, const std::string&) {
             file_faults::FailOpen(portDat, EACCES);
         }},
        {"no space at the first byte", false,
         [](const std::string&, const std::string& target) {
             file_faults::FailWriteAfter(target, 0, ENOSPC);
         }},
        {"no space part way", false,
         [](const std::string&, const std::string& target) {
             file_faults::FailWriteAfter(target, 20, ENOSPC);
         }},
        {"no space part way onto portdat.1 itself", true,
         [](const std::string&, const std::string& target) {
             file_faults::FailWriteAfter(target, 20, ENOSPC);
         }},
        {"the rename over the target fails", false,
         [](const std::string&, const std::string& target) {
             file_faults::FailRename(target, EIO);
         }},
        {"the rename over portdat.1 itself fails", true,
         [](const std::string&, const std::string& target) {
             file_faults::FailRename(target, EIO);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder, so that the count of files at the end covers this case alone.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path().toStdString()))
            std::filesystem::remove(entry.path());
        const std::string portDat = Write("portdat.1", lines);
        // The old content is unsorted and has no last line end, so it cannot be mistaken for an
        // export.
        const std::string target = c.ontoPortDat ? portDat : Write("old.1", "old\r\nfile");
        // Taken before the fault is set, so this read is not affected by it.
        const std::optional<std::string> before = ReadBytes(target);
        c.fault(portDat, target);
        EXPECT_THROW(ExportUserFoodFile(portDat, target), EInOutError);
        file_faults::Clear();
        EXPECT_EQ(ReadBytes(target), before);
        EXPECT_EQ(ReadBytes(portDat), lines);
        // No temporary file is left behind.
        int files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.path().toStdString()))
            ++files;
        // With portdat.1 as its own target one file should remain, otherwise portdat.1 and old.1.
        // Any more would be a leftover of the failed export.
        EXPECT_EQ(files, c.ontoPortDat ? 1 : 2);
    }
}

TEST(ExportTexts, WordForWord)
{
    // The texts are compared in full, including the two blanks between sentences and the lone "\r"
    // that serves as a line break in the next two.
    EXPECT_EQ(std::string(kNoPortDatToExportMessage),
              "You do not have a portdat.1 file to save at this time.  Try the export feature "
              "after you have added items to the Database");
    EXPECT_EQ(std::string(kExportQuestion),
              "The portdat.1 file is found in the program folder\rWould you like to save it to a "
              "more convenient location?");
    EXPECT_EQ(ExportedMessage("/home/ann/PORTDAT.1"),
              "The portdat.1 file has been saved as \r/home/ann/PORTDAT.1");
}

TEST(PortDatToExport, OnlyARegularFileCounts)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    // The file is empty on purpose: having no content does not stop it from counting.
    WriteBytes(base + "/file", "");
    std::filesystem::create_directory(base + "/folder");
    // A link is judged by what it points to, so one that leads to a regular file counts like the
    // file itself.
    std::filesystem::create_symlink(base + "/file", base + "/link");
    EXPECT_TRUE(PortDatToExport(base + "/file"));
    EXPECT_TRUE(PortDatToExport(base + "/link"));
    EXPECT_FALSE(PortDatToExport(base + "/folder"));
    EXPECT_FALSE(PortDatToExport(base + "/missing"));
}

}  // namespace
