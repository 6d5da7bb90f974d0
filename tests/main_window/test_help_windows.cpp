// The main help window and the "Software Preview" window, opened from the main
// window's "Help" and "Software" buttons: their frames and layouts, the keys
// and the close box that end them, a fresh window at every opening, the links
// and the pictures.
#include "main_window/AdFormUnit.h"
#include "main_window/HelpFormUnit.h"
#include "main_window/unit1.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "support/recording_link_opener.h"
#include "ui_AdForm.h"
#include "ui_HelpForm.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Opens the help window and the preview window through the main window's buttons and checks them
// while they are shown and after they are gone. The click on a button does not return until the
// window has closed, so PressHelp and PressSoftware first start a timer through WhenShown, which
// runs the test's step inside that click. What the step and a HideWatcher note goes into a Seen,
// which outlives the window. The module variables HelpForm and AdForm lead to the open window and
// have to be null again afterwards. The last test needs no main window and reads the preview
// pictures from the resources.
constexpr int kClosed = 255;

// Runs the step from inside the window's modal showing, once the window
// (held in its module variable) is on the screen. Should the step leave the
// window open, it is closed afterwards as its close box would, so a failing
// step cannot hang the test.
template <class Window> void WhenShown(Window* const& shown, std::function<void(Window*)> step)
{
    // Belongs to the application, because it has to outlive this call, which returns before the
    // window is opened.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // The module variable is held by reference and read anew every 5 ms, since the window does not
    // exist yet when the timer starts. The step is copied, but whatever it refers to must last
    // until the showing ends.
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, &shown, step] {
        if (shown == nullptr || !shown->isVisible())
            return;
        // Stopped before the step: a step may handle events itself, as the picture test does with
        // processEvents, and the timer would then run the step a second time.
        timer->stop();
        timer->deleteLater();
        // Turns null if the window is deleted before the queued check below runs, so the check
        // does not touch a deleted window.
        QPointer<Window> window(shown);
        step(shown);
        // Queued, so it runs after the step has returned and its last reads of the window are
        // done. Steps that only look at the window count on this to end the showing.
        QTimer::singleShot(0, qApp, [window] {
            if (!window.isNull() && window->isVisible())
                window->close();
        });
    });
    timer->start();
}

// What a step saw of a window while it was shown, and the result the window
// held when its showing hid it.
template <class Window> struct Seen {
    // Null once the window is deleted, which tells a released window from one that is merely
    // hidden.
    QPointer<Window> window;
    // 0 while nothing has ended the showing; kClosed when the step itself closed the window.
    int resultAfterStep = 0;
    // Has to be noted at the hiding, because the window is gone by the time the button's click
    // returns.
    int resultWhenHidden = 0;
};

// Notes a window's result at the moment it is hidden.
template <class Window> class HideWatcher : public QObject {
public:
    // The window is the watcher's parent and deletes it, so callers drop the pointer. The result
    // is held by reference and must outlive the window.
    HideWatcher(Window* window, int& result) : QObject(window), window_(window), result_(result)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide)
            result_ = window_->ModalResult();
        // Passes the event on, so watching does not change how the window closes.
        return false;
    }

private:
    Window* window_;
    int& result_;
};

class HelpWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Presses "Help" and runs the step while the help window is shown; gives
    // what the step left behind.
    Seen<THelpForm> PressHelp(const std::function<void(THelpForm*)>& step)
    {
        Seen<THelpForm> seen;
        // The references to seen and step stay valid because the click below does not return
        // before the showing is over.
        WhenShown<THelpForm>(HelpForm, [&](THelpForm* window) {
            seen.window = window;
            // Installed before the step, which may itself close and so hide the window.
            new HideWatcher<THelpForm>(window, seen.resultWhenHidden);
            step(window);
            // Reads the window after the step, so a step may close it but must not delete it.
            seen.resultAfterStep = window->ModalResult();
        });
        form->ui()->HelpButton->click();
        return seen;
    }

    // The same as PressHelp for the "Software" button, the variable AdForm and the preview window.
    Seen<TAdForm> PressSoftware(const std::function<void(TAdForm*)>& step)
    {
        Seen<TAdForm> seen;
        WhenShown<TAdForm>(AdForm, [&](TAdForm* window) {
            seen.window = window;
            new HideWatcher<TAdForm>(window, seen.resultWhenHidden);
            step(window);
            seen.resultAfterStep = window->ModalResult();
        });
        form->ui()->SoftwareButton->click();
        return seen;
    }

    // The main window, declared last, is destroyed first; the folder and both recorders are still
    // there while it goes.
    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
    RecordingLinkOpener links;
    std::unique_ptr<TForm1> form;
};

void ExpectCentredOnTheScreen(const QWidget* window)
{
    // The whole screen counts, including any part taken by a task bar, and below it the window
    // with its frame.
    const QPoint screenCentre = window->screen()->geometry().center();
    const QPoint centre = window->frameGeometry().center();
    // QRect::center() gives whole pixels, so a centred window may be off by 1 on each axis.
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 1);
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 1);
}

// --- the help window

TEST_F(HelpWindowsTest, HelpWindowShowsTheNinePointsAboveTheMainWindow)
{
    // Copied out during the step, because the memo goes with its window before the lines are
    // checked.
    QString text;
    const Seen<THelpForm> seen = PressHelp([&](THelpForm* window) {
        Ui::THelpForm& u = *window->ui();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillfen Help"));
        EXPECT_EQ(window->size(), QSize(536, 443));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());  // fixed frame
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
        EXPECT_EQ(window->parentWidget(), form.get());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        ExpectCentredOnTheScreen(window);
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(128, 128, 0));

        EXPECT_EQ(u.CloseButton->geometry(), QRect(232, 408, 75, 25));
        EXPECT_EQ(u.CloseButton->text(), QStringLiteral("Close"));
        EXPECT_EQ(window->CancelButton(), u.CloseButton);
        EXPECT_EQ(window->focusWidget(), u.CloseButton);
        EXPECT_EQ(u.Panel1->geometry(), QRect(8, 8, 521, 393));
        EXPECT_EQ(u.Memo1->geometry(), QRect(8, 8, 505, 377));
        EXPECT_TRUE(u.Memo1->isReadOnly());
        EXPECT_EQ(u.Memo1->palette().color(QPalette::Base), QColor(255, 255, 225));
        EXPECT_EQ(u.Memo1->font().pointSize(), 10);
        EXPECT_EQ(u.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(u.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(u.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Without scroll bars the whole text has to fit.
        EXPECT_EQ(u.Memo1->verticalScrollBar()->maximum(), 0);
        text = u.Memo1->toPlainText();
        EXPECT_EQ(HelpForm, window);
    });
    EXPECT_TRUE(seen.window.isNull()) << "the window is released when it closes";
    EXPECT_EQ(HelpForm, nullptr);

    const QStringList lines = text.split(QLatin1Char('\n'));
    // Stops here on any other count, since the loop below reads nine lines by index.
    ASSERT_EQ(lines.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + QStringLiteral(". "))) << i;
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Velmora")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"peanut butter -cookie\"")));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpWindowsTest, EnterEscAndTheCloseButtonEndAFreshHelpWindow)
{
    struct Case {
        const char* name;
        std::function<void(THelpForm*)> act;
    };
    const std::vector<Case> cases = {
        {"Enter on the focused Close",
         [](THelpForm* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); }},
        {"keypad Enter",
         [](THelpForm* w) {
             // The keypad's key has a code of its own, Key_Enter, where the main one is
             // Key_Return.
             QTest::keyClick(w->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
         }},
        {"Esc", [](THelpForm* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Escape); }},
        {"Enter in the text after Tab does nothing, Esc there closes",
         [](THelpForm* w) {
             // Tab leads from Close into the text, where Return must not reach the button: the
             // result is still 0 after it.
             QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
             EXPECT_EQ(w->focusWidget(), w->ui()->Memo1);
             QTest::keyClick(w->ui()->Memo1, Qt::Key_Return);
             EXPECT_EQ(w->ModalResult(), 0);
             QTest::keyClick(w->ui()->Memo1, Qt::Key_Escape);
         }},
        {"Esc with the text clicked",
         [](THelpForm* w) {
             // Setting the focus stands for the click that the case is named after.
             w->ui()->Memo1->setFocus();
             QTest::keyClick(w->ui()->Memo1, Qt::Key_Escape);
         }},
        {"a click on Close",
         [](THelpForm* w) { QTest::mouseClick(w->ui()->CloseButton, Qt::LeftButton); }},
        {"the window system's close", [](THelpForm* w) { w->close(); }},
    };
    for (const Case& c : cases) {
        // Names the case in failures below, including those inside the step, which runs within
        // this scope.
        SCOPED_TRACE(c.name);
        bool focusOnClose = false;
        const Seen<THelpForm> seen = PressHelp([&](THelpForm* window) {
            // Noted before the act, which may move the focus. As some cases leave it in the text,
            // a window that was kept would not start on Close again.
            focusOnClose = window->focusWidget() == window->ui()->CloseButton;
            c.act(window);
        });
        EXPECT_TRUE(focusOnClose);
        EXPECT_EQ(seen.resultWhenHidden, kClosed);
        EXPECT_TRUE(seen.window.isNull());
        EXPECT_EQ(HelpForm, nullptr);
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpWindowsTest, ASecondHelpWindowShowsTheTextFromItsFirstLine)
{
    const Seen<THelpForm> first = PressHelp([](THelpForm* window) {
        QPlainTextEdit* memo = window->ui()->Memo1;
        // textCursor() returns a copy; moving it shows in the memo only after setTextCursor.
        QTextCursor end = memo->textCursor();
        end.movePosition(QTextCursor::End);
        memo->setTextCursor(end);
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        window->ui()->CloseButton->click();
    });
    ASSERT_TRUE(first.window.isNull());

    // -1 is a value that neither number can take, so the checks below fail if the step did not
    // run.
    int scrolled = -1;
    int cursorAt = -1;
    const Seen<THelpForm> second = PressHelp([&](THelpForm* window) {
        scrolled = window->ui()->Memo1->verticalScrollBar()->value();
        cursorAt = window->ui()->Memo1->textCursor().position();
    });
    EXPECT_EQ(scrolled, 0);
    EXPECT_EQ(cursorAt, 0);
    EXPECT_TRUE(second.window.isNull());
}

// --- the preview window

const char* const kTabCaptions[] = {"Intro",      "Larkspur",       "Marrowby",        "Tidewell",
                                    "Copperleaf", "Other software", "Useful Utilities"};

TEST_F(HelpWindowsTest, PreviewWindowOpensOnIntroWithItsSevenPages)
{
    const Seen<TAdForm> seen = PressSoftware([&](TAdForm* window) {
        Ui::TAdForm& u = *window->ui();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Software Preview"));
        EXPECT_EQ(window->size(), QSize(622, 443));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        // Unlike the help window, this one has a close box.
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(window->parentWidget(), form.get());
        ExpectCentredOnTheScreen(window);
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::black));

        EXPECT_EQ(u.PageControl1->geometry(), QRect(8, 8, 609, 425));
        // A failed ASSERT in a step leaves only the step; WhenShown still closes the window, so
        // the test goes on to its end.
        ASSERT_EQ(u.PageControl1->count(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(u.PageControl1->tabText(i), QString::fromLatin1(kTabCaptions[i]));
        EXPECT_EQ(u.PageControl1->currentWidget(), u.TabSheet1);
        EXPECT_EQ(u.StaticText1->text(),
                  QStringLiteral("Previews of soon to be released software..."));
        EXPECT_TRUE(u.StaticText1->font().italic());
        EXPECT_EQ(u.StaticText1->font().pointSize(), 14);
        EXPECT_EQ(u.Memo1->font().pointSize(), 12);
        EXPECT_TRUE(u.Memo1->isReadOnly());
        EXPECT_EQ(u.Button1->text(), QStringLiteral("Close"));
        // The button lies on the Intro page and is out of sight on the other six; Esc is tied to
        // that page as well, as a later test checks.
        EXPECT_EQ(u.Button1->parentWidget(), u.TabSheet1);
        EXPECT_EQ(window->CancelButton(), u.Button1);
        EXPECT_EQ(AdForm, window);
    });
    EXPECT_TRUE(seen.window.isNull());
    EXPECT_EQ(AdForm, nullptr);
}

TEST_F(HelpWindowsTest, TheSevenTabsFitTheirRowWithoutScrollArrows)
{
    PressSoftware([](TAdForm* window) {
        QTabBar* tabs = window->ui()->PageControl1->tabBar();
        const QFontMetrics metrics(tabs->font());
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(tabs->tabText(i).toStdString());
            const QRect tab = tabs->tabRect(i);
            EXPECT_GE(tab.left(), 0);
            // QRect::right() is left + width - 1, so a tab that ends flush with the row still
            // passes.
            EXPECT_LT(tab.right(), tabs->width());
            // Wider than the bare caption, so there is room for all of its text.
            EXPECT_GT(tab.width(), metrics.horizontalAdvance(tabs->tabText(i)));
        }
        // QTabBar keeps its scroll arrows as tool button children and shows them when the tabs do
        // not fit.
        for (const QToolButton* arrow : tabs->findChildren<QToolButton*>())
            EXPECT_FALSE(arrow->isVisible());
    });
}

TEST_F(HelpWindowsTest, EscClosesThePreviewOnIntroOnlyAndTheCloseBoxEndsItAsCloseDoes)
{
    // Each page gets an opening of its own, because Esc on page 0 ends the window.
    for (int page = 0; page < 7; ++page) {
        SCOPED_TRACE(kTabCaptions[page]);
        int pageAfterEsc = -1;
        const Seen<TAdForm> seen = PressSoftware([&](TAdForm* window) {
            window->ui()->PageControl1->setCurrentIndex(page);
            // Sent to the page itself; Qt hands a key press that a widget ignores on to its
            // parent, and so up to the window.
            QTest::keyClick(window->ui()->PageControl1->currentWidget(), Qt::Key_Escape);
            pageAfterEsc = window->ui()->PageControl1->currentIndex();
        });
        EXPECT_EQ(pageAfterEsc, page);
        // On Intro the result is 255 right after Esc. On pages 1 to 6 it is still 0, and the 255
        // seen at the hiding comes from the close that WhenShown adds.
        EXPECT_EQ(seen.resultAfterStep, page == 0 ? kClosed : 0);
        EXPECT_EQ(seen.resultWhenHidden, kClosed);
        // Left open, the window is ended by its close box (see WhenShown).
        EXPECT_TRUE(seen.window.isNull());
        EXPECT_EQ(AdForm, nullptr);
    }

    struct Case {
        const char* name;
        std::function<void(TAdForm*)> act;
    };
    const std::vector<Case> ends = {
        {"Close", [](TAdForm* w) { QTest::mouseClick(w->ui()->Button1, Qt::LeftButton); }},
        {"the close box on Intro", [](TAdForm* w) { w->close(); }},
        {"the close box on another page",
         [](TAdForm* w) {
             // Index 4 is the fifth page, where the Close button is not in sight.
             w->ui()->PageControl1->setCurrentIndex(4);
             w->close();
         }},
    };
    for (const Case& c : ends) {
        SCOPED_TRACE(c.name);
        const Seen<TAdForm> seen = PressSoftware(c.act);
        EXPECT_EQ(seen.resultWhenHidden, kClosed);
        EXPECT_TRUE(seen.window.isNull());
    }
}

TEST_F(HelpWindowsTest, APreviewReopenedAfterUsefulUtilitiesShowsIntro)
{
    const Seen<TAdForm> first = PressSoftware([](TAdForm* window) {
        // Leaves the first window on its last page and scrolled to the bottom, so a second one
        // that kept either would show it.
        window->ui()->PageControl1->setCurrentWidget(window->ui()->TabSheet7);
        QScrollBar* bar = window->ui()->ScrollBox6->verticalScrollBar();
        bar->setValue(bar->maximum());
        window->close();
    });
    ASSERT_TRUE(first.window.isNull());

    QWidget* page = nullptr;
    int scrolled = -1;
    bool onIntro = false;
    PressSoftware([&](TAdForm* window) {
        page = window->ui()->PageControl1->currentWidget();
        // Compared inside the step, while both pages exist; only the flag is used afterwards.
        onIntro = page == window->ui()->TabSheet1;
        scrolled = window->ui()->ScrollBox6->verticalScrollBar()->value();
    });
    EXPECT_TRUE(onIntro);
    EXPECT_EQ(scrolled, 0);
}

// The object names of a link's label and of the page it lies on, by which the test finds both.
struct LinkCase {
    const char* link;
    const char* page;
};
// The last page holds two links, each of the five before it one.
const LinkCase kLinks[] = {
    {"StaticText3", "TabSheet2"},  {"StaticText5", "TabSheet3"},  {"StaticText7", "TabSheet4"},
    {"StaticText9", "TabSheet5"},  {"StaticText11", "TabSheet6"}, {"StaticText13", "TabSheet7"},
    {"StaticText15", "TabSheet7"},
};

TEST_F(HelpWindowsTest, EachLinkOpensTheAddressItShowsAndLeavesThePageAsItWas)
{
    // A set drops duplicates, so a size of 7 at the end means that no two links share an address.
    std::set<std::string> addresses;
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.link);
        QString caption;
        bool samePage = false;
        bool handCursor = false;
        // The two positions start out different, so the comparison below fails if the step stops
        // before reading them.
        int scrolledBefore = -1;
        int scrolledAfter = -2;
        const Seen<TAdForm> seen = PressSoftware([&](TAdForm* window) {
            auto* link = window->findChild<QLabel*>(QString::fromLatin1(c.link));
            auto* page = window->findChild<QWidget*>(QString::fromLatin1(c.page));
            ASSERT_NE(link, nullptr);
            ASSERT_NE(page, nullptr);
            window->ui()->PageControl1->setCurrentWidget(page);
            auto* box = page->findChild<QScrollArea*>();
            ASSERT_NE(box, nullptr);
            // Done before the position is noted, so that a later difference can only come from the
            // clicks.
            box->ensureWidgetVisible(link);
            scrolledBefore = box->verticalScrollBar()->value();
            caption = link->text();
            handCursor = link->cursor().shape() == Qt::PointingHandCursor;
            // The single click, expected as the first recorded address; the double click that
            // follows has to add just one more.
            QTest::mouseClick(link, Qt::LeftButton);
            // A double click opens the address once; the window system
            // delivers it as press, release, double click, release.
            QTest::mouseClick(link, Qt::LeftButton);
            QTest::mouseDClick(link, Qt::LeftButton);
            QTest::mouseRelease(link, Qt::LeftButton);
            // A click of another button, or a release away from the link, opens nothing.
            QTest::mouseClick(link, Qt::RightButton);
            QTest::mousePress(link, Qt::LeftButton);
            // The point is in the link's own coordinates, so it lies above and to the left of it.
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
            // The link is as wide as its address: beside it there is
            // nothing to click.
            const int address = QFontMetrics(link->font()).horizontalAdvance(link->text());
            // The link may be up to 8 pixels wider than its text.
            EXPECT_GE(link->width(), address);
            EXPECT_LE(link->width(), address + 8);
            // 10 pixels past the text is beyond the widest link allowed, so the point lies beside
            // the link, 5 pixels below its top edge.
            const QPoint beside = link->mapTo(box->widget(), QPoint(address + 10, 5));
            // Gives null where the content has no child. Any child found there gets a click at the
            // same spot, turned into its own coordinates.
            QWidget* there = box->widget()->childAt(beside);
            if (there != nullptr && there != box->widget())
                QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(box->widget(), beside));
            samePage = window->ui()->PageControl1->currentWidget() == page;
            scrolledAfter = box->verticalScrollBar()->value();
        });
        // One address from the single click and one from the double click; any of the other clicks
        // opening something would raise the count. It stops here on a wrong count because both
        // entries are read next.
        ASSERT_EQ(links.opened.size(), 2u);
        EXPECT_EQ(links.opened[0], caption.toStdString());
        EXPECT_EQ(links.opened[1], caption.toStdString());
        EXPECT_TRUE(caption.startsWith(QStringLiteral("http://")));
        EXPECT_TRUE(caption.contains(QStringLiteral(".example/")));
        EXPECT_TRUE(handCursor);
        EXPECT_TRUE(samePage);
        EXPECT_EQ(scrolledAfter, scrolledBefore);
        EXPECT_EQ(seen.resultAfterStep, 0) << "the window stays open";
        addresses.insert(links.opened[0]);
        // The recorder lasts for the whole test; left as it is, the next link would find four
        // addresses instead of two.
        links.opened.clear();
    }
    EXPECT_EQ(addresses.size(), 7u);
    EXPECT_TRUE(dialogs.shown.empty()) << "nothing is reported about a link";
}

TEST_F(HelpWindowsTest, TheTwelvePicturesLoadAndEveryPageScrolls)
{
    PressSoftware([](TAdForm* window) {
        Ui::TAdForm& u = *window->ui();
        // Intro has no entry here; the other six pages add up to 1 + 1 + 2 + 4 + 2 + 2 = 12.
        const std::vector<std::pair<QWidget*, int>> pagesAndPictures = {
            {u.TabSheet2, 1}, {u.TabSheet3, 1}, {u.TabSheet4, 2},
            {u.TabSheet5, 4}, {u.TabSheet6, 2}, {u.TabSheet7, 2},
        };
        int pictures = 0;
        for (const auto& [page, expected] : pagesAndPictures) {
            SCOPED_TRACE(page->objectName().toStdString());
            u.PageControl1->setCurrentWidget(page);
            // Lets the page just brought to the front settle its layout and scroll ranges before
            // they are measured.
            QApplication::processEvents();
            auto* box = page->findChild<QScrollArea*>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->geometry(), page->rect()) << "the scroll box fills its page";
            // With tracking on, the page moves while the handle is dragged, not only when it is
            // let go.
            EXPECT_TRUE(box->verticalScrollBar()->hasTracking());
            EXPECT_TRUE(box->horizontalScrollBar()->hasTracking());
            const QSize content = box->widget()->size();
            const QSize view = box->viewport()->size();
            EXPECT_GT(content.height(), view.height());
            EXPECT_GT(box->verticalScrollBar()->maximum(), 0);

            int found = 0;
            int widest = 0;
            for (QLabel* label : box->widget()->findChildren<QLabel*>()) {
                // Labels without a picture, such as the links, do not count.
                if (label->pixmap().isNull())
                    continue;
                ++found;
                const QSize size = label->pixmap().size();
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_EQ(label->size(), size) << "the control takes its picture's size";
                // The four bounds are the sides of the smallest and the largest picture, 184 x 308
                // and 778 x 455, which are checked by name at the end.
                EXPECT_GE(size.width(), 184);
                EXPECT_LE(size.width(), 778);
                EXPECT_GE(size.height(), 308);
                EXPECT_LE(size.height(), 455);
                widest = std::max(widest, size.width());
            }
            EXPECT_EQ(found, expected);
            pictures += found;
            // A page whose pictures fit needs no sideways scrolling. A picture 778 wide asks for
            // 786 pixels, more than the 609 of the whole tab control, so its page has to scroll.
            if (widest + 8 > view.width()) {
                EXPECT_GT(content.width(), view.width()) << "a wide picture widens the page";
                EXPECT_GT(box->horizontalScrollBar()->maximum(), 0);
            }

            // Every description is tall enough for its text.
            for (QPlainTextEdit* memo : box->widget()->findChildren<QPlainTextEdit*>()) {
                SCOPED_TRACE(memo->objectName().toStdString());
                EXPECT_TRUE(memo->isReadOnly());
                EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
                // A maximum of 0 means that no line lies outside the visible part.
                EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
            }
        }
        EXPECT_EQ(pictures, 12);
        // The smallest and the largest picture.
        EXPECT_EQ(u.Image4->size(), QSize(184, 308));
        EXPECT_EQ(u.Image12->size(), QSize(778, 455));
    });
}

TEST(PreviewPictures, AreSingleFrameGif87aFilesThatQtDecodes)
{
    // Checked first, so that a missing plugin is reported once and by name instead of as a failure
    // to decode.
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif"))
        << "Qt's GIF image plugin is missing";
    const char* const names[] = {
        "larkspur_notes",  "marrowby_budget",   "tidewell_week",    "tidewell_list",
        "copperleaf_runs", "copperleaf_entry",  "copperleaf_chart", "copperleaf_totals",
        "brindle_timer",   "oakmoss_addresses", "quillfen",         "velmora",
    };
    TAdForm window;  // registers the pictures' resources
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral(":/help_windows/preview/%1.gif").arg(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A GIF file starts with six bytes that name the format and its version.
        EXPECT_EQ(file.read(6), QByteArray("GIF87a"));
        file.close();
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("gif"));
        // One image means a still picture, not an animation.
        EXPECT_EQ(reader.imageCount(), 1);
        // Decodes the picture itself, which the checks of its header do not; a null image means
        // that this failed.
        const QImage picture = reader.read();
        EXPECT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    }
}

}  // namespace
