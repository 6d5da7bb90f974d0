// The main window's frame: its layout at two window sizes, the tab order,
// Esc and Enter, moving the window by its title bar and free spots, and the
// font choice of the three lists.
#include "main_window/unit1.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A main window created in an empty folder of its own (so no portdat.1 is
// read), with the recording dialogs in place.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the folder and the recording dialogs are in place
    // before the form's constructor. A failed assertion here makes gtest skip the test body, which
    // is why no test checks form or u for null.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        form = std::make_unique<TForm1>();
        u = form->ui();
    }
    // Needed by tests that rely on keyboard focus, since QApplication::focusWidget() is null while
    // no window is active. The assertion ends only this helper; the calling test records the
    // failure and carries on.
    void ShowActive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Searches all levels of children. It returns a value, so it can only use EXPECT, not ASSERT:
    // a missing name is reported here and null comes back, which callers must check before using
    // it.
    QWidget* Child(const char* name) const
    {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Members are destroyed in reverse order, so the form goes first, while the dialogs and the
    // folder it was created with still exist. Keep form declared after both.
    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
    // Borrowed from form and valid only as long as form lives; null until SetUp has run.
    Ui::TForm1* u = nullptr;
};

// --- layout

struct Placement {
    const char* control;
    QRect geometry;             // in the parent's coordinates
    // When true, only the top left corner is compared, and the width and height of geometry are
    // left at 0 as fillers.
    bool positionOnly = false;  // a control that sizes itself
};

// A case need not list every control; those left out are simply not checked at that size.
struct LayoutCase {
    const char* name;
    QSize window;
    std::vector<Placement> placements;
};

// The search panel takes what the window has to spare and the right column keeps its widths.
// Panel2 is 300 narrower and 60 lower than the window: 1004 x 455 gives 704 x 395, 800 x 400 gives
// 500 x 340. The column starts 8 past Panel2, as in 8 + 704 + 8 = 720. Its vertical positions
// ignore the window height, so Panel1 stays at 400 even in a window 400 high, while the status bar
// moves to 400 - 19 = 381.
TEST_F(MainWindowTest, LayoutFollowsTheWindowSize)
{
    const std::vector<LayoutCase> cases = {
        {"1004 x 455",
         {1004, 455},
         {
             {"Panel6", {0, 0, 1004, 19}},
             {"Label3", {16, 2, 0, 0}, true},
             {"ExitButton", {968, 0, 20, 18}},
             {"MinButton", {948, 0, 20, 18}},
             {"Panel2", {8, 30, 704, 395}},
             {"Edit", {7, 8, 605, 24}},
             {"SearchButton", {620, 8, 75, 25}},
             {"AndCheckBox", {8, 40, 0, 0}, true},
             {"SearchListView", {7, 62, 688, 316}},
             {"Panel5", {720, 30, 268, 115}},
             {"ResultMemo", {8, 8, 252, 97}},
             {"TotalCalorieLabel", {720, 154, 118, 22}},
             {"CalorieLabel", {844, 154, 0, 0}, true},
             {"Panel4", {720, 177, 268, 215}},
             {"SelectedListView", {8, 11, 252, 158}},
             {"ClearButton", {14, 182, 59, 25}},
             {"Button3", {204, 182, 59, 25}},
             {"Panel1", {720, 400, 281, 32}},
             {"HelpButton", {1, 2, 65, 25}},
             {"Button1", {218, 2, 48, 25}},
             {"StatusBar1", {0, 436, 1004, 19}},
         }},
        {"620 wide",
         {620, 455},
         {
             {"Panel6", {0, 0, 620, 19}},
             {"ExitButton", {584, 0, 20, 18}},
             {"MinButton", {564, 0, 20, 18}},
             {"Panel2", {8, 30, 320, 395}},
             {"Edit", {7, 8, 221, 24}},
             {"SearchButton", {236, 8, 75, 25}},
             {"SearchListView", {7, 62, 304, 316}},
             {"Panel5", {336, 30, 268, 115}},
             {"ResultMemo", {8, 8, 252, 97}},
             {"TotalCalorieLabel", {336, 154, 118, 22}},
             {"CalorieLabel", {460, 154, 0, 0}, true},
             {"Panel4", {336, 177, 268, 215}},
             {"SelectedListView", {8, 11, 252, 158}},
             {"Panel1", {336, 400, 281, 32}},
             {"StatusBar1", {0, 436, 620, 19}},
         }},
        {"shorter window",
         {800, 400},
         {
             {"Panel2", {8, 30, 500, 340}},
             {"SearchListView", {7, 62, 484, 261}},
             {"Panel5", {516, 30, 268, 115}},
             {"Panel1", {516, 400, 281, 32}},
             {"StatusBar1", {0, 381, 800, 19}},
         }},
    };
    // Qt holds back resize events of a hidden widget until it is shown, so the form is shown
    // before the sizes are tried.
    form->show();
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        form->setFixedSize(layout.window);
        // Frame and requested size are equal only if the window system adds no border or caption
        // of its own.
        ASSERT_EQ(form->frameGeometry().size(), layout.window);
        for (const Placement& placement : layout.placements) {
            SCOPED_TRACE(placement.control);
            QWidget* control = Child(placement.control);
            // Child has already recorded the failure; the remaining placements are still worth
            // checking.
            if (control == nullptr)
                continue;
            if (placement.positionOnly)
                EXPECT_EQ(control->pos(), placement.geometry.topLeft());
            else
                EXPECT_EQ(control->geometry(), placement.geometry);
        }
    }
}

TEST_F(MainWindowTest, TotalValueFollowsTheWidthOfItsCaption)
{
    form->setFixedSize(1004, 455);
    // Widening the label does not resize the form, so FormResize has to be called by hand. The
    // value sits 6 pixels past the caption: 130 + 6 = 136 from the column's left edge, just as 720
    // + 118 + 6 = 844 in the layout table.
    u->TotalCalorieLabel->resize(130, u->TotalCalorieLabel->height());
    form->FormResize();
    EXPECT_EQ(u->CalorieLabel->x(), u->Panel5->x() + 136);
}

TEST_F(MainWindowTest, CheckBoxShowsItsWholeTextInTheNarrowestSearchPanel)
{
    // A 620-wide window has the narrowest search panel the program makes.
    form->setFixedSize(620, 455);
    QCheckBox* box = u->AndCheckBox;
    EXPECT_GE(box->width(), box->sizeHint().width()) << "the caption is cut off";
    // QRect::right() is left + width - 1, the last column inside, on both sides of the comparison,
    // so equal values still fit.
    EXPECT_LE(box->geometry().right(), u->Panel2->contentsRect().right());
}

// The olive panels stand out from the window: lighter along their top and
// left edges, darker along their bottom and right edges than their face.
TEST_F(MainWindowTest, OlivePanelsShowARaisedBevel)
{
    form->show();
    for (QWidget* panel :
         std::initializer_list<QWidget*>{u->Panel6, u->Panel2, u->Panel5, u->Panel4}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        const QImage image = panel->grab().toImage();
        const QPoint middle(image.width() / 2, image.height() - 6);
        // The face is sampled 6 pixels in, clear of the bevel, and the colour check below confirms
        // that the sample hit bare olive. qGray weighs (11 r + 16 g + 5 b) / 32, so the face gives
        // 128 * 27 / 32 = 108, the value the edges must exceed or stay under.
        const int face = qGray(image.pixel(6, image.height() / 2));
        EXPECT_EQ(image.pixelColor(6, image.height() / 2), QColor(128, 128, 0));
        EXPECT_GT(qGray(image.pixel(middle.x(), 0)), face) << "top edge";
        EXPECT_GT(qGray(image.pixel(0, image.height() / 2)), face) << "left edge";
        EXPECT_LT(qGray(image.pixel(middle.x(), image.height() - 1)), face) << "bottom edge";
        EXPECT_LT(qGray(image.pixel(image.width() - 1, image.height() / 2)), face) << "right edge";
    }
}

// --- keys

TEST_F(MainWindowTest, TabWalksTheControlsInTheirOrder)
{
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), u->Edit);
    // Edit has the focus at the start, so the list begins with its successor. It ends with Edit to
    // prove that the thirteenth Tab wraps round.
    const std::vector<QString> expected = {
        "SearchButton", "AndCheckBox",  "SearchListView", "SelectedListView",
        "ClearButton",  "DeleteButton", "SaveButton",     "Button3",
        "HelpButton",   "Button2",      "SoftwareButton", "Button1",
        "Edit"};
    std::vector<QString> walked;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whichever control holds the focus now, so one wrong step shifts all
        // later names and shows in the final comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                     : "");
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(MainWindowTest, EscPressesClearAndEnterPressesNoButton)
{
    ShowActive();
    // Held by pointer because a QSignalSpy is a QObject and cannot be copied or moved into the
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton* button : form->findChildren<QPushButton*>())
        spies.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    QSignalSpy clear(u->ClearButton, &QPushButton::clicked);

    // Enter comes first, while every count is still 0. The clear spy already listens here, so its
    // count of 1 below covers both key presses.
    QTest::keyClick(u->Edit, Qt::Key_Return);
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);

    QTest::keyClick(u->Edit, Qt::Key_Escape);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_EQ(form->DefaultButton(), nullptr);
}

// --- moving the window

struct PressCase {
    const char* name;
    const char* target;  // the widget pressed on; nullptr for the window itself
    QPoint at;           // in the target's coordinates
    Qt::MouseButton button;
    // True if a drag that starts with this press must carry the window along.
    bool moves;
};

TEST_F(MainWindowTest, PressOnAFreeSpotOrTheTitleBarMovesTheWindow)
{
    // The offscreen window system refuses a move loop of its own, so the
    // window follows the mouse until the button is released.
    const std::vector<PressCase> cases = {
        {"free spot, left button", nullptr, {3, 200}, Qt::LeftButton, true},
        {"free spot, right button", nullptr, {3, 200}, Qt::RightButton, true},
        {"free spot between the panels",
         nullptr,
         {u->Panel2->geometry().right() + 4, 100},
         Qt::MiddleButton,
         true},
        {"title bar, left button", "Panel6", {400, 9}, Qt::LeftButton, true},
        {"title bar, right button", "Panel6", {400, 9}, Qt::RightButton, true},
        {"title bar, middle button", "Panel6", {5, 5}, Qt::MiddleButton, true},
        {"product name", "Label3", {3, 3}, Qt::LeftButton, false},
        {"search panel", "Panel2", {300, 3}, Qt::LeftButton, false},
        {"result text panel", "Panel5", {3, 3}, Qt::LeftButton, false},
        {"chosen-portions panel", "Panel4", {3, 3}, Qt::LeftButton, false},
        {"button row between its buttons", "Panel1", {67, 15}, Qt::LeftButton, false},
        {"status bar", "StatusBar1", {100, 9}, Qt::LeftButton, false},
        {"total caption", "TotalCalorieLabel", {5, 5}, Qt::LeftButton, false},
        {"total value", "CalorieLabel", {3, 3}, Qt::LeftButton, false},
        {"search box", "Edit", {5, 5}, Qt::LeftButton, false},
    };
    // At the start-up size, which the rounded outline was made for.
    ShowActive();
    for (const PressCase& press : cases) {
        SCOPED_TRACE(press.name);
        // Undoes the drag of the previous case, so that each case starts from the same place.
        form->move(10, 100);
        QWidget* target = press.target ? Child(press.target) : form.get();
        ASSERT_NE(target, nullptr);
        // QTest delivers the press straight to the target, even where a real mouse would hit a
        // child lying over that point. This check keeps the two the same.
        ASSERT_EQ(target->childAt(press.at), nullptr) << "the press must land on the target itself";
        QTest::mousePress(target, press.button, {}, press.at);

        const QPoint start = form->pos();
        const QPoint global = target->mapToGlobal(press.at);
        // A move event names no changed button but lists the one held down. It goes to the form
        // whatever was pressed; from (10, 100) a moving case must end at (50, 125), the others
        // stay.
        QMouseEvent drag(QEvent::MouseMove, form->mapFromGlobal(global + QPoint(40, 25)),
                         QPointF(global + QPoint(40, 25)), Qt::NoButton, press.button,
                         Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drag);
        EXPECT_EQ(form->pos(), press.moves ? start + QPoint(40, 25) : start);

        // A window that follows the mouse may have grabbed it, and then the release belongs to the
        // grabber. A grab left behind would disturb the next case.
        QTest::mouseRelease(QWidget::mouseGrabber() ? QWidget::mouseGrabber() : target,
                            press.button, {}, press.at);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Once the button is up the window stays where it is.
        const QPoint after = form->pos();
        // No button is held and the pointer is far from the press, so a drag that had not ended
        // would shift the window here.
        QMouseEvent hover(QEvent::MouseMove, QPointF(5, 5), QPointF(global + QPoint(90, 90)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &hover);
        EXPECT_EQ(form->pos(), after);
    }
}

TEST_F(MainWindowTest, MinusButtonMinimises)
{
    ShowActive();
    QTest::mouseClick(u->MinButton, Qt::LeftButton);
    EXPECT_TRUE(form->isMinimized());
}

// --- fonts

// The fonts and text colours of every control of the window.
std::vector<std::pair<QString, QPair<QFont, QColor>>> FontsOf(const QWidget& window)
{
    std::vector<std::pair<QString, QPair<QFont, QColor>>> fonts;
    // Unnamed widgets are left out because the tests find entries by name. The order is that of
    // findChildren, so two results compare equal only if the same named widgets exist in the same
    // order.
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->objectName().isEmpty())
            fonts.push_back(
                {widget->objectName(), {widget->font(), widget->palette().color(QPalette::Text)}});
    return fonts;
}

// Family, size, slant, underline and colour all differ from what the dialog first offers, so each
// one shows whether it was carried over.
FontChoice RedUnderlined14()
{
    FontChoice choice;
    choice.font = QFont(QStringLiteral("Courier New"));
    choice.font.setPointSize(14);
    choice.font.setUnderline(true);
    choice.font.setItalic(true);
    choice.color = QColor(Qt::red);
    return choice;
}

TEST_F(MainWindowTest, CancelledFontChoiceChangesNothing)
{
    const auto before = FontsOf(*form);
    // An empty answer stands for Cancel. It must be queued before the click, which handles the
    // whole dialog before it returns.
    dialogs.fontAnswers.push_back(std::nullopt);
    QTest::mouseClick(u->Button3, Qt::LeftButton);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, RecordingDialogs::Kind::ChooseFont);
    // The dialog opens on its own font, not on a list's.
    const FontChoice& offered = dialogs.shown[0].font;
    EXPECT_EQ(offered.font.family(), "MS Sans Serif");
    EXPECT_EQ(offered.font.pointSize(), 8);
    EXPECT_FALSE(offered.font.bold());
    EXPECT_FALSE(offered.font.italic());
    EXPECT_FALSE(offered.font.underline());
    EXPECT_EQ(offered.color, QColor(Qt::black));
    EXPECT_EQ(FontsOf(*form), before);
}

TEST_F(MainWindowTest, ConfirmedFontGoesToTheThreeListsOnlyAndStaysInTheDialog)
{
    const auto before = FontsOf(*form);
    const FontChoice chosen = RedUnderlined14();
    // One answer for two openings: the second, at the end of the test, counts as a cancel.
    dialogs.fontAnswers.push_back(chosen);

    // The popup menu of the result list, which only that list has.
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    auto* fontSize1 = menu->findChild<QAction*>(QStringLiteral("FontSize1"));
    ASSERT_NE(fontSize1, nullptr);
    EXPECT_EQ(fontSize1->text(), "Font Size");
    // Runs the menu's command without opening the menu. This is the first dialog shown; the click
    // on Button3 below brings the second, so both ways in share one remembered font.
    fontSize1->trigger();

    const std::vector<QString> lists = {"SearchListView", "ResultMemo", "SelectedListView"};
    for (const auto& [name, font] : FontsOf(*form)) {
        SCOPED_TRACE(name.toStdString());
        const bool isList = std::find(lists.begin(), lists.end(), name) != lists.end();
        if (isList) {
            EXPECT_EQ(font.first, chosen.font);
            EXPECT_EQ(font.second, chosen.color);
        } else if (name != "qt_scrollarea_viewport" && !name.startsWith("qt_")) {
            // Widgets with qt_ names are Qt's own inner parts, which may inherit a list's font, so
            // they are held to neither rule. All other controls must match their entry from
            // before.
            const auto old = std::find_if(before.begin(), before.end(),
                                          [&](const auto& entry) { return entry.first == name; });
            ASSERT_NE(old, before.end());
            EXPECT_EQ(font, old->second);
        }
    }

    // The next opening shows the confirmed font; a cancel then keeps it.
    QTest::mouseClick(u->Button3, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].font.font, chosen.font);
    EXPECT_EQ(dialogs.shown[1].font.color, chosen.color);
    EXPECT_EQ(u->ResultMemo->font(), chosen.font);
}

TEST_F(MainWindowTest, PopupMenuOpensOnTheResultListOnly)
{
    ShowActive();
    auto* menu = form->findChild<QMenu*>(QStringLiteral("PopupMenu"));
    ASSERT_NE(menu, nullptr);
    struct Case {
        QAbstractScrollArea* list;
        bool opens;
    };
    for (const Case& c : {Case{u->SelectedListView, false}, Case{u->SearchListView, true}}) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        // In a scroll area the viewport is the widget under the mouse, so the event is sent there
        // and the list gets it through the viewport.
        QWidget* viewport = c.list->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                viewport->mapToGlobal(QPoint(10, 10)));
        // sendEvent returns once the event is handled, so the menu's state can be read at once. A
        // menu run with exec() would block here until closed.
        QApplication::sendEvent(viewport, &event);
        EXPECT_EQ(menu->isVisible(), c.opens);
        // Closes the menu so that a later case cannot find it still open.
        menu->hide();
    }
}

}  // namespace
