// The tally commands: clear, delete and save the chosen portions.
#include "support/file_faults.h"
#include "test_portion_window.h"

#include <QDir>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace {

using namespace portion_window;

// Clicks and keys sent to the main window drive its clear, delete and save commands, and the tests
// then read back the list, the total, the recorded dialogs and the bytes on disk. The fixture
// fills the tally either by accepting portions as a user does or by writing lines and a total
// straight into the window. Dialog answers are queued before the click that uses them, while the
// requests pile up in dialogs.shown for the whole test unless it clears them. Saved files go into
// the fixture's folder.
std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps each CR LF as two bytes. A file that cannot be opened reads as an empty
    // string, so a missing file shows up as a failed comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The unnamed stream replaces what the file held and closes at the end of the statement, so
    // the bytes are on disk before the next step.
    std::ofstream(path, std::ios::binary) << bytes;
}

class Tally : public PortionWindowTest {
public:
    // Three portions of abiyuch, accepted as listed ("x 1"), at "50 percent"
    // and at a weight of 50: 154 calories in all.
    void ChooseThreePortions()
    {
        ListResults({kAbiyuch});
        // A failed ASSERT here leaves this helper but not the test that called it, so the first
        // failure reported is the one to look at.
        ASSERT_TRUE(AcceptAsOpened());
        ASSERT_TRUE(AcceptBox("CheckBox50"));
        ASSERT_TRUE(AcceptWeight("50"));
        // 79 + 40 + 35 = 154, the calories that begin the three chosen lines.
        ASSERT_EQ(TotalText(), "154");
    }

    // Lines put straight into the list, with their total.
    void SetLines(const std::vector<std::string>& lines, int total)
    {
        SelectedListView()->Lines()->Clear();
        for (const std::string& line : lines)
            SelectedListView()->Lines()->Append(AnsiToQString(line));
        // The total is handed over, not added up from the lines, so a caller must pass the sum
        // that fits them; the delete cases count down from it.
        window->ShowTotal(total);
    }

    std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

    void Save(const std::string& answer)
    {
        // The answer has to be queued first, because the click runs the whole save, dialog
        // included, before it returns.
        dialogs.fileAnswers.push_back(answer);
        QTest::mouseClick(Button("SaveButton"), Qt::LeftButton);
    }

    // The amounts agree at 228 grams to the cup: 114 / 228 = 0.5, 57 / 228 = 0.25 and 50 / 228 =
    // 0.219298245614035. Every line ends in CR LF, the last one too.
    const std::string kThreePortionsFile = "Total Calories : 154\r\n"
                                           "\r\n"
                                           "79, Abiyuch, raw, 0.5 cup, 114 Grams\r\n"
                                           "40, Abiyuch, raw, 0.25 cup, 57 Grams\r\n"
                                           "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams\r\n";
};

TEST_F(Tally, ClearWithAnEmptyAndAFullTally)
{
    QTest::mouseClick(Button("ClearButton"), Qt::LeftButton);
    EXPECT_EQ(TotalText(), "0");
    EXPECT_TRUE(ChosenLines().empty());

    ChooseThreePortions();
    QTest::mouseClick(Button("ClearButton"), Qt::LeftButton);
    EXPECT_EQ(TotalText(), "0");
    EXPECT_TRUE(ChosenLines().empty());
    EXPECT_TRUE(ResultLines().empty());
    EXPECT_TRUE(dialogs.shown.empty());  // no question

    // Esc anywhere in the main window presses "Clear".
    for (const char* focus : {"Edit", "SearchListView", "SelectedListView", "SaveButton"}) {
        // The previous pass emptied the tally, so it is filled again for each control.
        ChooseThreePortions();
        auto* control = Find<QWidget>(window.get(), focus);
        control->setFocus();
        // The key goes to the focused control itself, so an edit, two lists and a button each have
        // to let Esc through to the window.
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_EQ(TotalText(), "0") << focus;
        EXPECT_TRUE(ChosenLines().empty()) << focus;
        EXPECT_TRUE(ResultLines().empty()) << focus;
    }
}

TEST_F(Tally, DeleteSelectedLines)
{
    const std::vector<std::string> three = {
        "79, Abiyuch, raw, 0.5 cup, 114 Grams",
        "40, Abiyuch, raw, 0.25 cup, 57 Grams",  // commas in NAME: 40 is taken off
        "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams",
    };
    struct Case {
        const char* name;
        std::vector<int> selected;
        std::vector<std::string> left;
        const char* total;
    };
    // Each total is 154 less the calories of the deleted lines: without rows 0 and 2 it is 154 -
    // 79 - 35 = 40, without row 1 it is 154 - 40 = 114.
    const std::vector<Case> cases = {
        {"first and third", {0, 2}, {three[1]}, "40"},
        {"all", {0, 1, 2}, {}, "0"},
        {"none", {}, three, "154"},
        {"second", {1}, {three[0], three[2]}, "114"},
        {"last two", {1, 2}, {three[0]}, "79"},
    };
    for (const Case& c : cases) {
        // Each case deletes lines, so the list and the total are put back first.
        SetLines(three, 154);
        for (int row : c.selected)
            SelectedListView()->SelectLine(row);
        QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
        EXPECT_EQ(ChosenLines(), c.left) << c.name;
        EXPECT_EQ(TotalText(), c.total) << c.name;
    }

    // An empty list: nothing happens.
    SetLines({}, 0);
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    EXPECT_EQ(TotalText(), "0");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Tally, DeleteLeavesTheResultText)
{
    ChooseThreePortions();
    // Taken before the deletion, to show that deleting a portion leaves the result lines as they
    // were.
    const auto result = ResultLines();
    SelectedListView()->SelectLine(2);
    QTest::mouseClick(Button("DeleteButton"), Qt::LeftButton);
    // The third line carries 35 calories: 154 - 35 = 119.
    EXPECT_EQ(TotalText(), "119");
    EXPECT_EQ(ResultLines(), result);
}

TEST_F(Tally, SaveWritesTheTotalAndTheLines)
{
    // An empty list shows no dialog.
    QTest::mouseClick(Button("SaveButton"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());

    ChooseThreePortions();
    Save(Path("diet"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // This refers into dialogs.shown, so it is read only before the next dialog is recorded.
    const FileDialogRequest& request = dialogs.shown[0].request;
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::SaveFile);
    EXPECT_EQ(request.title, "Save Calorie Data as ...");
    EXPECT_EQ(request.filter, "Text files|*.txt");
    EXPECT_EQ(request.fileName, "");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_FALSE(dialogs.shown[0].busyCursor);
    EXPECT_EQ(ReadBytes(Path("diet.txt")), kThreePortionsFile);
    // The chosen name had no point, so the file is diet.txt, and nothing may be left under the
    // bare name.
    EXPECT_FALSE(std::filesystem::exists(Path("diet")));
    // The tally stays.
    EXPECT_EQ(TotalText(), "154");
    EXPECT_EQ(ChosenLines().size(), 3u);

    // Cancelling the dialog writes nothing.
    dialogs.fileAnswers.push_back(std::nullopt);
    QTest::mouseClick(Button("SaveButton"), Qt::LeftButton);
    // One dialog from the first save and one from the cancelled save; the click on the empty list
    // added none.
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // One line: exactly three lines in the file.
    SetLines({"79, Abiyuch, raw, 0.5 cup, 114 Grams"}, 79);
    Save(Path("one.txt"));
    EXPECT_EQ(ReadBytes(Path("one.txt")),
              "Total Calories : 79\r\n\r\n79, Abiyuch, raw, 0.5 cup, 114 Grams\r\n");
}

TEST_F(Tally, TxtAppendedOnlyToAPathWithoutAPoint)
{
    // The folder has a point in its name while the file chosen in it has none, which shows that a
    // point anywhere in the path keeps ".txt" from being added.
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path() / "my.folder"));
    struct Case {
        std::string chosen;
        std::string written;
    };
    const std::vector<Case> cases = {
        {Path("diet"), Path("diet.txt")},
        {Path("diet.log"), Path("diet.log")},
        {Path("my.folder/diet"), Path("my.folder/diet")},
    };
    SetLines({"79, Abiyuch, raw, 0.5 cup, 114 Grams"}, 79);
    for (const Case& c : cases) {
        Save(c.chosen);
        EXPECT_TRUE(std::filesystem::is_regular_file(c.written)) << c.chosen;
        // "Total Calories : 79" is 19 characters, and CR LF makes 21.
        EXPECT_EQ(ReadBytes(c.written).substr(0, 21), "Total Calories : 79\r\n") << c.chosen;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("diet.log.txt")));
    EXPECT_FALSE(std::filesystem::exists(Path("my.folder/diet.txt")));
}

TEST_F(Tally, SecondSaveOffersTheFirstName)
{
    // Each dialog offers the path written by the save before it, with any ".txt" that was added:
    // diet.txt for the second save, other.txt for the third. None of these files exists
    // beforehand, so no question comes between the three dialogs.
    SetLines({"79, Abiyuch, raw, 0.5 cup, 114 Grams"}, 79);
    Save(Path("diet"));
    Save(Path("other.txt"));
    Save(Path("third"));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].request.fileName, "");
    EXPECT_EQ(dialogs.shown[1].request.fileName, Path("diet.txt"));
    EXPECT_EQ(dialogs.shown[2].request.fileName, Path("other.txt"));
}

TEST_F(Tally, AppendedNameOfAnExistingFileIsReplacedOnlyWhenConfirmed)
{
    SetLines({"79, Abiyuch, raw, 0.5 cup, 114 Grams"}, 79);
    WriteBytes(Path("diet.txt"), "keep me\r\n");

    dialogs.confirmAnswers.push_back(false);
    Save(Path("diet"));
    // The file dialog returned "diet", and the question about diet.txt came after it as a second
    // dialog.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].kind, RecordingDialogs::Kind::Confirm);
    EXPECT_EQ(dialogs.shown[1].text,
              Path("diet.txt") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadBytes(Path("diet.txt")), "keep me\r\n");

    dialogs.confirmAnswers.push_back(true);
    Save(Path("diet"));
    EXPECT_EQ(ReadBytes(Path("diet.txt")).substr(0, 19), "Total Calories : 79");

    // A name chosen with its point: the file dialog asked already.
    dialogs.shown.clear();
    Save(Path("diet.txt"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::SaveFile);
}

TEST_F(Tally, FailedSaveKeepsTheOldFileAndTheTally)
{
    ChooseThreePortions();
    // The old text differs from the new tally in total and portions, so even a partly replaced
    // file would be noticed.
    const std::string old = "Total Calories : 12\r\n\r\n12, Old, 1 cup, 10 Grams\r\n";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> fault;
        std::string error;
    };
    // Two points of failure: one while writing, one already at opening. ENOSPC is 28 on Linux and
    // appears as that number, while EROFS gets a text of its own.
    const std::vector<Case> cases = {
        {"full disk",
         [](const std::string& path) { file_faults::FailWriteAfter(path, 30, ENOSPC); },
         ErrorBoxText("I/O error 28")},
        {"read-only file system",
         [](const std::string& path) { file_faults::FailOpen(path, EROFS); },
         ErrorBoxText("File access denied")},
    };
    for (const Case& c : cases) {
        const std::string path = Path("diet.txt");
        // The old file is written before the fault is set, so that the fault strikes the save and
        // not this preparation.
        WriteBytes(path, old);
        c.fault(path);
        dialogs.shown.clear();
        Save(path);
        // The fault is lifted before the file is read back, so the checks see the real contents.
        file_faults::Clear();
        EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{c.error}) << c.name;
        EXPECT_EQ(ReadBytes(path), old) << c.name;
        EXPECT_EQ(TotalText(), "154") << c.name;
        EXPECT_EQ(ChosenLines().size(), 3u) << c.name;
        // Nothing else left in the folder.
        int files = 0;
        // Counts every entry in the folder. One means that diet.txt stands alone, and a leftover
        // partial file would make it two.
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.Path()))
            ++files;
        EXPECT_EQ(files, 1) << c.name;
    }
    // The next save works.
    Save(Path("diet.txt"));
    // The tally survived both failures, so the same three portions can now be saved over the old
    // file.
    EXPECT_EQ(ReadBytes(Path("diet.txt")), kThreePortionsFile);
}

}  // namespace
