// The per-box key hooks: the typed character reaches the handler before the
// box, can be dropped or replaced; key releases are reported.
#include "platform/key_hooks.h"

#include "platform/errors.h"
#include "platform/form.h"
#include "support/recording_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh window and box. The window is a member and owns the box as its Qt parent,
// so the box dies with the fixture and is never deleted by hand.
class KeyHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = new QLineEdit(&window);
        window.show();
        box->setFocus();
    }

    // What the handler saw for one key press; nothing when it saw none.
    std::optional<char> SeenFor(Qt::Key key, Qt::KeyboardModifiers modifiers,
                                const QString& text = {})
    {
        // The handler captures this local by reference and stays installed after the return, so it
        // is valid only during this call. A test that goes on to send keys must set a handler
        // first, as each further call here does.
        std::optional<char> seen;
        SetOnKeyPress(box, [&](char& c) { seen = c; });
        // Without text, keyClick derives the character from the key and sends a press and a
        // release. With text, only a press is sent, built by hand so that it carries exactly that
        // text, such as a euro sign that no key code stands for.
        if (text.isEmpty()) {
            QTest::keyClick(box, key, modifiers);
        } else {
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            // sendEvent delivers before it returns and does not take ownership, so the event can
            // live on the stack and the result is ready below.
            QCoreApplication::sendEvent(box, &press);
        }
        return seen;
    }

    QWidget window;
    QLineEdit* box = nullptr;
};

// Lets through digits, Backspace and Enter; drops the rest.
void DigitsOnly(char& c)
{
    // Writing '\0' through the reference is how a handler drops a character. Control codes fail
    // the test as letters do: Ctrl+V arrives as '\x16' and becomes '\0', which the clipboard test
    // below relies on.
    if (!((c >= '0' && c <= '9') || c == '\b' || c == '\r'))
        c = '\0';
}

}  // namespace

TEST_F(KeyHooksTest, TheHandlerSeesTypedCharactersOnly)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;  // sent as the event's text when given
        // nullopt means the handler was not called at all, which differs from a call with '\0'.
        std::optional<char> seen;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Ctrl with a letter gives the letter's code less 0x40, so V (0x56) arrives as 0x16.
    // Characters above ASCII arrive as one code page 1252 byte: U+20AC becomes 0x80. Delete is
    // expected to stay unseen even though its event carries text.
    const std::vector<Case> cases = {
        {"letter", Qt::Key_A, none, {}, 'a'},
        {"capital", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 'A'},
        {"digit", Qt::Key_7, none, {}, '7'},
        {"point", Qt::Key_Period, none, {}, '.'},
        {"blank", Qt::Key_Space, none, {}, ' '},
        {"Enter", Qt::Key_Return, none, {}, '\r'},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {}, '\r'},
        {"Ctrl+Enter types a line feed", Qt::Key_Return, ctrl, {}, '\n'},
        {"Alt+Enter types nothing", Qt::Key_Return, Qt::AltModifier, {}, std::nullopt},
        {"Backspace", Qt::Key_Backspace, none, {}, '\b'},
        {"Esc", Qt::Key_Escape, none, {}, '\x1b'},
        {"Ctrl+C", Qt::Key_C, ctrl, {}, '\x03'},
        {"Ctrl+V", Qt::Key_V, ctrl, {}, '\x16'},
        {"Ctrl+X", Qt::Key_X, ctrl, {}, '\x18'},
        {"Ctrl+Z", Qt::Key_Z, ctrl, {}, '\x1a'},
        {"Ctrl+V with the window system's text", Qt::Key_V, ctrl, QString(QChar(0x16)), '\x16'},
        {"e acute in code page 1252", Qt::Key_Eacute, none, QString(QChar(0xE9)), '\xE9'},
        {"euro sign in code page 1252", Qt::Key_unknown, none, QString(QChar(0x20AC)), '\x80'},
        {"Tab belongs to the focus chain", Qt::Key_Tab, none, {}, std::nullopt},
        {"Delete types nothing", Qt::Key_Delete, none, QString(QChar(0x7F)), std::nullopt},
        {"arrow", Qt::Key_Left, none, {}, std::nullopt},
        {"Home", Qt::Key_Home, none, {}, std::nullopt},
        {"F1", Qt::Key_F1, none, {}, std::nullopt},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, {}, std::nullopt},
        {"Alt+letter types nothing", Qt::Key_A, Qt::AltModifier, {}, std::nullopt},
        {"Ctrl+digit types nothing", Qt::Key_1, ctrl, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeenFor(c.key, c.modifiers, c.text), c.seen);
    }
}

TEST_F(KeyHooksTest, DroppedCharactersNeverReachTheBox)
{
    SetOnKeyPress(box, DigitsOnly);
    // Of the seven characters only 1, 2 and 3 pass; the letters, the point and the blank are
    // dropped one by one without disturbing their neighbours.
    QTest::keyClicks(box, "1a2.b3 ");
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    // Keys that type nothing still move the cursor and delete.
    QTest::keyClick(box, Qt::Key_Home);
    // Home has put the cursor before the 1, so Delete takes that digit out of "12" and leaves "2".
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("2"));
}

TEST_F(KeyHooksTest, DroppedClipboardShortcutsDoNothing)
{
    // The clipboard holds digits only, so DigitsOnly would have no objection to the pasted text
    // itself; what it must stop is the shortcut's control character.
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    // A box without the hook pastes, so the shortcut does reach boxes here.
    auto* plain = new QLineEdit(&window);
    // A child added to a window that is already visible stays hidden until it is shown.
    plain->show();
    QTest::keyClick(plain, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(plain->text(), QStringLiteral("999"));

    SetOnKeyPress(box, DigitsOnly);
    box->setText(QStringLiteral("12"));
    // With everything selected, each shortcut would leave a trace: paste would turn "12" into
    // "999", cut would empty the box, and copy would put "12" on the clipboard.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // This covers the cut as well as the copy, since either would have overwritten the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("999"));
}

TEST_F(KeyHooksTest, AReplacedCharacterIsTypedInstead)
{
    SetOnKeyPress(box, [](char& c) {
        if (c == ',')
            c = '.';
        if (c == 'a')
            c = '\xE9';
    });
    QTest::keyClicks(box, "1,5a");
    // The handler's byte 0xE9 must come out as U+00E9, so a replacement is read in code page 1252
    // just as typed characters are handed over in it.
    EXPECT_EQ(box->text(), QString::fromUtf8("1.5\u00e9"));
}

TEST_F(KeyHooksTest, SettingTheHandlerAgainReplacesIt)
{
    int first = 0, second = 0;
    SetOnKeyPress(box, [&](char&) { ++first; });
    SetOnKeyPress(box, [&](char&) { ++second; });
    QTest::keyClick(box, Qt::Key_A);
    // Zero shows that the earlier handler is gone, not chained before the new one.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(KeyHooksTest, AFailingHandlerShowsTheErrorAndDropsTheCharacter)
{
    // The recorder has to exist before the keys are sent, so that it collects the error text.
    RecordingDialogs dialogs;
    SetOnKeyPress(box, [](char& c) {
        if (c == 'x')
            throw EConvertError("'x' is not a valid integer value");
    });
    QTest::keyClicks(box, "1x2");
    // The 2 typed after the failure still arrives, so one exception does not disable the hook or
    // the box.
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    // The dialog text ends in a full stop that the thrown message does not have.
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"'x' is not a valid integer value."});
}

TEST_F(KeyHooksTest, EveryReleaseIsReported)
{
    std::vector<KeyRelease> releases;
    SetOnKeyUp(box, [&](const KeyRelease& r) { releases.push_back(r); });
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Left);
    // The last argument marks the release as an auto-repeat, which keyClick does not produce. Left
    // types nothing, yet its release counts too, giving three in all.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QCoreApplication::sendEvent(box, &repeat);
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[0].key, Qt::Key_Return);
    EXPECT_FALSE(releases[0].autoRepeat);
    EXPECT_EQ(releases[1].key, Qt::Key_Left);
    EXPECT_EQ(releases[2].key, Qt::Key_A);
    EXPECT_TRUE(releases[2].autoRepeat);
}

TEST_F(KeyHooksTest, AFailingReleaseHandlerShowsTheError)
{
    RecordingDialogs dialogs;
    SetOnKeyUp(box, [](const KeyRelease&) { throw EZeroDivide(); });
    QTest::keyClick(box, Qt::Key_A);
    // The press was handled before the release handler threw, so the typed letter stays.
    EXPECT_EQ(box->text(), QStringLiteral("a"));
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{"Floating point division by zero."});
}

// In a window with a default button, Enter goes to the button while it is
// enabled (the box's handler never sees it) and to the box while it is not;
// the release reaches the box either way.
TEST(KeyHooksInAForm, EnterReachesTheBoxOnlyWhileTheDefaultButtonCannotTakeIt)
{
    TForm form;
    auto* layout = new QVBoxLayout(&form);
    auto* box = new QLineEdit(&form);
    auto* accept = new QPushButton(QStringLiteral("Accept"), &form);
    layout->addWidget(box);
    layout->addWidget(accept);
    form.SetDefaultButton(accept);
    // The counters run on through both halves of the test, so the second set of expected values
    // includes the first.
    int accepted = 0, enterTyped = 0, enterReleased = 0;
    QObject::connect(accept, &QPushButton::clicked, [&] { ++accepted; });
    SetOnKeyPress(box, [&](char& c) {
        if (c == '\r')
            ++enterTyped;
    });
    SetOnKeyUp(box, [&](const KeyRelease& r) {
        if (r.key == Qt::Key_Return)
            ++enterReleased;
    });
    form.show();
    box->setFocus();

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(enterTyped, 0);
    EXPECT_EQ(enterReleased, 1);

    // Disabling the button sends the next Enter to the box: accepted stays at 1, enterTyped goes
    // from 0 to 1, and enterReleased rises to 2.
    accept->setEnabled(false);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(enterTyped, 1);
    EXPECT_EQ(enterReleased, 2);
}
