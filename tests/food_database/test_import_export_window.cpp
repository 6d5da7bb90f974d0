// The editor's "Import" and "Export" buttons pressed as a user presses them:
// the file dialogs they open and what those offer next time, the question,
// the progress window and the hourglass, the closing messages and the error
// box, and what reaches the food list, portdat.1 and the chosen file.
#include "food_database/EditFormUnit.h"
#include "food_database/import_export.h"
#include "food_list_fixture.h"
#include "progress_window_watcher.h"
#include "support/recording_dialogs.h"
#include "ui_EditForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace {

using EditFormUnit::AddedCount;
using EditFormUnit::RejectedCount;
using Kind = RecordingDialogs::Kind;

// With the next line this is the whole food list at the start of each test. Stars split the five
// fields, the NAME first and the CALORIES last.
const std::string kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";
const std::string kCrackers = "Crackers, crispbread, rye*1*cracker*10*366";
const std::string kNoneValid =
    "The import file did not contain any valid database entries, or the entries were all "
    "duplicates of already existing entries.  No data was added to the database.";

// Gives nothing when the file cannot be opened, so a comparison tells a missing file from an empty
// one. Binary mode keeps the line ends as they are on disk.
std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A press runs the whole import or export before it returns, so a test queues its answers in
// dialogs first and reads the recorded boxes afterwards.
class ImportExportWindowTest : public FoodListFixture {
protected:
    void SetUp() override
    {
        FoodListFixture::SetUp();
        UseFoodList({kAbiyuch, kCrackers});
        // Has to be set before a press: the buttons look for portdat.1 under ProgramFolder, and
        // portDat must name that same file.
        EditFormUnit::ProgramFolder = folder.path().toStdString();
        portDat = PathOf("portdat.1");
        form = std::make_unique<TEditForm>();
    }
    void TearDown() override
    {
        // The form goes first, while the folder and the food list it works on are still there.
        form.reset();
        EditFormUnit::ProgramFolder.clear();
        FoodListFixture::TearDown();
    }
    void PressImport() { QTest::mouseClick(form->ui()->ImportButton, Qt::LeftButton); }
    void PressExport() { QTest::mouseClick(form->ui()->ExportButton, Qt::LeftButton); }
    std::vector<Kind> Kinds() const
    {
        std::vector<Kind> kinds;
        for (const RecordingDialogs::Shown& box : dialogs.shown)
            kinds.push_back(box.kind);
        return kinds;
    }

    // Collects the boxes of several presses until a test clears shown. With no answer queued a
    // file dialog counts as cancelled, while a question counts as answered with Yes, which the
    // export tests rely on.
    RecordingDialogs dialogs;
    std::string portDat;
    std::unique_ptr<TEditForm> form;
};

TEST_F(ImportExportWindowTest, ImportAddsTheFriendsEntriesAndSaysHowMany)
{
    // Quince is in portdat.1 but not in the food list; the checks below show that the import
    // appends to the file without loading what it already held.
    WriteBytes(portDat, "Quince*1*fruit*92*57\r\n");
    // Pear and Plum are accepted; bad has no stars and is skipped uncounted; abiyuch matches a
    // held NAME in another case and is rejected. That gives 2 added and 1 rejected. The file name
    // differs from portdat.1 only in case, so the test needs a file system that tells the two
    // apart.
    const std::string friendFile = Write("PORTDAT.1", "Pear*1*cup*140*57\r\nbad\r\n"
                                                      "abiyuch, RAW*1*cup*1*1\r\n"
                                                      "Plum*0.5*fruit*33.5*46\n");
    dialogs.fileAnswers = {friendFile};
    // Left-over counts that the import must clear: reading a file adds to the counters, so without
    // a reset the message would say 11 and 10.
    AddedCount = 9;
    RejectedCount = 9;
    ProgressWindowWatcher watcher;
    PressImport();

    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::OpenFile, Kind::Message}));
    const FileDialogRequest& request = dialogs.shown[0].request;
    EXPECT_EQ(request.title, "Locat the PORTDAT file to import");
    EXPECT_EQ(request.fileName, "PORTDAT");
    EXPECT_EQ(request.filter, "PORTDAT.1|portdat.*");
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_FALSE(request.overwritePrompt);
    EXPECT_EQ(dialogs.Messages()[0],
              "Import completed.  2 entries were added, with 1 incorrectly formatted or duplicate "
              "entries that were rejected.");
    EXPECT_FALSE(dialogs.shown[1].busyCursor);

    // Accepted lines go after the old ones in file order and end in CR LF, even Plum, which came
    // with LF alone.
    EXPECT_EQ(ReadBytes(portDat),
              "Quince*1*fruit*92*57\r\nPear*1*cup*140*57\r\nPlum*0.5*fruit*33.5*46\r\n");
    EXPECT_EQ(
        FoodLines(),
        SortedList({kAbiyuch, kCrackers, "Pear*1*cup*140*57", "Plum*0.5*fruit*33.5*46"}).Lines());
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_TRUE(watcher.busyWhenShown);
    EXPECT_EQ(watcher.caption, QStringLiteral("Progress..."));
    EXPECT_EQ(watcher.owner, form.get());
    EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_TRUE(form->ui()->TitleEdit->text().isEmpty());  // the boxes are left alone

    // The dialog offers the path chosen last; importing the same file again
    // finds every entry there already.
    dialogs.fileAnswers = {friendFile};
    PressImport();
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[2].request.fileName, friendFile);
    EXPECT_EQ(dialogs.shown[3].text, kNoneValid);
    EXPECT_EQ(ReadBytes(portDat),
              "Quince*1*fruit*92*57\r\nPear*1*cup*140*57\r\nPlum*0.5*fruit*33.5*46\r\n");
}

TEST_F(ImportExportWindowTest, ImportOutcomesWithoutEntries)
{
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nothing: the file has gone
        std::vector<std::string> messages;
        // Below zero this is a mark and not a count: -1 for a file of 0 bytes, -255 for one that
        // is not there.
        int added;
        int progressWindows;
    };
    // The last two cases both add nothing but end differently. Skipped lines count as nothing, so
    // no closing message follows, while a rejected line, such as the copy of Crackers, brings the
    // message.
    const std::vector<Case> cases = {
        {"0 bytes",
         "",
         {"The import was not completed because the file contained no data."},
         -1,
         0},
        {"vanished",
         std::nullopt,
         {"The import was not completed because the computer reported a file error."},
         -255,
         0},
        {"skipped lines only", "\r\nno stars\r\nPear*1*cup*140*\r\n", {}, 0, 1},
        {"rejected lines only", kCrackers + "\r\nPear*x*cup*1*1\r\n", {kNoneValid}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        const std::string path = c.bytes ? Write("friend.1", *c.bytes) : PathOf("gone.1");
        dialogs.fileAnswers = {path};
        ProgressWindowWatcher watcher;
        PressImport();
        EXPECT_EQ(dialogs.Messages(), c.messages);
        EXPECT_EQ(AddedCount, c.added);
        EXPECT_EQ(watcher.shown, c.progressWindows);
        EXPECT_FALSE(BusyCursorShown());
        EXPECT_FALSE(std::filesystem::exists(portDat));
        EXPECT_EQ(FoodLines(), SortedList({kAbiyuch, kCrackers}).Lines());
    }
}

TEST_F(ImportExportWindowTest, CancelledImportChangesNothing)
{
    // Values other than 0, so that clearing the counters before the dialog is answered would show.
    AddedCount = 7;
    RejectedCount = 3;
    PressImport();  // no answer queued: the dialog is cancelled
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::OpenFile}));
    EXPECT_EQ(AddedCount, 7);
    EXPECT_EQ(RejectedCount, 3);
    // A cancelled dialog keeps offering what it offered before.
    PressImport();
    EXPECT_EQ(dialogs.shown[1].request.fileName, "PORTDAT");
}

TEST_F(ImportExportWindowTest, FailedImportShowsTheErrorAndLeavesEverythingAsItWas)
{
    // There is no line end here, so undoing a half-done import has to bring back exactly these 20
    // bytes.
    const std::string before = "Quince*1*fruit*92*57";
    const std::string importBytes = "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n";
    struct Case {
        const char* what;
        std::function<void(const std::string&)> fault;
        std::string error;
    };
    // The imported lines take 19 and 20 bytes with their ends, 39 in all, so a limit of 23 strikes
    // in the middle of the writing. That fault ignores the chosen file and hits portdat.1. The
    // number in the error text is errno: ENOSPC is 28 on Linux.
    const std::vector<Case> cases = {
        {"the chosen file cannot be read",
         [](const std::string& file) { file_faults::FailOpen(file, EACCES); },
         "File access denied."},
        {"no space on the disk part way",
         [this](const std::string&) { file_faults::FailWriteAfter(portDat, 23, ENOSPC); },
         "I/O error 28."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        WriteBytes(portDat, before);
        const std::string file = Write("friend.1", importBytes);
        dialogs.fileAnswers = {file};
        // Armed after both files are written and right before the press, so that the import is
        // what meets it.
        c.fault(file);
        ProgressWindowWatcher watcher;
        PressImport();
        file_faults::Clear();
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::OpenFile, Kind::Error}));
        EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{c.error});
        EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());
        EXPECT_FALSE(BusyCursorShown());
        EXPECT_EQ(ReadBytes(portDat), before);
        EXPECT_EQ(ReadBytes(file), importBytes);
        // Pear and Plum are valid entries, yet neither may stay in the list once writing them to
        // portdat.1 has failed.
        EXPECT_EQ(FoodLines(), SortedList({kAbiyuch, kCrackers}).Lines());
    }
}

TEST_F(ImportExportWindowTest, ExportAsksThenWritesTheSortedCopy)
{
    // Sorting ignores case, so pear comes before Plum, although a capital letter has the lower
    // character code. PEAR equals the pear line but for case and is dropped; the first spelling
    // stays.
    const std::string lines = "Plum*1*fruit*66*46\r\npear*1*cup*140*57\r\nPEAR*1*CUP*140*57";
    WriteBytes(portDat, lines);
    const std::string target = PathOf("PORTDAT.1");
    dialogs.fileAnswers = {target};
    PressExport();

    ASSERT_EQ(Kinds(), (std::vector<Kind>{Kind::Confirm, Kind::SaveFile, Kind::Message}));
    EXPECT_EQ(dialogs.shown[0].text, "The portdat.1 file is found in the program folder\rWould "
                                     "you like to save it to a more convenient location?");
    const FileDialogRequest& request = dialogs.shown[1].request;
    EXPECT_EQ(request.title, "Location to Save PORTDAT");
    EXPECT_EQ(request.fileName, "PORTDAT.1");
    EXPECT_EQ(request.filter, "PORTDAT.1|portdat.*");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_EQ(dialogs.shown[2].text, "The portdat.1 file has been saved as \r" + target);
    for (const RecordingDialogs::Shown& box : dialogs.shown)
        EXPECT_FALSE(box.busyCursor);
    EXPECT_EQ(ReadBytes(target), "pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n");
    EXPECT_EQ(ReadBytes(portDat), lines);

    // The next export offers the path chosen last.
    dialogs.fileAnswers = {std::nullopt};
    PressExport();
    ASSERT_EQ(dialogs.shown.size(), 5u);
    EXPECT_EQ(dialogs.shown[4].request.fileName, target);
}

TEST_F(ImportExportWindowTest, ExportStopsAtEveryNo)
{
    struct Case {
        const char* what;
        bool portDatThere;
        std::deque<bool> answers;
        std::vector<Kind> shown;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"no portdat.1",
         false,
         {},
         {Kind::Message},
         {"You do not have a portdat.1 file to save at this time.  Try the export feature after "
          "you have added items to the Database"}},
        {"No to the question", true, {false}, {Kind::Confirm}, {}},
        {"the save dialog cancelled", true, {true}, {Kind::Confirm, Kind::SaveFile}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        std::filesystem::remove(portDat);
        if (c.portDatThere)
            WriteBytes(portDat, "Pear*1*cup*140*57\r\n");
        dialogs.confirmAnswers = c.answers;
        PressExport();
        EXPECT_EQ(Kinds(), c.shown);
        EXPECT_EQ(dialogs.Messages(), c.messages);
        // Counts everything in the folder, so that a target created before a refusal would show: 1
        // for portdat.1 itself, otherwise 0.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                std::filesystem::directory_iterator()),
                  c.portDatThere ? 1 : 0);
    }
}

TEST_F(ImportExportWindowTest, ExportOntoPortDatItselfSortsItAndLeavesTheFoodList)
{
    WriteBytes(portDat, "Plum*1*fruit*66*46\r\nPear*1*cup*140*57\r\nplum*1*fruit*66*46\r\n");
    const std::vector<std::string> held = FoodLines();
    // Source and target are the same file, so emptying the target before the reading is done would
    // lose the entries.
    dialogs.fileAnswers = {portDat};
    PressExport();
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"The portdat.1 file has been saved as \r" + portDat});
    EXPECT_EQ(ReadBytes(portDat), "Pear*1*cup*140*57\r\nPlum*1*fruit*66*46\r\n");
    EXPECT_EQ(FoodLines(), held);
}

TEST_F(ImportExportWindowTest, FailedExportShowsTheErrorAndKeepsTheTarget)
{
    const std::string lines = "Plum*1*fruit*66*46\r\nPear*1*cup*140*57\r\n";
    WriteBytes(portDat, lines);
    for (const bool ontoPortDat : {false, true}) {
        SCOPED_TRACE(ontoPortDat ? "onto portdat.1" : "onto another file");
        dialogs.shown.clear();
        const std::string target = ontoPortDat ? portDat : Write("old.1", "old\r\n");
        const std::optional<std::string> before = ReadBytes(target);
        dialogs.fileAnswers = {target};
        // The sorted copy needs 39 bytes, 19 for Pear and 20 for Plum, so the writing breaks off
        // within the second line and the old content must survive.
        file_faults::FailWriteAfter(target, 25, ENOSPC);
        PressExport();
        file_faults::Clear();
        EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Confirm, Kind::SaveFile, Kind::Error}));
        EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"I/O error 28."});
        EXPECT_EQ(ReadBytes(target), before);
        EXPECT_EQ(ReadBytes(portDat), lines);
    }
}

TEST_F(ImportExportWindowTest, AnExportReadBackByAnImportAddsNothing)
{
    // portdat.1 as at start-up: its lines that pass the check are in the list.
    WriteBytes(portDat, "Pear*1*cup*140*57\r\nQuince*1.5*fruit*92.5*57\r\nskipped\r\n");
    int added = 0, rejected = 0;
    LoadUserFoodFile(portDat, *EditFormUnit::FoodList, added, rejected);
    const std::vector<std::string> held = FoodLines();
    const std::string exported = PathOf("PORTDAT.1");
    // One answer for the save dialog and one for the open dialog, used in that order.
    dialogs.fileAnswers = {exported, exported};
    PressExport();
    PressImport();
    // The NAMEs Pear and Quince are held already, so the import rejects both. The last message is
    // the import's; the export left one before it.
    EXPECT_EQ(dialogs.Messages().back(), kNoneValid);
    EXPECT_EQ(ReadBytes(portDat), "Pear*1*cup*140*57\r\nQuince*1.5*fruit*92.5*57\r\nskipped\r\n");
    EXPECT_EQ(FoodLines(), held);
}

}  // namespace
