// The default error handler: the error box text, the application title, the
// guard around every handler, and the busy cursor guard.
#include "platform/error_handler.h"

#include "platform/busy_cursor.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "support/recording_dialogs.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Follows a failure from the throw inside a handler to the text in the error box, and checks the
// busy cursor around it. ErrorBoxText is tested directly, while the Guarded tests throw real
// exceptions and read the box from a RecordingDialogs. That recorder replaces the current Dialogs
// while it lives and logs requests in shown, so it must exist before the handler runs. The
// override cursor is application-wide state, so a test that changes it has to leave it as it was.
TEST(ErrorBoxText, APointIsAppendedAfterACharacterThatComesAfterThePoint)
{
    struct Case {
        std::string message;
        std::string shown;
    };
    // The last character is compared with '.', code 46: "slash/" ends in 47 and gains a point,
    // "dash-" ends in 45 and does not. The byte E9 must count as 233; as a signed char it would be
    // -23 and sort before the point. An empty message has no last character and stays empty.
    const std::vector<Case> cases = {
        {"File not found", "File not found."},
        {"I/O error 28", "I/O error 28."},  // '8' comes after '.'
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"abc.", "abc."},       // ends in the point itself
        {"x)", "x)"},           // ')' comes before '.'
        {"dash-", "dash-"},     // '-' is right before '.'
        {"slash/", "slash/."},  // '/' is right after '.'
        {"ends in a blank ", "ends in a blank "},
        {"question?", "question?."},
        {"caf\xE9", "caf\xE9."},  // bytes above 127 come after '.'
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

TEST(Guarded, AnErrorGoesToTheErrorBoxAndSkipsTheRestOfTheHandler)
{
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain pointer, so each row can throw a type
        // of its own, even an int.
        void (*raise)();
        std::string shown;
    };
    // The NUL row gives its lengths explicitly because a string built from a bare literal would
    // stop at the NUL: 6 bytes go in, and 7 come back with the opening quote. "Out of range."
    // already ends in a point and gets no second one.
    const std::vector<Case> cases = {
        {"conversion", [] { throw EConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value."},
        {"file", [] { throw EInOutError(2); }, FileErrorText(2) + "."},
        {"arithmetic", [] { throw EZeroDivide(); }, "Floating point division by zero."},
        {"any standard error", [] { throw std::runtime_error("Out of range."); }, "Out of range."},
        // A pasted number text may hold a NUL; the message keeps every byte.
        {"number text with a NUL", [] { StrToInt(std::string("12\0abc", 6)); },
         std::string("'12\0abc", 7) + "' is not a valid integer value."},
        {"memory ran out", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"file system library",
         [] {
             // The box text must come from the error code, not from what(), which would bring in
             // "cannot get current path".
             throw std::filesystem::filesystem_error(
                 "cannot get current path",
                 std::make_error_code(std::errc::no_such_file_or_directory));
         },
         "File not found."},
        {"something else", [] { throw 42; }, "Unknown error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDialogs dialogs;
        bool restRan = false;
        Guarded([&] {
            c.raise();
            restRan = true;
        });
        EXPECT_FALSE(restRan);
        // Comparing the whole list also proves that there was exactly one error box.
        EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{c.shown});
    }
}

TEST(Guarded, AHandlerThatSucceedsShowsNothing)
{
    RecordingDialogs dialogs;
    bool ran = false;
    Guarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    // Checks shown rather than Errors(), so a dialog of another kind would fail the test too.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(Guarded, TheBusyCursorOfAFailingHandlerIsGoneBeforeTheErrorBox)
{
    RecordingDialogs dialogs;
    Guarded([] {
        // Unwinding destroys this guard before a catch clause outside the handler runs, so a box
        // opened from there sees the normal cursor.
        BusyCursor busy;
        throw EInOutError(5);
    });
    // Must stop the test here, since shown[0] does not exist if nothing was recorded.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.shown[0].busyCursor);
    EXPECT_FALSE(BusyCursorShown());
}

TEST(BusyCursor, ShownWhileTheGuardLivesAndRestoredOnce)
{
    ASSERT_FALSE(BusyCursorShown());
    {
        BusyCursor outer;
        EXPECT_TRUE(BusyCursorShown());
        {
            BusyCursor inner;
            inner.Restore();
            inner.Restore();  // a second restore does not end the outer one
            EXPECT_TRUE(BusyCursorShown());
        }
        EXPECT_TRUE(BusyCursorShown());  // nor does the end of a restored guard
    }
    EXPECT_FALSE(BusyCursorShown());
    // Qt stacks override cursors; null means the stack is empty, so no guard left an entry behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, AnotherOverrideCursorIsNotBusy)
{
    // An override alone is not enough to count as busy: its shape matters.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    EXPECT_FALSE(BusyCursorShown());
    {
        BusyCursor busy;
        EXPECT_TRUE(BusyCursorShown());
    }
    EXPECT_FALSE(BusyCursorShown());
    QGuiApplication::restoreOverrideCursor();
}

TEST(RecordingDialogs, RecordsWhatItIsAskedAndAnswersFromItsQueues)
{
    RecordingDialogs dialogs;
    dialogs.confirmAnswers = {false};
    // Open and save requests draw from this one queue in order: OpenFile takes a.txt, the first
    // SaveFile the cancel, the second b.txt.
    dialogs.fileAnswers = {std::string("/tmp/a.txt"), std::nullopt, std::string("/tmp/b.txt")};
    QFont bold;
    bold.setBold(true);
    dialogs.fontAnswers = {FontChoice{bold, QColor(Qt::red)}};
    FileDialogRequest request;
    request.title = "Open";
    request.fileName = "PORTDAT";
    EXPECT_FALSE(Dialogs::Current().Confirm("Sure?"));
    EXPECT_TRUE(Dialogs::Current().Confirm("Again?"));  // an empty queue says Yes
    EXPECT_EQ(Dialogs::Current().OpenFile(request), std::optional<std::string>("/tmp/a.txt"));
    EXPECT_EQ(Dialogs::Current().SaveFile(request), std::nullopt);  // a queued cancel
    EXPECT_EQ(Dialogs::Current().SaveFile(request), std::optional<std::string>("/tmp/b.txt"));
    EXPECT_EQ(Dialogs::Current().SaveFile(request), std::nullopt);  // an empty queue cancels
    const std::optional<FontChoice> font =
        Dialogs::Current().ChooseFont({QFont(), QColor(Qt::blue)});
    ASSERT_TRUE(font.has_value());
    EXPECT_TRUE(font->font.bold());
    EXPECT_EQ(font->color, QColor(Qt::red));
    EXPECT_EQ(Dialogs::Current().ChooseFont({}), std::nullopt);
    {
        BusyCursor busy;
        Dialogs::Current().ShowMessage("Done");
    }
    // Two confirmations (0-1), four file requests (2-5), two font requests (6-7) and the message
    // (8) make nine.
    ASSERT_EQ(dialogs.shown.size(), 9u);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::Confirm);
    EXPECT_EQ(dialogs.shown[0].text, "Sure?");
    EXPECT_EQ(dialogs.shown[2].kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.shown[2].text, "Open");
    EXPECT_EQ(dialogs.shown[2].request.fileName, "PORTDAT");
    EXPECT_EQ(dialogs.shown[3].kind, RecordingDialogs::Kind::SaveFile);
    EXPECT_EQ(dialogs.shown[6].kind, RecordingDialogs::Kind::ChooseFont);
    EXPECT_EQ(dialogs.shown[6].font.color, QColor(Qt::blue));  // the font it was offered
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"Done"});
    // The flag is taken at the time of the call; the guard is already gone when it is read here.
    EXPECT_TRUE(dialogs.shown[8].busyCursor);
    EXPECT_FALSE(dialogs.shown[0].busyCursor);
}

TEST(RecordingDialogs, PutsBackTheSeamItReplaced)
{
    Dialogs& real = Dialogs::Current();
    {
        RecordingDialogs outer;
        {
            // Recorders nest, so each must put back the one it found, not a fixed default.
            RecordingDialogs inner;
            EXPECT_EQ(&Dialogs::Current(), &inner);
            ShowDefaultError("Inner");
        }
        EXPECT_EQ(&Dialogs::Current(), &outer);
        ShowDefaultError("Outer");
        // "Inner" is absent because it went to the inner recorder alone.
        EXPECT_EQ(outer.Errors(), std::vector<std::string>{"Outer."});
    }
    EXPECT_EQ(&Dialogs::Current(), &real);
}
