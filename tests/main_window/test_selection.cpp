// Choosing a portion: from a result through the portion dialog to the result
// text, the list of chosen portions and the total.
#include "test_portion_window.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

using namespace portion_window;

using Selection = PortionWindowTest;

TEST_F(Selection, DialogOpensWithTheListedPortion)
{
    ListResults({kAbiyuch});
    // Left on "70 percent" with a weight typed the last time.
    ASSERT_TRUE(Choose(0, [this] {
        ClickBox("CheckBox70");
        TypeWeight("12");
    }));
    for (const Trigger trigger : {Trigger::Click, Trigger::Enter}) {
        std::vector<std::string> seen;
        bool x1 = false;
        bool acceptEnabled = false;
        ASSERT_TRUE(Choose(
            0,
            [&] {
                for (const char* control : {"Memo", "GramEdit", "AmountLabel", "CalorieLabel"})
                    seen.push_back(DialogText(control));
                x1 = Box("CheckBoxx1")->isChecked() && !Box("CheckBox70")->isChecked();
                acceptEnabled = Find<QPushButton>(PortionForm, "AcceptButton")->isEnabled();
            },
            trigger));
        EXPECT_EQ(seen, (std::vector<std::string>{"Abiyuch, raw\n0.5 cup\n114 Grams\n79 Calories",
                                                  "114", "0.5 cup", "79"}));
        EXPECT_TRUE(x1);
        EXPECT_TRUE(acceptEnabled);
        EXPECT_TRUE(GramEdit()->isEnabled());
    }
    // Cancelled each time: nothing counted.
    EXPECT_TRUE(ChosenLines().empty());
    EXPECT_EQ(TotalText(), "0");
}

// Five portions of abiyuch chosen one after the other (as listed, 50 percent,
// x 2, 50 g and 0 g): each line and the running total, 79 up to 312.
TEST_F(Selection, FivePortionsAndTheirRunningTotal)
{
    ListResults({kAbiyuch});
    struct Row {
        std::function<bool()> choose;
        const char* line;
        const char* total;
    };
    const std::vector<Row> rows = {
        {[this] { return AcceptAsOpened(); }, "79, Abiyuch, raw, 0.5 cup, 114 Grams", "79"},
        {[this] { return AcceptBox("CheckBox50"); }, "40, Abiyuch, raw, 0.25 cup, 57 Grams", "119"},
        {[this] { return AcceptBox("CheckBoxx2"); }, "158, Abiyuch, raw, 1 cup, 228 Grams", "277"},
        {[this] { return AcceptWeight("50"); }, "35, Abiyuch, raw, 0.219298245614035 cup, 50 Grams",
         "312"},
        {[this] { return AcceptWeight("0"); }, "0, Abiyuch, raw, 0 cup, 0 Grams", "312"},
    };
    std::vector<std::string> lines;
    for (const Row& row : rows) {
        ASSERT_TRUE(row.choose());
        lines.push_back(row.line);
        EXPECT_EQ(ChosenLines(), lines);
        EXPECT_EQ(TotalText(), row.total);
        if (lines.size() == 2) {
            EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Abiyuch, raw", "0.25 cup",
                                                               "57 Grams", "40 Calories"}));
        }
    }
    // Appended at the end, none of them selected.
    ChosenListView* list = SelectedListView();
    for (int i = 0; i < list->Lines()->Count(); ++i)
        EXPECT_FALSE(list->IsSelected(i));
    EXPECT_TRUE(dialogs.shown.empty());
}

// After an acceptance the result text shows its first line from its start:
// the NAME, also when it is long and the chosen font is large.
TEST_F(Selection, TheResultTextShowsTheNameFirst)
{
    const std::string longName = "Soup, chicken noodle with meatballs and vegetables, canned, "
                                 "condensed, prepared with equal volume water";
    for (const int points : {8, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        FontChoice font{QFont(QStringLiteral("Arial"), points), QColor(Qt::black)};
        dialogs.fontAnswers.push_back(font);
        QTest::mouseClick(Button("Button3"), Qt::LeftButton);
        ListResults({longName + "*1*cup*241*60"});
        ASSERT_TRUE(AcceptAsOpened());
        QPlainTextEdit* memo = ResultMemo();
        ASSERT_EQ(ResultLines().front(), longName);
        EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
        EXPECT_EQ(memo->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(memo->cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
        EXPECT_EQ(memo->cursorForPosition(QPoint(1, 1)).positionInBlock(), 0);
    }
}

TEST_F(Selection, CancelLeavesTheWindowAsItWas)
{
    ListResults({kAbiyuch});
    ASSERT_TRUE(AcceptBox("CheckBox50"));
    const auto result = ResultLines();
    const auto chosen = ChosenLines();
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"Cancel",
         [this] { QTest::mouseClick(Find<QPushButton>(PortionForm, "BitBtn2"), Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(GramEdit(), Qt::Key_Escape); }},
        {"Esc after a box",
         [this] {
             ClickBox("CheckBoxx3");
             QTest::keyClick(Box("CheckBoxx3"), Qt::Key_Escape);
         }},
        // The window system closes the dialog, although it has no close box.
        {"closed", [] { PortionForm->close(); }},
        {"Enter on an emptied gram box",
         [this] {
             TypeWeight("");
             QTest::keyClick(GramEdit(), Qt::Key_Return);
         }},
    };
    for (const auto& [name, cancel] : cancels) {
        ASSERT_TRUE(Choose(0, cancel)) << name;
        EXPECT_EQ(ResultLines(), result) << name;
        EXPECT_EQ(ChosenLines(), chosen) << name;
        EXPECT_EQ(TotalText(), "40") << name;
    }
}

TEST_F(Selection, AcceptedWithEnter)
{
    ListResults({kAbiyuch});
    ASSERT_TRUE(Choose(0, [this] {
        ClickBox("CheckBoxx3");
        QTest::keyClick(Box("CheckBoxx3"), Qt::Key_Return);
    }));
    ASSERT_TRUE(Choose(0, [this] {
        TypeWeight("57");
        QTest::keyClick(GramEdit(), Qt::Key_Return);
    }));
    EXPECT_EQ(ChosenLines(), (std::vector<std::string>{"237, Abiyuch, raw, 1.5 cup, 342 Grams",
                                                       "40, Abiyuch, raw, 0.25 cup, 57 Grams"}));
    EXPECT_EQ(TotalText(), "277");
}

TEST_F(Selection, WeightThatDoubleCannotHold)
{
    const char* const cheese = "Cheese, cheddar*1*oz*28.35*159";
    ListResults({cheese});
    std::string grams, calories;
    ASSERT_TRUE(Choose(0, [&] {
        ClickBox("CheckBox10");
        grams = DialogText("GramEdit");
        calories = DialogText("CalorieLabel");
        Accept();
    }));
    EXPECT_EQ(grams, "2.835");
    EXPECT_EQ(calories, "5");
    // The portion added is 4: the rescale ratio lies just below 0.1.
    EXPECT_EQ(ChosenLines().back(), "4, Cheese, cheddar, 0.1 oz, 2.835 Grams");
    EXPECT_EQ(TotalText(), "4");

    // Accepted as opened: the listed 45 and nothing shown changed.
    ASSERT_TRUE(AcceptAsOpened());
    EXPECT_EQ(ChosenLines().back(), "45, Cheese, cheddar, 1 oz, 28.35 Grams");
    EXPECT_EQ(ResultLines(),
              (std::vector<std::string>{"Cheese, cheddar", "1 oz", "28.35 Grams", "45 Calories"}));
    EXPECT_EQ(TotalText(), "49");
}

TEST_F(Selection, EntriesThatAreNotPortions)
{
    struct Case {
        const char* entry;
        const char* error;
    };
    const std::vector<Case> cases = {
        // The built-in entry without GRAM WEIGHT and CALORIES.
        {"Juice, canned*1*container", "'container' is not a valid integer value"},
        {"Bread, typed*one*slice*25*250", "'one' is not a valid floating point value"},
        // Calories beyond the 32-bit range are refused, not wrapped.
        {"Lard, bulk*1*tank*1000000000*902", "Floating point overflow"},
    };
    ListResults({kAbiyuch});
    ASSERT_TRUE(AcceptAsOpened());
    for (const Case& c : cases) {
        ListResults({c.entry});
        dialogs.shown.clear();
        EXPECT_FALSE(AcceptAsOpened()) << c.entry;
        EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{ErrorBoxText(c.error)}) << c.entry;
        EXPECT_EQ(ChosenLines(), std::vector<std::string>{"79, Abiyuch, raw, 0.5 cup, 114 Grams"});
        EXPECT_EQ(ResultLines().front(), "Abiyuch, raw");
        EXPECT_EQ(TotalText(), "79");
    }
}

TEST_F(Selection, GramWeightZero)
{
    ListResults({"Water, tap*1*cup*0*0"});
    // Accepted with 0: a portion of 0 calories.
    ASSERT_TRUE(AcceptAsOpened());
    EXPECT_EQ(ChosenLines(), std::vector<std::string>{"0, Water, tap, 1 cup, 0 Grams"});
    EXPECT_EQ(TotalText(), "0");
    // With another weight: division by zero, nothing changed.
    ASSERT_TRUE(AcceptWeight("250"));
    EXPECT_EQ(dialogs.Errors(),
              std::vector<std::string>{ErrorBoxText("Floating point division by zero")});
    EXPECT_EQ(ChosenLines(), std::vector<std::string>{"0, Water, tap, 1 cup, 0 Grams"});
    EXPECT_EQ(ResultLines().at(2), "0 Grams");
}

TEST_F(Selection, PortionOrTotalBeyondThe32BitRange)
{
    ListResults({kAbiyuch});
    // A typed weight whose calories do not fit.
    ASSERT_TRUE(AcceptWeight("99999999999"));
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{ErrorBoxText("Floating point overflow")});
    EXPECT_TRUE(ChosenLines().empty());
    EXPECT_TRUE(ResultLines().empty());
    EXPECT_EQ(TotalText(), "0");

    // The largest portion that fits is counted.
    ASSERT_TRUE(AcceptWeight("3000000000"));
    EXPECT_EQ(TotalText(), "2078947368");
    // A total that would leave the range is refused.
    dialogs.shown.clear();
    ASSERT_TRUE(AcceptWeight("300000000"));
    EXPECT_EQ(dialogs.Errors(), std::vector<std::string>{ErrorBoxText("Floating point overflow")});
    EXPECT_EQ(ChosenLines().size(), 1u);
    EXPECT_EQ(TotalText(), "2078947368");
}

TEST_F(Selection, NameWithAStar)
{
    ListResults({"Pie, home*made*1*slice*125*237"});
    ASSERT_TRUE(AcceptAsOpened());
    EXPECT_EQ(ChosenLines(), std::vector<std::string>{"296, Pie, home, 1 slice, 125 Grams"});
}

// A result listed before the food list grew opens the food it shows.
TEST_F(Selection, ResultListedBeforeTheFoodListGrew)
{
    ListResults({kAbiyuch, "Apples, raw, with skin*1*medium*182*52"});
    // Entries sorting before both are added after the search.
    EditFormUnit::FoodList->Add("Aaa home soup*1*bowl*250*40");
    EditFormUnit::FoodList->Add("Abalone, home*1*piece*100*105");
    std::string opened;
    ASSERT_TRUE(Choose(1, [&] { opened = DialogText("Memo"); }));
    EXPECT_EQ(opened.substr(0, opened.find('\n')), "Apples, raw, with skin");
    ASSERT_TRUE(AcceptAsOpened(0));
    EXPECT_EQ(ChosenLines(), std::vector<std::string>{"79, Abiyuch, raw, 0.5 cup, 114 Grams"});
}

TEST_F(Selection, NothingSelected)
{
    ListResults({kAbiyuch});
    QTreeView* view = SearchListView();
    view->selectionModel()->clearSelection();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(PortionForm->isVisible());
    EXPECT_TRUE(ChosenLines().empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The whole road through the real search.
TEST_F(Selection, SearchChooseHalfAndAccept)
{
    QLineEdit* edit = Find<QLineEdit>(window.get(), "Edit");
    edit->setFocus();
    QTest::keyClicks(edit, "abiyuch");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_GE(SearchListView()->model()->rowCount(), 1);
    EXPECT_EQ(SearchListView()->model()->index(0, 0).data().toString(), "Abiyuch, raw");
    ASSERT_TRUE(AcceptBox("CheckBox50"));
    EXPECT_EQ(ResultLines(),
              (std::vector<std::string>{"Abiyuch, raw", "0.25 cup", "57 Grams", "40 Calories"}));
    EXPECT_EQ(ChosenLines(), std::vector<std::string>{"40, Abiyuch, raw, 0.25 cup, 57 Grams"});
    EXPECT_EQ(TotalText(), "40");
}

}  // namespace
