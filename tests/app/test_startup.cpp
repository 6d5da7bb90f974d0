// Starting the program as a user does: the three windows in their order, the
// main window's size and shape, the food list with and without portdat.1, an
// unreadable portdat.1, and the ends of the program.
#include "app/startup.h"
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/progress_window_watcher.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "platform/errors.h"
#include "support/file_faults.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Calls CreateProgramWindows, and in one test RunProgramLoop, in a temporary folder and compares
// the global windows and lists they leave behind. Watchers and planted faults are set up before
// that call, because start-up does its work inside it and cannot be observed afterwards. Error
// boxes are recorded in dialogs, where the tests compare their text and number. Since the windows
// and lists are globals, the fixture releases them after each test so that nothing carries over.
// The number here is the food count expected when portdat.1 adds nothing.
constexpr int BuiltInEntries = 5999;

// Error boxes that also note whether the main window was on the screen when
// each was shown.
class StartUpDialogs : public RecordingDialogs {
public:
    // One entry per ShowError call, in call order, so entry 0 belongs to the first error shown.
    std::vector<bool> mainWindowVisibleAtError;
    void ShowError(const std::string& text) override
    {
        // A null Form1 counts as not visible, because an error can come up before the main window
        // has been made.
        mainWindowVisibleAtError.push_back(Form1 != nullptr && Form1->isVisible());
        RecordingDialogs::ShowError(text);
    }
};

// Notes, when the main window first shows, which of the two dialogs exist.
class CreationOrderWatcher : public QObject {
public:
    // The filter sits on the application because the main window does not exist yet; there it sees
    // the events of windows made later too. The QApplication must already exist.
    CreationOrderWatcher() { qApp->installEventFilter(this); }
    ~CreationOrderWatcher() override { qApp->removeEventFilter(this); }
    bool mainWindowShown = false;
    // Starts as true so that a main window that never shows also fails a check that expects false.
    bool dialogsExistedWhenShown = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first show counts: once mainWindowShown is set, later show events leave the
        // noted answer alone.
        if (event->type() == QEvent::Show && !mainWindowShown && qobject_cast<TForm1*>(watched)) {
            mainWindowShown = true;
            dialogsExistedWhenShown = PortionForm != nullptr || EditForm != nullptr;
        }
        // False passes the event on to its receiver; true would swallow it and change the start-up
        // being watched.
        return false;
    }
};

// Starts in an empty temporary folder, as if the program were started there.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    // Runs after a failed ASSERT as well, so neither the windows nor a planted fault reach the
    // next test.
    void TearDown() override
    {
        ReleaseProgram();
        file_faults::Clear();
    }
    std::string PortDatPath() const { return folder.PortDat().string(); }
    void WritePortDat(const std::string& bytes) const
    {
        // Binary mode keeps the CR LF pairs as given. The stream closes when the method returns,
        // so the bytes are in the file before start-up reads it.
        std::ofstream out(PortDatPath(), std::ios::binary);
        out << bytes;
    }

    EmptyProgramFolder folder;
    StartUpDialogs dialogs;
};

TEST_F(StartUpTest, WithoutPortDatTheMainWindowShowsFirstWithTheBuiltInFoods)
{
    ProgressWindowWatcher progress;
    CreationOrderWatcher order;
    // The watcher takes a pointer that is not null as an existing dialog, so a value left over
    // here would give a wrong answer.
    PortionForm = nullptr;
    EditForm = nullptr;
    CreateProgramWindows();

    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(order.mainWindowShown);
    EXPECT_FALSE(order.dialogsExistedWhenShown);
    EXPECT_TRUE(Form1->isVisible());
    ASSERT_NE(PortionForm, nullptr);
    ASSERT_NE(EditForm, nullptr);
    EXPECT_FALSE(PortionForm->isVisible());
    EXPECT_FALSE(EditForm->isVisible());

    EXPECT_EQ(progress.shown, 0);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_NE(EditFormUnit::FoodList, nullptr);
    EXPECT_EQ(EditFormUnit::FoodList->Count(), BuiltInEntries);
    // The three search lists must exist, be empty and keep the order in which words are added, so
    // none of them may be sorted.
    for (TStringList* list :
         {unit1::SearchTerms.get(), unit1::CandidateList.get(), unit1::MinusWords.get()}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), 0);
        EXPECT_FALSE(list->Sorted());
    }
    EXPECT_EQ(unit1::ProgramFolder, std::filesystem::current_path().string());
    EXPECT_EQ(EditFormUnit::ProgramFolder, unit1::ProgramFolder);
    EXPECT_EQ(Form1->focusWidget(), Form1->ui()->Edit);
}

TEST_F(StartUpTest, PortDatIsReadUnderTheProgressWindowBeforeTheMainWindowShows)
{
    WritePortDat("Zzfood one*1*cup*100*50\r\nZzfood two*2*oz*56*120\r\n");
    ProgressWindowWatcher progress;
    CreationOrderWatcher order;
    CreateProgramWindows();
    EXPECT_EQ(progress.shown, 1);
    EXPECT_TRUE(order.mainWindowShown);
    // Both lines are well formed and new to the list, so each adds one entry: 5999 + 2 = 6001.
    EXPECT_EQ(EditFormUnit::FoodList->Count(), BuiltInEntries + 2);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartUpTest, UnreadablePortDatShowsOneErrorAndStartUpGoesOn)
{
    WritePortDat("Zzfood one*1*cup*100*50\r\n");
    // The open is made to report EACCES through the fault seam. Taking away the file's permissions
    // would not do, since root can open such a file anyway.
    file_faults::FailOpen(PortDatPath(), EACCES);
    CreateProgramWindows();

    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_EQ(dialogs.Errors()[0], "File access denied.");
    ASSERT_EQ(dialogs.mainWindowVisibleAtError.size(), 1u);
    // False shows that the box came up before the main window was on the screen; the lines further
    // down check that start-up still went on to show it.
    EXPECT_FALSE(dialogs.mainWindowVisibleAtError[0]);
    EXPECT_FALSE(dialogs.shown[0].busyCursor);
    EXPECT_FALSE(ProgressWindowWatcher::AnyProgressWindowLeft());

    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(EditFormUnit::FoodList->Count(), BuiltInEntries);
    EXPECT_NE(unit1::SearchTerms, nullptr);
    EXPECT_NE(unit1::CandidateList, nullptr);
    EXPECT_NE(unit1::MinusWords, nullptr);
}

TEST_F(StartUpTest, AFolderRemovedAfterItWasEnteredShowsOneErrorAndStartUpGoesOn)
{
    // The shell entered the folder, then it was removed; a portdat.1 in the
    // folder above must not be taken in its place.
    WritePortDat("Zzfood one*1*cup*100*50\r\n");
    const std::filesystem::path gone = folder.Path() / "gone";
    std::filesystem::create_directory(gone);
    // Linux lets a process remove the folder it is standing in. Asking for the current path
    // afterwards fails with ENOENT, so the order of entering first and removing second matters.
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);

    CreateProgramWindows();

    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"File not found."});
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Form1->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window gets its usual size in spite of the error: 20 less than the screen's width, and
    // 474 - 19 = 455 high.
    EXPECT_EQ(Form1->size(), QSize(screen.width() - 20, 474 - 19));
    EXPECT_FALSE(Form1->mask().isEmpty());
    ASSERT_NE(EditFormUnit::FoodList, nullptr);
    // A count of 6000 would mean that the line in the parent folder's portdat.1 had been taken.
    EXPECT_EQ(EditFormUnit::FoodList->Count(), BuiltInEntries);
    EXPECT_NE(unit1::SearchTerms, nullptr);
    EXPECT_NE(unit1::CandidateList, nullptr);
    EXPECT_NE(unit1::MinusWords, nullptr);

    // The search works; portdat.1 has no place, and naming it is a file error.
    Form1->ui()->Edit->setText(QStringLiteral("egg"));
    QTest::mouseClick(Form1->ui()->SearchButton, Qt::LeftButton);
    EXPECT_GT(Form1->SearchResults()->rowCount(), 0);
    // Still the one error from start-up, so the search raised none of its own.
    EXPECT_EQ(dialogs.Errors().size(), 1u);
    try {
        // The call has to raise; the line after it is reached only when a name comes back, and
        // then fails the test.
        EditFormUnit::PortDatFileName();
        ADD_FAILURE() << "portdat.1 was given a place";
    } catch (const EInOutError& error) {
        // The exception's message has no full stop, while the text in the error box above ends
        // with one.
        EXPECT_EQ(error.Message(), "File not found");
    }
}

TEST_F(StartUpTest, MainWindowIsCaptionlessRoundedFixedAndCentred)
{
    CreateProgramWindows();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TForm1& window = *Form1;

    EXPECT_EQ(window.size(), QSize(screen.width() - 20, 474 - 19));
    // Equal minimum and maximum sizes are what keep a Qt window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // With a width of screen minus 20, starting 10 in leaves 10 free on the right as well.
    EXPECT_EQ(window.x(), screen.x() + 10);
    // The division drops a half pixel: on a screen 600 high, (600 - 455) / 2 gives 72.
    EXPECT_EQ(window.y(), screen.y() + (screen.height() - window.height()) / 2);
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_FALSE(window.windowIcon().isNull());

    // The outline: a rectangle whose corners are quarters of a 40 x 40 ellipse.
    const QRegion outline = window.mask();
    const int w = window.width();
    const int h = window.height();
    struct Spot {
        QPoint at;
        bool inside;
    };
    // The corner's curve has radius 20 around (20, 20). The point (5, 5) lies about 21.2 from that
    // centre and is outside; (7, 7) lies about 18.4 from it and is inside. The points on the edges
    // check that the mask reaches the window's border between the corners.
    for (const Spot& spot : {Spot{{0, 0}, false}, Spot{{w - 1, 0}, false}, Spot{{0, h - 1}, false},
                             Spot{{w - 1, h - 1}, false}, Spot{{5, 5}, false}, Spot{{20, 0}, true},
                             Spot{{0, 20}, true}, Spot{{7, 7}, true}, Spot{{w / 2, h / 2}, true},
                             Spot{{w - 1, h / 2}, true}, Spot{{w / 2, h - 1}, true}}) {
        SCOPED_TRACE(testing::Message() << spot.at.x() << "," << spot.at.y());
        EXPECT_EQ(outline.contains(spot.at), spot.inside);
    }
    EXPECT_EQ(outline.boundingRect(), QRect(0, 0, w, h));

    // It is set once: a later change of the window's size keeps it.
    window.setFixedSize(620, 455);
    EXPECT_EQ(window.mask(), outline);
}

struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas may capture nothing; they reach the window through
    // the global Form1.
    void (*end)();
};

TEST_F(StartUpTest, ExitCommandsAndClosingEndTheLoopAndReleaseTheListsAfterIt)
{
    const std::vector<EndCase> cases = {
        {"Exit", [] { QTest::mouseClick(Form1->ui()->Button1, Qt::LeftButton); }},
        {"x", [] { QTest::mouseClick(Form1->ui()->ExitButton, Qt::LeftButton); }},
        {"closed by the window system", [] { Form1->close(); }},
    };
    for (const EndCase& endCase : cases) {
        SCOPED_TRACE(endCase.name);
        CreateProgramWindows();
        TForm1* window = Form1;
        bool listsAliveAfterExit = true;
        bool ran = false;
        // Only queued here; it fires once RunProgramLoop handles events, so the end command
        // arrives inside the running loop as a user's click would. The locals captured by
        // reference outlive the loop, which returns within this round.
        QTimer::singleShot(0, window, [&] {
            endCase.end();
            // An event queued after the exit command still finds the lists.
            QTimer::singleShot(0, window, [&] {
                listsAliveAfterExit =
                    EditFormUnit::FoodList != nullptr && unit1::SearchTerms != nullptr &&
                    unit1::CandidateList != nullptr && unit1::MinusWords != nullptr;
            });
            ran = true;
        });
        // A loop that would not end fails the test rather than hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        bool guardFired = false;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guardFired = true;
            QCoreApplication::quit();
        });
        guard.start(10000);
        RunProgramLoop();
        guard.stop();

        EXPECT_TRUE(ran);
        EXPECT_FALSE(guardFired);
        EXPECT_TRUE(listsAliveAfterExit);
        EXPECT_TRUE(dialogs.shown.empty()) << "nothing is asked";
        // Nothing in this test calls ReleaseProgram, so these null pointers show that
        // RunProgramLoop released windows and lists before returning. The next round relies on
        // that when it creates them anew.
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(PortionForm, nullptr);
        EXPECT_EQ(EditForm, nullptr);
        EXPECT_EQ(EditFormUnit::FoodList, nullptr);
        EXPECT_EQ(unit1::SearchTerms, nullptr);
        EXPECT_EQ(unit1::CandidateList, nullptr);
        EXPECT_EQ(unit1::MinusWords, nullptr);
    }
}

}  // namespace
