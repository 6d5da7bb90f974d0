// The search in the main window: the search box, Enter and the button, the
// messages under the busy cursor, the result list over the built-in table.
#include "food_database/EditFormUnit.h"
#include "food_search/food_search.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "platform/busy_cursor.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/errors.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace food_search;

// A main window started in an empty folder (the built-in table alone), shown
// and active, with the recording dialogs in place.
class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        form = std::make_unique<TForm1>();
        u = form->ui();
        ASSERT_NE(EditFormUnit::FoodList, nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        u->Edit->setFocus();
    }
    void TearDown() override { form.reset(); }

    void PressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(u->Edit, Qt::Key_Return, modifiers);
    }
    void SearchFor(const std::string& text)
    {
        u->Edit->setText(AnsiToQString(text));
        PressEnter();
    }
    SearchResultsModel* Results() const { return form->SearchResults(); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < Results()->rowCount(); ++row)
            names.push_back(QStringToAnsi(Results()->index(row).data().toString()));
        return names;
    }
    // The given NAMEs in the order the result list shows them (each must be listed).
    std::vector<std::string> OrderOf(const std::vector<std::string>& wanted) const
    {
        std::vector<std::string> order;
        for (const std::string& name : Names()) {
            if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
                order.push_back(name);
        }
        EXPECT_EQ(order.size(), wanted.size());
        return order;
    }
    size_t MessageCount() const { return dialogs.Messages().size(); }

    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
    Ui::TForm1* u = nullptr;
};

// One term, "Egg", on the built-in table. Seven of its entries stand at
// positions 190
// (Babyfood), 384 (Bagels), 1474 (Bread), 2526 (Egg, whole), 2534 (Eggnog),
// 2538 (Eggplant) and 3610 (Noodles): the three that begin with "egg" first,
// the rest in the text order of their positions: 1474, 190, 3610, 384.
TEST_F(SearchWindowTest, OneTermListsTheHitsInTheOrderOfTheRules)
{
    SearchFor("Egg");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(OrderOf({"Babyfood, cereal, with eggs, strained", "Bagels, egg", "Bread, egg",
                       "Egg, whole, raw, fresh", "Eggnog", "Eggplant, raw",
                       "Noodles, egg, dry, enriched"}),
              (std::vector<std::string>{"Egg, whole, raw, fresh", "Eggnog", "Eggplant, raw",
                                        "Bread, egg", "Babyfood, cereal, with eggs, strained",
                                        "Noodles, egg, dry, enriched", "Bagels, egg"}));

    // Every row: its NAME at its position, each NAME holding "egg" in any
    // case, the ones that begin with it first, then by the text of the position.
    const TStringList& foods = *EditFormUnit::FoodList;
    std::vector<std::string> expected;
    for (int position = 0; position < foods.Count(); ++position) {
        const std::string name = LowerAZ(NameOf(foods[position]));
        if (name.find("egg") == std::string::npos)
            continue;
        expected.push_back((name.rfind("egg", 0) == 0 ? "9799," : "9999,") +
                           std::to_string(position));
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(Results()->rowCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(unit1::CandidateList->Lines(), expected);
    for (int row = 0; row < Results()->rowCount(); ++row) {
        const int position = PositionOfLine(expected[static_cast<size_t>(row)]);
        EXPECT_EQ(Results()->FoodPositionAt(row), position);
        EXPECT_EQ(Names()[static_cast<size_t>(row)], std::string(NameOf(foods[position])));
    }
    EXPECT_EQ(unit1::SearchTerms->Count(), 0);
    EXPECT_EQ(unit1::MinusWords->Count(), 0);
    EXPECT_EQ(Results()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              "Search Results ...");
}

// Several terms on the built-in table: "peanut butter salt" and its words
// over a salted butter (the whipped one, position 1584), peanut butter
// cookies, peanut oil and a salted peanut butter.
TEST_F(SearchWindowTest, SeveralTermsWithTheBoxCheckedAndCleared)
{
    const std::string butter = "Butter, whipped, with salt";
    const std::string cookies = "Cookies, peanut butter, prepared from recipe";
    const std::string oil = "Oil, peanut, salad or cooking";
    const std::string peanutButter = "Peanut butter, smooth style, with salt";
    const std::string flour = "Peanut flour, low fat";
    const std::vector<std::string> five = {butter, cookies, oil, peanutButter, flour};

    ASSERT_TRUE(u->AndCheckBox->isChecked());
    u->Edit->setText("Peanut Butter");
    QTest::mouseClick(u->SearchButton, Qt::LeftButton);
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), oil), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), flour), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), butter), 0);
    EXPECT_EQ(OrderOf({cookies, peanutButter}), (std::vector<std::string>{cookies, peanutButter}));

    QTest::mouseClick(u->AndCheckBox, Qt::LeftButton);
    ASSERT_FALSE(u->AndCheckBox->isChecked());
    QTest::mouseClick(u->SearchButton, Qt::LeftButton);
    EXPECT_EQ(OrderOf(five), (std::vector<std::string>{cookies, peanutButter, butter, oil, flour}));

    u->Edit->setText("peanut butter salt");
    QTest::mouseClick(u->SearchButton, Qt::LeftButton);
    EXPECT_EQ(OrderOf(five), (std::vector<std::string>{peanutButter, butter, cookies, oil, flour}));
    EXPECT_FALSE(u->AndCheckBox->isChecked()) << "the search leaves the box alone";
    EXPECT_TRUE(dialogs.shown.empty());
}

// Each way a search ends with a message: the message shown under the busy
// cursor, then the normal cursor, an empty result list and result text.
TEST_F(SearchWindowTest, MessagesShowUnderTheBusyCursorAndLeaveEmptyResults)
{
    struct Case {
        std::string text;
        bool everyWord;
        const char* message;
        std::string boxAfter;
    };
    const std::vector<Case> cases = {
        {"   ", true, kBlanksOnlyMessage, "   "},
        {"-egg -milk", true, kOnlyMinusWordsMessage, "-egg -milk"},
        {"-", true, kOnlyMinusWordsMessage, "-"},
        {"xyzzy  ", true, kNoEntriesMessage, "xyzzy"},
        {"egg -egg", true, kMinusWordsRemovedAllMessage, "egg -egg"},
        {"egg xyzzy", true, kEveryWordRemovedAllMessage, "egg xyzzy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SearchFor("egg");
        ASSERT_GT(Results()->rowCount(), 0);
        u->ResultMemo->setPlainText("Eggnog\n1 cup\n254 Grams\n224 Calories");
        dialogs.shown.clear();
        u->AndCheckBox->setChecked(c.everyWord);
        SearchFor(c.text);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_TRUE(dialogs.shown[0].busyCursor);
        EXPECT_FALSE(BusyCursorShown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Results()->rowCount(), 0);
        EXPECT_TRUE(u->ResultMemo->toPlainText().isEmpty());
        EXPECT_EQ(QStringToAnsi(u->Edit->text()), c.boxAfter);
        EXPECT_EQ(unit1::SearchTerms->Count(), 0);
        EXPECT_EQ(unit1::MinusWords->Count(), 0);
        EXPECT_EQ(unit1::CandidateList->Count(), 0);
    }
}

// The results are emptied and the hits listed under the busy cursor, which
// ends after them.
TEST_F(SearchWindowTest, TheHitsAreListedUnderTheBusyCursor)
{
    std::vector<bool> busyAtReset;
    const QMetaObject::Connection watch =
        QObject::connect(Results(), &QAbstractItemModel::modelReset,
                         [&] { busyAtReset.push_back(BusyCursorShown()); });
    SearchFor("egg");
    SearchFor("eggnog");
    QObject::disconnect(watch);
    // Listed, then emptied and listed again.
    EXPECT_GE(busyAtReset.size(), 3u);
    EXPECT_TRUE(
        std::all_of(busyAtReset.begin(), busyAtReset.end(), [](bool busy) { return busy; }));
    EXPECT_GT(Results()->rowCount(), 0);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A message box that fails: its error is shown, and the busy cursor and the
// work lists end as after any search.
TEST_F(SearchWindowTest, AFailingMessageStillEndsTheBusyCursor)
{
    struct FailingMessages : RecordingDialogs {
        void ShowMessage(const std::string& text) override
        {
            RecordingDialogs::ShowMessage(text);
            throw EPlatformError("box failed");
        }
    } failing;
    SearchFor("xyzzy");
    EXPECT_EQ(failing.Messages(), std::vector<std::string>{kNoEntriesMessage});
    EXPECT_EQ(failing.Errors(), std::vector<std::string>{ErrorBoxText("box failed")});
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(unit1::SearchTerms->Count(), 0);
    EXPECT_EQ(unit1::MinusWords->Count(), 0);
}

// An empty box: the message without the busy cursor, everything else as it was.
TEST_F(SearchWindowTest, AnEmptyBoxLeavesThePreviousResults)
{
    SearchFor("eggnog");
    const std::vector<std::string> before = Names();
    ASSERT_FALSE(before.empty());
    const std::vector<std::string> lines = unit1::CandidateList->Lines();
    u->ResultMemo->setPlainText("Eggnog\n1 cup");
    SearchFor("");
    QTest::mouseClick(u->SearchButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.text, kEmptyBoxMessage);
        EXPECT_FALSE(shown.busyCursor);
    }
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(unit1::CandidateList->Lines(), lines);
    EXPECT_EQ(u->ResultMemo->toPlainText(), "Eggnog\n1 cup");
}

TEST_F(SearchWindowTest, TheBoxGetsItsTextBackWithoutTrailingBlanks)
{
    struct Case {
        const char* typed;
        const char* after;
    };
    for (const Case& c : {Case{"egg   ", "egg"}, Case{"  egg", "  egg"}, Case{"  egg ", "  egg"},
                          Case{"egg  nog", "egg  nog"}, Case{"egg  -salad ", "egg  -salad"}}) {
        SCOPED_TRACE(c.typed);
        u->Edit->setText(c.typed);
        PressEnter();
        EXPECT_EQ(u->Edit->text(), c.after);
        EXPECT_GT(Results()->rowCount(), 0);
    }
    // A character that code page 1252 lacks stays in the box as typed.
    u->Edit->setText(QString::fromUtf8("egg \u0151 "));
    PressEnter();
    EXPECT_EQ(u->Edit->text(), QString::fromUtf8("egg \u0151"));
}

// Which key releases start a search: each search for "xyzzy" shows one message.
TEST_F(SearchWindowTest, EnterReleasedInTheBoxStartsTheSearch)
{
    u->Edit->setText("xyzzy");
    struct Case {
        const char* name;
        std::function<void()> keys;
        size_t searches;
    };
    const std::vector<Case> cases = {
        {"Enter", [this] { PressEnter(); }, 1},
        {"Enter with Shift", [this] { PressEnter(Qt::ShiftModifier); }, 1},
        {"Enter with Ctrl", [this] { PressEnter(Qt::ControlModifier); }, 1},
        {"Enter of the keypad",
         [this] { QTest::keyClick(u->Edit, Qt::Key_Enter, Qt::KeypadModifier); }, 1},
        {"another key", [this] { QTest::keyClick(u->Edit, Qt::Key_End); }, 0},
        {"Enter held down",
         [this] {
             QTest::keyPress(u->Edit, Qt::Key_Return);
             for (int i = 0; i < 3; ++i) {
                 QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", true);
                 QApplication::sendEvent(u->Edit, &release);
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
                 QApplication::sendEvent(u->Edit, &press);
             }
             QTest::keyRelease(u->Edit, Qt::Key_Return);
         },
         1},
        // The press went to another control (it closed a message box, or
        // pressed a button): the release alone starts nothing.
        {"a release without its press",
         [this] {
             QTest::keyPress(u->AndCheckBox, Qt::Key_Return);
             QTest::keyRelease(u->Edit, Qt::Key_Return);
         },
         0},
        {"the Enter that closes the search's own message",
         [this] {
             PressEnter();
             QTest::keyPress(u->AndCheckBox, Qt::Key_Return);
             QTest::keyRelease(u->Edit, Qt::Key_Return);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        c.keys();
        EXPECT_EQ(MessageCount(), c.searches);
        for (const auto& shown : dialogs.shown)
            EXPECT_EQ(shown.text, kNoEntriesMessage);
    }
}

// The Enter that closes a message box of a real search: the box takes the
// press; the release reaches the search box, which has the focus again.
TEST_F(SearchWindowTest, TheEnterThatClosesTheMessageDoesNotSearchAgain)
{
    class ClosingDialogs : public RecordingDialogs {
    public:
        QWidget* box = nullptr;
        void ShowMessage(const std::string& text) override
        {
            RecordingDialogs::ShowMessage(text);
            QWidget* edit = QApplication::focusWidget();
            box->setFocus();                       // the message box takes the focus
            QTest::keyPress(box, Qt::Key_Return);  // and closes on the press
            if (edit)
                edit->setFocus();
        }
    } closing;
    closing.box = u->AndCheckBox;
    u->Edit->setText("xyzzy");
    QTest::keyPress(u->Edit, Qt::Key_Return);
    QTest::keyRelease(u->Edit, Qt::Key_Return);  // the search, and its message closed by Enter
    QTest::keyRelease(u->Edit, Qt::Key_Return);  // the release of that Enter
    EXPECT_EQ(closing.Messages(), std::vector<std::string>{kNoEntriesMessage});
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SearchWindowTest, NoRowIsSelectedAndTheFocusStaysWhereItWas)
{
    SearchFor("eggnog");
    ASSERT_GT(Results()->rowCount(), 0);
    u->SearchListView->setCurrentIndex(Results()->index(0));
    ASSERT_TRUE(u->SearchListView->selectionModel()->hasSelection());
    u->Edit->setFocus();

    SearchFor("egg");
    EXPECT_GT(Results()->rowCount(), 1);
    EXPECT_FALSE(u->SearchListView->selectionModel()->hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), u->Edit);

    u->SearchButton->setFocus();
    u->Edit->setText("peanut");
    QTest::keyClick(u->SearchButton, Qt::Key_Space);
    EXPECT_GT(Results()->rowCount(), 1);
    EXPECT_FALSE(u->SearchListView->selectionModel()->hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), u->SearchButton);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Every search shows its list from the first hit, however far the list of the
// search before was scrolled.
TEST_F(SearchWindowTest, TheListShowsItsFirstHitAfterEverySearch)
{
    const auto topRow = [this] {
        QApplication::processEvents();
        return u->SearchListView->indexAt(QPoint(2, 2)).row();
    };
    SearchFor("egg");
    ASSERT_GT(Results()->rowCount(), 40);
    u->SearchListView->scrollToBottom();
    ASSERT_GT(topRow(), 0);
    SearchFor("peanut butter");
    ASSERT_GT(Results()->rowCount(), 20);
    EXPECT_EQ(topRow(), 0);
    EXPECT_FALSE(u->SearchListView->selectionModel()->hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), u->Edit);
}

// A result listed before the food list grew still names its own entry.
TEST_F(SearchWindowTest, ResultsFollowTheirEntriesWhenTheFoodListGrows)
{
    SearchFor("eggnog");
    ASSERT_GT(Results()->rowCount(), 0);
    const std::vector<std::string> before = Names();
    std::vector<int> positions;
    for (int row = 0; row < Results()->rowCount(); ++row)
        positions.push_back(Results()->FoodPositionAt(row));
    EditFormUnit::FoodList->Add("Aaa eggnog of my own*1*cup*100*50");  // sorts before all of them
    EditFormUnit::FoodList->Add("Zzz last*1*cup*100*50");              // after all of them
    EXPECT_EQ(Names(), before);
    for (int row = 0; row < Results()->rowCount(); ++row) {
        EXPECT_EQ(Results()->FoodPositionAt(row), positions[static_cast<size_t>(row)] + 1);
        EXPECT_EQ(std::string(NameOf((*EditFormUnit::FoodList)[Results()->FoodPositionAt(row)])),
                  before[static_cast<size_t>(row)]);
    }
    // The next search finds the new entry too.
    SearchFor("eggnog");
    EXPECT_EQ(Names().size(), before.size() + 1);
}

}  // namespace
