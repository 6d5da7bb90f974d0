// TForm: the modal showing, the close actions and the default and cancel
// buttons, driven through real widgets.
#include "platform/form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A form whose close handler records what it is passed and answers as told.
class ProbeForm : public TForm {
public:
    // Each widget gets the form as its parent, so Qt deletes it with the form and the member
    // pointers own nothing.
    ProbeForm()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        other = new QPushButton(QStringLiteral("Other"), this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        layout->addWidget(other);
    }

    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* other;

    // Read afresh at each close, so a test can refuse one close and allow the next.
    TCloseAction answer = TCloseAction::caHide;
    int resultToSet = 0;              // set by the close handler when non-zero
    std::vector<int> closeSawResult;  // ModalResult as each close handler saw it
    // Runs last in FormClose, when the action is already written; changing answer from here
    // affects the next close only.
    std::function<void()> onClose;

protected:
    // The incoming result is recorded before resultToSet can replace it, so closeSawResult holds
    // what the form passed in, not what the handler made of it.
    void FormClose(TCloseAction& action) override
    {
        EXPECT_EQ(action, TCloseAction::caHide);  // the default action
        closeSawResult.push_back(ModalResult());
        if (resultToSet != 0)
            SetModalResult(resultToSet);
        action = answer;
        if (onClose)
            onClose();
    }
};

// Puts a step in the event queue with a zero timer. ShowModal blocks its caller, so a step that
// must act during the showing has to be queued before the call; the modal event loop then runs it.
void Later(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

}  // namespace

TEST(FormModal, ShowModalReturnsTheResultAButtonSets)
{
    ProbeForm form;
    QObject::connect(form.ok, &QPushButton::clicked, &form, [&] { form.SetModalResult(255); });
    form.SetModalResult(7);  // a stale result from before does not end the new showing
    bool wasModal = false;
    // Starts at -1 so that the 0 expected later can only come from the queued step, which also
    // proves that the stale 7 was cleared.
    int resultWhileShown = -1;
    Later([&] {
        wasModal = form.isVisible() && form.windowModality() == Qt::ApplicationModal;
        resultWhileShown = form.ModalResult();
        QTest::mouseClick(form.ok, Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), 255);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(resultWhileShown, 0);
    EXPECT_FALSE(form.isVisible());
    // The result outlasts the showing and can still be read after ShowModal returns.
    EXPECT_EQ(form.ModalResult(), 255);
    // Ending the showing passes the close handler once, with the result set.
    EXPECT_EQ(form.closeSawResult, std::vector<int>{255});
    // Modality belongs to the showing alone; left in place, it would make a later plain show()
    // block the other windows.
    EXPECT_NE(form.windowModality(), Qt::ApplicationModal);
}

TEST(FormModal, WindowSystemCloseOfAModalShowing)
{
    struct Case {
        const char* name;
        int resultToSet;
        int expected;
    };
    // A close from the window system brings no result, so 0 would be left over; ShowModal then
    // reports mrCancel. A result set in the close handler, such as 255, wins over that.
    const std::vector<Case> cases = {
        {"no result of its own: cancelled", 0, mrCancel},
        {"the close handler sets the result", 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm form;
        form.resultToSet = c.resultToSet;
        Later([&] { form.close(); });
        EXPECT_EQ(form.ShowModal(), c.expected);
        EXPECT_EQ(form.closeSawResult.size(), 1u);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(FormModal, CloseHandlerCanKeepTheModalWindowOpen)
{
    ProbeForm form;
    // The first close is refused, so ShowModal keeps running. The step queued by onClose then
    // allows closing and sets 255, which passes the handler a second time and ends the showing,
    // hence two closes.
    form.answer = TCloseAction::caNone;
    int closes = 0;
    form.onClose = [&] {
        ++closes;
        // Only the first close queues a step. One queued by the second could run after the test,
        // when the locals it refers to are gone.
        if (closes == 1) {
            // Still open: the result went back to 0 and the showing goes on.
            Later([&] {
                // Being queued, this looks at the form after the refused close has finished, not
                // from within the handler.
                EXPECT_TRUE(form.isVisible());
                EXPECT_EQ(form.ModalResult(), 0);
                form.answer = TCloseAction::caHide;
                form.SetModalResult(255);
            });
        }
    };
    Later([&] { form.close(); });
    EXPECT_EQ(form.ShowModal(), 255);
    EXPECT_EQ(closes, 2);
}

TEST(FormModal, FreeOnCloseReleasesTheFormAfterTheShowing)
{
    // A QPointer turns null when its object is destroyed, which lets the test see the release
    // without touching freed memory.
    QPointer<ProbeForm> form = new ProbeForm;
    form->answer = TCloseAction::caFree;
    Later([&] { form->SetModalResult(255); });
    EXPECT_EQ(form->ShowModal(), 255);
    ASSERT_FALSE(form.isNull());  // the caller may still read the form
    // No event loop is running at this point, so the pending deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(FormClose, EveryCloseOfAShownWindowPassesTheHandler)
{
    struct Case {
        const char* name;
        TCloseAction action;
        bool visibleAfter;
        bool minimizedAfter;
        bool freed;
    };
    // Qt counts a minimised window as visible, which is why the caMinimize row expects true in
    // both columns.
    const std::vector<Case> cases = {
        {"caHide hides", TCloseAction::caHide, false, false, false},
        {"caNone keeps it open", TCloseAction::caNone, true, false, false},
        {"caMinimize minimises", TCloseAction::caMinimize, true, true, false},
        {"caFree hides and releases", TCloseAction::caFree, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<ProbeForm> form = new ProbeForm;
        form->answer = c.action;
        form->show();
        // These windows are shown without ShowModal, so the close handler must run for ordinary
        // showings as well.
        form->close();
        // Holds for caFree too: the form is not deleted inside close() but by the deferred
        // deletion delivered below.
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(form->closeSawResult.size(), 1u);
        EXPECT_EQ(form->isVisible(), c.visibleAfter);
        EXPECT_EQ(form->isMinimized(), c.minimizedAfter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), c.freed);
        // Frees the forms that were only hidden, minimised or kept open; for the caFree row the
        // pointer is null and delete does nothing.
        delete form.data();
    }
}

namespace {

// A shown form with a default ("OK") and a cancel button, counting what each
// key press does.
class FormKeys : public ::testing::Test {
protected:
    // Counts clicks and returnPressed separately, so a test can tell whether a key was taken by a
    // button or reached the box. The form must be shown and active before any key is sent.
    void SetUp() override
    {
        form.SetDefaultButton(form.ok);
        form.SetCancelButton(form.cancel);
        QObject::connect(form.ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(form.cancel, &QPushButton::clicked, [this] { ++cancelClicks; });
        QObject::connect(form.other, &QPushButton::clicked, [this] { ++otherClicks; });
        QObject::connect(form.edit, &QLineEdit::returnPressed, [this] { ++returnPressed; });
        form.show();
        form.activateWindow();
        // Shortcuts act only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Tests start with the focus in the box, where an Enter that no button takes shows up as
        // returnPressed.
        form.edit->setFocus();
    }

    ProbeForm form;
    int okClicks = 0;
    int cancelClicks = 0;
    int otherClicks = 0;
    int returnPressed = 0;
};

}  // namespace

TEST_F(FormKeys, EnterAndEscGoToTheDefaultAndCancelButtonsOnlyWithoutModifiers)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool okEnabled;
        bool cancelEnabled;
        bool onOtherButton;  // the key goes to the focused "Other" button, not the box
        // Expected counts after one key press; returns is for the edit box.
        int ok, cancel, other, returns;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A plain Enter goes to the default button if that is enabled, unless another button has the
    // focus, which is then pressed itself. Keypad Enter carries KeypadModifier by nature, so that
    // one must not count as a modifier. With Shift, Ctrl or Alt the form leaves Enter alone: the
    // box reports it, while a focused button ignores Shift+Enter.
    const std::vector<Case> cases = {
        {"Enter presses the default button", Qt::Key_Return, none, true, true, false, 1, 0, 0, 0},
        {"keypad Enter too", Qt::Key_Enter, Qt::KeypadModifier, true, true, false, 1, 0, 0, 0},
        {"disabled default: Enter reaches the box", Qt::Key_Return, none, false, true, false, 0, 0,
         0, 1},
        {"Shift+Enter reaches the box", Qt::Key_Return, Qt::ShiftModifier, true, true, false, 0, 0,
         0, 1},
        {"Ctrl+Enter reaches the box", Qt::Key_Return, Qt::ControlModifier, true, true, false, 0, 0,
         0, 1},
        {"Alt+Enter reaches the box", Qt::Key_Return, Qt::AltModifier, true, true, false, 0, 0, 0,
         1},
        {"Esc presses the cancel button", Qt::Key_Escape, none, true, true, false, 0, 1, 0, 0},
        {"disabled cancel: Esc does nothing", Qt::Key_Escape, none, true, false, false, 0, 0, 0, 0},
        {"Shift+Esc does nothing", Qt::Key_Escape, Qt::ShiftModifier, true, true, false, 0, 0, 0,
         0},
        {"Enter on a focused button presses it", Qt::Key_Return, none, true, true, true, 0, 0, 1,
         0},
        {"Enter on a focused button, no default", Qt::Key_Return, none, false, true, true, 0, 0, 1,
         0},
        {"Shift+Enter on a focused button: nothing", Qt::Key_Return, Qt::ShiftModifier, true, true,
         true, 0, 0, 0, 0},
        {"Esc on a focused button presses cancel", Qt::Key_Escape, none, true, true, true, 0, 1, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one form, so the counters and the enabled states are set anew for each.
        okClicks = cancelClicks = otherClicks = returnPressed = 0;
        form.ok->setEnabled(c.okEnabled);
        form.cancel->setEnabled(c.cancelEnabled);
        // The cast gives both branches a common type; the two widget pointer types do not convert
        // to each other.
        QWidget* target = c.onOtherButton ? static_cast<QWidget*>(form.other) : form.edit;
        target->setFocus();
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(okClicks, c.ok);
        EXPECT_EQ(cancelClicks, c.cancel);
        EXPECT_EQ(otherClicks, c.other);
        EXPECT_EQ(returnPressed, c.returns);
        EXPECT_TRUE(form.isVisible());  // the dialog's own Esc never closes the window
        // Never cleared between rows, so it also covers the keys sent earlier.
        EXPECT_TRUE(form.closeSawResult.empty());
    }
}

TEST_F(FormKeys, EscWithoutACancelButtonLeavesTheWindowOpen)
{
    // Passing null takes the role away from the button, which itself stays visible and enabled.
    form.SetCancelButton(nullptr);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    // Sent straight to the form this time, without a child widget receiving it first.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.closeSawResult.empty());
    EXPECT_EQ(cancelClicks, 0);
}

TEST_F(FormKeys, HiddenButtonsTakeNoKey)
{
    // A button hidden with its part of the window (a page not shown) cannot
    // take the focus, so neither Enter nor Esc presses it; shown again, it does.
    form.ok->hide();
    form.cancel->hide();
    QTest::keyClick(form.edit, Qt::Key_Return);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 0);
    // The Enter that the hidden default button could not take went on to the box.
    EXPECT_EQ(returnPressed, 1);
    form.ok->show();
    form.cancel->show();
    // The buttons keep their roles while hidden; SetDefaultButton and SetCancelButton are not
    // called again.
    QTest::keyClick(form.edit, Qt::Key_Return);
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 1);
}

TEST_F(FormKeys, ATakenKeyIsNotStolenByAShortcut)
{
    int shortcutFired = 0;
    // Before firing a shortcut, Qt offers the key to the focused widget as a ShortcutOverride
    // event. A key claimed there arrives as a normal key press and the shortcut stays silent.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), &form);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcutFired; });
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(shortcutFired, 0);
    // A key the form does not take is the window's to use.
    form.ok->setEnabled(false);
    // The click count stays at 1 from the first Enter, and the shortcut now fires because nothing
    // claimed the key.
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(shortcutFired, 1);
}

TEST_F(FormKeys, KeysOfAnotherWindowAreLeftAlone)
{
    // A second top-level window with no tie to the form, although the form's default button is
    // enabled and could take an Enter.
    QWidget elsewhere;
    auto* box = new QLineEdit(&elsewhere);
    int otherReturns = 0;
    QObject::connect(box, &QLineEdit::returnPressed, [&] { ++otherReturns; });
    elsewhere.show();
    // The key is sent directly to the box, so this window need not be active.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(otherReturns, 1);
}

TEST_F(FormKeys, ModalShowingEndsThroughTheCancelButton)
{
    // SetUp has already shown the form as an ordinary window; it is hidden so that ShowModal
    // begins a showing of its own.
    form.hide();
    // Adds to the counting connection from SetUp, so one click both counts and sets the result.
    QObject::connect(form.cancel, &QPushButton::clicked, &form,
                     [this] { form.SetModalResult(-1); });
    Later([this] {
        form.edit->setFocus();
        QTest::keyClick(form.edit, Qt::Key_Escape);
    });
    // A negative result ends the showing and is returned unchanged, just like a positive one.
    EXPECT_EQ(form.ShowModal(), -1);
    EXPECT_EQ(cancelClicks, 1);
}
