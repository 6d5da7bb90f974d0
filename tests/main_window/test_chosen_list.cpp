// The list of chosen portions on its own: its lines, and the keys that move
// through it as through a report list.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <vector>

#include "main_window/chosen_list.h"

namespace {

// Checks the list in two halves. The ChosenLines tests drive ChosenLinesModel alone, without a
// window. The ChosenListKeys tests put a ChosenListView on a shown window, send it key presses and
// read back the current row, the selection and the scroll position. Their fixture fills the view's
// own model, reached through Lines(), and focuses the list before a key is sent, so each of these
// tests starts from the same thirty rows.
std::vector<QString> Lines(const ChosenLinesModel& model)
{
    std::vector<QString> lines;
    for (int i = 0; i < model.Count(); ++i)
        lines.push_back(model.Line(i));
    return lines;
}

TEST(ChosenLines, RemoveLinesKeepsTheOthersInOrder)
{
    struct Case {
        const char* name;
        std::vector<bool> removed;
        std::vector<QString> left;
    };
    const std::vector<Case> cases = {
        {"none", {false, false, false}, {"a", "b", "c"}},
        {"first and last", {true, false, true}, {"b"}},
        {"middle", {false, true, false}, {"a", "c"}},
        {"all", {true, true, true}, {}},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, since RemoveLines changes the one it is called on.
        ChosenLinesModel model;
        for (const char* line : {"a", "b", "c"})
            model.Append(line);
        model.RemoveLines(c.removed);
        EXPECT_EQ(Lines(model), c.left) << c.name;
        // Lines() goes by Count(), so the row count that a view asks for is compared separately.
        EXPECT_EQ(model.rowCount(), static_cast<int>(c.left.size())) << c.name;
    }
}

TEST(ChosenLines, OneColumnWithItsCaption)
{
    ChosenLinesModel model;
    model.Append("79, Abiyuch");
    // Called through the base class, where columnCount is public; a derived model may hide it, as
    // QAbstractListModel does.
    EXPECT_EQ(static_cast<const QAbstractItemModel&>(model).columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Calories, Selected Items ...");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "79, Abiyuch");
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemNeverHasChildren);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// Thirty lines in a list of the main window's size: a page is seven lines.
class ChosenListKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        list = new ChosenListView(&window);
        // The font sets the row height and so, with the list's height of 158, how many lines a
        // page holds. The page key cases depend on both.
        QFont font("MS Sans Serif", 10);
        font.setBold(true);
        list->setFont(font);
        list->setGeometry(8, 11, 252, 158);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Without stretching the column keeps the 1200 pixels set next, far more than the list's
        // 252, so there is something to scroll sideways.
        list->horizontalHeader()->setStretchLastSection(false);
        list->setColumnWidth(0, 1200);
        for (int i = 0; i < 30; ++i)
            list->Lines()->Append(QString::number(i) + ", Abiyuch, raw, 0.5 cup, 114 Grams");
        // The next control in the tab order.
        (new QPushButton(QStringLiteral("Clear"), &window))->move(14, 175);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list->setFocus();
    }

    QWidget window;
    // Owned by the window, its parent, which deletes it.
    ChosenListView* list = nullptr;
};

TEST_F(ChosenListKeys, MoveAsInAReportList)
{
    struct Case {
        const char* name;
        int from;
        Qt::Key key;
        int to;
    };
    // The two page steps differ: Page Down from 3 lands seven lines on, Page Up from the last line
    // eight lines back.
    const std::vector<Case> cases = {
        {"Down", 2, Qt::Key_Down, 3},           {"Up", 2, Qt::Key_Up, 1},
        {"Home", 12, Qt::Key_Home, 0},          {"End", 12, Qt::Key_End, 29},
        {"Page Down", 3, Qt::Key_PageDown, 10}, {"Page Up", 29, Qt::Key_PageUp, 21},
        {"Left", 5, Qt::Key_Left, 5},           {"Right", 5, Qt::Key_Right, 5},
    };
    for (const Case& c : cases) {
        // Also selects the line, so a case does not depend on where the one before it ended.
        list->setCurrentIndex(list->Lines()->index(c.from, 0));
        QTest::keyClick(list, c.key);
        EXPECT_EQ(list->currentIndex().row(), c.to) << c.name;
        EXPECT_TRUE(list->IsSelected(c.to)) << c.name;
    }
}

TEST_F(ChosenListKeys, LeftAndRightScrollTheLineSideways)
{
    list->setCurrentIndex(list->Lines()->index(0, 0));
    QScrollBar* bar = list->horizontalScrollBar();
    // With a step of 0 the comparisons below would hold without any scrolling.
    ASSERT_GT(bar->singleStep(), 0);
    QTest::keyClick(list, Qt::Key_Right);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(bar->value(), bar->singleStep());
}

TEST_F(ChosenListKeys, ShiftExtendsTheSelectionByLines)
{
    list->setCurrentIndex(list->Lines()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    std::vector<int> selected;
    for (int i = 0; i < list->Lines()->Count(); ++i)
        if (list->IsSelected(i))
            selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4}));
    // The flags of all lines at once say the same, for ranges and single
    // lines alike.
    list->SelectLine(0);
    std::vector<bool> expected(static_cast<size_t>(list->Lines()->Count()));
    for (int i : {0, 2, 3, 4})
        expected[static_cast<size_t>(i)] = true;
    EXPECT_EQ(list->SelectedLines(), expected);
}

TEST_F(ChosenListKeys, TabLeavesTheList)
{
    // Without the focus at the start, the last check would hold even if Tab did nothing.
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_FALSE(list->hasFocus());
}

TEST_F(ChosenListKeys, RowsAsHighAsALineOfTheFont)
{
    const int before = list->visualRect(list->Lines()->index(0, 0)).height();
    EXPECT_GE(before, list->fontMetrics().height());
    QFont larger = list->font();
    larger.setPointSize(20);
    list->setFont(larger);
    const int after = list->visualRect(list->Lines()->index(0, 0)).height();
    EXPECT_GT(after, before);
    EXPECT_GE(after, list->fontMetrics().height());
    // Only the list was given the larger font; its header has to follow.
    EXPECT_EQ(list->horizontalHeader()->font(), larger);
}

}  // namespace
