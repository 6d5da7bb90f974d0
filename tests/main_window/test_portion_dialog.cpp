// The portion dialog: its window, the group of portion boxes, the gram box's
// key rules, Enter and Esc, and the results of a showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "main_window/PortionFormUnit.h"
#include "main_window/portion_arithmetic.h"
#include "platform/codepage.h"

namespace {

namespace pa = portion_arithmetic;

// The order of these names matters: CheckedBoxes lists its results in it, TabOrder expects the
// focus to follow it, and WindowAsStored computes captions from the index. The nine percentages
// come first, so index 9 is "x 1" and index 13 is "x 5".
const std::vector<std::string> kBoxNames = {
    "CheckBox10", "CheckBox20", "CheckBox30", "CheckBox40", "CheckBox50",
    "CheckBox60", "CheckBox70", "CheckBox80", "CheckBox90", "CheckBoxx1",
    "CheckBoxx2", "CheckBoxx3", "CheckBoxx4", "CheckBoxx5",
};

// The factor of each box but "x 1": the double nearest to the decimal shown.
const std::map<std::string, double> kFactors = {
    {"CheckBox10", 0.1}, {"CheckBox20", 0.2}, {"CheckBox30", 0.3}, {"CheckBox40", 0.4},
    {"CheckBox50", 0.5}, {"CheckBox60", 0.6}, {"CheckBox70", 0.7}, {"CheckBox80", 0.8},
    {"CheckBox90", 0.9}, {"CheckBoxx2", 2},   {"CheckBoxx3", 3},   {"CheckBoxx4", 4},
    {"CheckBoxx5", 5},
};

// The dialog's controls, found by their names.
struct PortionControls {
    // A control that is missing, or has another type than its member, leaves that pointer null and
    // adds a failure with its name. Construction goes on after it, so one run reports all the
    // missing names.
    explicit PortionControls(QWidget* form)
    {
        Find(form, Memo, "Memo");
        Find(form, StaticText1, "StaticText1");
        Find(form, StaticText2, "StaticText2");
        Find(form, StaticText3, "StaticText3");
        Find(form, StaticText4, "StaticText4");
        Find(form, StaticText5, "StaticText5");
        Find(form, AmountLabel, "AmountLabel");
        Find(form, CalorieLabel, "CalorieLabel");
        Find(form, GramEdit, "GramEdit");
        Find(form, AcceptButton, "AcceptButton");
        Find(form, BitBtn2, "BitBtn2");
    }
    // Control is deduced from the member passed in, so findChild has to match the type as well as
    // the object name. The pointer is taken by reference because the result is written straight
    // into the member.
    template <class Control> static void Find(QWidget* form, Control*& control, const char* name)
    {
        control = form->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name;
    }
    // Plain pointers to children of the form. They stay valid while the form lives and are not
    // deleted here.
    QPlainTextEdit* Memo;
    QLabel *StaticText1, *StaticText2, *StaticText3, *StaticText4, *StaticText5;
    QLabel *AmountLabel, *CalorieLabel;
    QLineEdit* GramEdit;
    QPushButton *AcceptButton, *BitBtn2;
};

// Fixture for all the tests below. A test usually calls Open to load a food, then either Show for
// events sent directly to a visible window or ShowModalWith for a complete modal run.
// ExpectShowing then compares the dialog with previews computed from the same food.
class PortionDialog : public ::testing::Test {
public:
    // Runs before each test, so box states, typed text and modal results do not carry over from
    // one test to the next.
    void SetUp() override
    {
        form = std::make_unique<TPortionForm>();
        controls = std::make_unique<PortionControls>(form.get());
        ui = controls.get();
    }

    // Fills the portion and the dialog as the main window does before a
    // showing, then resets the boxes.
    void Open(const std::string& entry)
    {
        // Kept in the fixture as well as handed to the form, because ExpectedPreview computes its
        // expectations from it. Both have to be the same portion, so a test changes food by
        // calling Open again.
        listed = pa::ReadPortion(entry);
        PortionFormUnit::SetSharedPortion(listed);
        // appendPlainText adds to what is there, so without the clear a second Open in one test
        // would leave the previous food's lines above the new ones.
        ui->Memo->clear();
        for (const std::string& line : pa::PortionLines(listed))
            ui->Memo->appendPlainText(AnsiToQString(line));
        // The unscaled values are the ones that belong to "x 1", the box that Checkone leaves
        // checked at the end of Open.
        const pa::Preview unscaled = pa::UnscaledPreview(listed);
        ui->GramEdit->setText(AnsiToQString(unscaled.grams));
        ui->GramEdit->setEnabled(true);
        ui->AmountLabel->setText(AnsiToQString(unscaled.amount));
        ui->CalorieLabel->setText(AnsiToQString(unscaled.calories));
        // Comes last, so that the reset runs with the new portion and the new texts already in
        // place.
        form->Checkone();
    }

    // Shows the window without a modal loop. The ASSERT returns from this helper alone, so after a
    // timeout the calling test still goes on, with the failure recorded.
    void Show()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QCheckBox* Box(const std::string& name) const
    {
        auto* box = form->findChild<QCheckBox*>(QString::fromStdString(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }

    void ClickBox(const std::string& name)
    {
        QCheckBox* box = Box(name);
        // Clicks near the left edge, at half height, where the check mark is drawn. With no
        // position given, QTest clicks the centre of the widget, which can lie beyond the caption,
        // where a check box does not react.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }

    // Returns names rather than a count, so that a comparison with a one-element list proves both
    // that a single box is checked and which one it is.
    std::vector<std::string> CheckedBoxes() const
    {
        std::vector<std::string> checked;
        for (const std::string& name : kBoxNames)
            if (Box(name)->isChecked())
                checked.push_back(name);
        return checked;
    }

    // What the gram box and the labels show for a box.
    pa::Preview ExpectedPreview(const std::string& box) const
    {
        // "x 1" has no entry in kFactors, so a failed lookup selects the unscaled preview instead
        // of a multiplication by 1. A misspelt name would take the same path.
        const auto factor = kFactors.find(box);
        return factor == kFactors.end() ? pa::UnscaledPreview(listed)
                                        : pa::ScaledPreview(listed, factor->second);
    }

    // Checks the whole visible state that goes with one checked box: the box itself, the three
    // texts and an enabled "Accept". The context tells apart the rounds of a loop in the failure
    // output.
    void ExpectShowing(const std::string& box, const std::string& context = "")
    {
        const pa::Preview preview = ExpectedPreview(box);
        EXPECT_EQ(CheckedBoxes(), std::vector<std::string>{box}) << context;
        EXPECT_EQ(ui->GramEdit->text().toStdString(), preview.grams) << context;
        EXPECT_EQ(ui->AmountLabel->text().toStdString(), preview.amount) << context;
        EXPECT_EQ(ui->CalorieLabel->text().toStdString(), preview.calories) << context;
        EXPECT_TRUE(ui->AcceptButton->isEnabled()) << context;
    }

    // Shows the dialog modally and runs the action inside its loop. When the
    // action leaves the dialog open, "stillOpen" is set and the dialog is
    // ended with a result of 1000 (which no handler of it gives).
    int ShowModalWith(const std::function<void()>& action, bool* stillOpen = nullptr)
    {
        // The timer is queued before ShowModal blocks, so it fires once the modal loop is running.
        // The form as context object drops the call if the form is destroyed first.
        QTimer::singleShot(0, form.get(), [this, action, stillOpen] {
            action();
            // Both conditions are needed: a result may already be set while the window is still
            // visible, and a hidden window no longer waits for one.
            const bool open = form->isVisible() && form->ModalResult() == 0;
            if (stillOpen)
                *stillOpen = open;
            // Without this, an action that does not close the dialog would leave ShowModal waiting
            // and the test would hang. Callers can therefore read 1000 as "still open" and need
            // not pass stillOpen.
            if (open)
                form->SetModalResult(1000);
        });
        return form->ShowModal();
    }

    // Owns the dialog and, through Qt's parent and child rule, its controls. It is declared before
    // the lookup struct, so it is destroyed after it.
    std::unique_ptr<TPortionForm> form;
    std::unique_ptr<PortionControls> controls;
    PortionControls* ui = nullptr;
    pa::Portion listed;
};

// Fields are split by asterisks: name, amount, unit, grams and calories per 100 g. Here 114 g at
// 69 per 100 g gives 78.66, shown as 79.
const char* const kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";

// Looks at the form as constructed, before Open, so the "0" labels and the checked "x 1" come from
// the form itself and not from a portion.
TEST_F(PortionDialog, WindowAsStored)
{
    EXPECT_EQ(form->windowTitle(), "Select Portion Size");
    EXPECT_EQ(form->size(), QSize(485, 401));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // With this hint Qt leaves out the default title bar buttons unless they are asked for, so the
    // three checks that follow confirm that none was asked for.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);

    // Created with "x 1" checked, both labels "0" and "Accept" enabled.
    EXPECT_EQ(CheckedBoxes(), std::vector<std::string>{"CheckBoxx1"});
    EXPECT_EQ(ui->AmountLabel->text(), "0");
    EXPECT_EQ(ui->CalorieLabel->text(), "0");
    EXPECT_TRUE(ui->AcceptButton->isEnabled());
    EXPECT_TRUE(ui->Memo->isReadOnly());
    EXPECT_EQ(ui->StaticText1->text(),
              "Select a portion size from the list or enter a gram weight");
    EXPECT_EQ(ui->StaticText2->text(), "into the appropriate box...");
    EXPECT_EQ(ui->StaticText4->text(), "Amount : ");
    EXPECT_EQ(ui->StaticText5->text(), "Calories");
    EXPECT_EQ(ui->StaticText3->text(), "Gram Weight");
    EXPECT_EQ(ui->AcceptButton->text(), "Accept");
    EXPECT_EQ(ui->BitBtn2->text(), "Cancel");
    EXPECT_EQ(form->DefaultButton(), ui->AcceptButton);
    EXPECT_EQ(form->CancelButton(), ui->BitBtn2);
    EXPECT_TRUE(ui->StaticText1->font().italic());
    EXPECT_TRUE(ui->StaticText2->font().italic());
    EXPECT_FALSE(ui->StaticText4->font().italic());
    EXPECT_TRUE(ui->StaticText4->font().bold());
    // Captions follow from the index: 0 gives "10 percent", 8 gives "90 percent", 9 gives "x 1"
    // and 13 gives "x 5".
    for (size_t i = 0; i < kBoxNames.size(); ++i) {
        const std::string caption =
            i < 9 ? std::to_string(10 * (i + 1)) + " percent" : "x " + std::to_string(i - 8);
        EXPECT_EQ(Box(kBoxNames[i])->text().toStdString(), caption);
    }
}

// Checks mostly relative positions: what lies above, beside or below what. QRect's bottom() and
// right() are the last pixel inside the rectangle, so a strict "less than" still accepts two
// widgets that touch without a gap.
TEST_F(PortionDialog, LayoutAndColours)
{
    const auto rect = [](const QWidget* w) { return w->geometry(); };
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(485, 401)).contains(rect(ui->Memo)));
    EXPECT_LT(rect(ui->Memo).bottom(), rect(ui->StaticText1).top());
    // The added 1 lets the two lines of the instruction share one row of pixels, which the other
    // comparisons do not allow.
    EXPECT_LT(rect(ui->StaticText1).bottom(), rect(ui->StaticText2).top() + 1);
    EXPECT_LT(rect(ui->StaticText2).bottom(), rect(ui->StaticText4).top());
    EXPECT_EQ(rect(ui->AmountLabel).top(), rect(ui->StaticText4).top());
    EXPECT_LT(rect(ui->StaticText4).right(), rect(ui->AmountLabel).left());

    // Three columns of boxes: "10 percent" to "50 percent", "60 percent" to
    // "90 percent", "x 1" to "x 5", each from the same top down.
    const std::vector<std::vector<std::string>> columns = {
        {"CheckBox10", "CheckBox20", "CheckBox30", "CheckBox40", "CheckBox50"},
        {"CheckBox60", "CheckBox70", "CheckBox80", "CheckBox90"},
        {"CheckBoxx1", "CheckBoxx2", "CheckBoxx3", "CheckBoxx4", "CheckBoxx5"},
    };
    // The rightmost pixel of the boxes seen so far. Starting at -1 lets the first column begin at
    // 0. The value grows over all columns, so the next one has to clear the widest box before it,
    // and after the loop it bounds the calorie and gram controls.
    int columnRight = -1;
    int boxesBottom = 0;
    for (const auto& column : columns) {
        const QRect first = rect(Box(column.front()));
        EXPECT_GT(first.left(), columnRight) << column.front();
        EXPECT_GT(first.top(), rect(ui->StaticText4).bottom()) << column.front();
        EXPECT_EQ(first.top(), rect(Box("CheckBox10")).top()) << column.front();
        // One pixel above the first box, so that the first box passes the same comparison as those
        // below it.
        int above = first.top() - 1;
        for (const std::string& name : column) {
            const QRect box = rect(Box(name));
            EXPECT_EQ(box.left(), first.left()) << name;
            EXPECT_GT(box.top(), above) << name;
            above = box.bottom();
            columnRight = std::max(columnRight, box.right());
            boxesBottom = std::max(boxesBottom, box.bottom());
        }
    }
    // To their right the calorie label under "Calories" and the gram box
    // under "Gram Weight".
    const std::vector<QWidget*> right = {ui->StaticText5, ui->CalorieLabel, ui->StaticText3,
                                         ui->GramEdit};
    for (size_t i = 0; i < right.size(); ++i) {
        EXPECT_GT(rect(right[i]).left(), columnRight) << i;
        EXPECT_EQ(rect(right[i]).left(), rect(ui->StaticText5).left()) << i;
        if (i > 0) {
            EXPECT_GT(rect(right[i]).top(), rect(right[i - 1]).bottom()) << i;
        }
    }
    // "Accept" and "Cancel" side by side at the bottom.
    EXPECT_EQ(rect(ui->AcceptButton).top(), rect(ui->BitBtn2).top());
    EXPECT_LT(rect(ui->AcceptButton).right(), rect(ui->BitBtn2).left());
    EXPECT_GT(rect(ui->AcceptButton).top(), std::max(boxesBottom, rect(ui->GramEdit).bottom()));
    EXPECT_LE(rect(ui->BitBtn2).bottom(), 401);

    // Olive with yellow bold text; black bold text in the gram box and on
    // the buttons.
    const QColor olive(128, 128, 0), yellow(255, 255, 0), black(0, 0, 0);
    EXPECT_EQ(form->palette().color(QPalette::Window), olive);
    std::vector<QWidget*> yellowText = {ui->StaticText1, ui->StaticText2, ui->StaticText3,
                                        ui->StaticText4, ui->StaticText5, ui->AmountLabel,
                                        ui->CalorieLabel};
    for (const std::string& name : kBoxNames)
        yellowText.push_back(Box(name));
    for (QWidget* w : yellowText) {
        EXPECT_EQ(w->palette().color(QPalette::WindowText), yellow)
            << w->objectName().toStdString();
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
    }
    // The roles differ by kind of control: labels and check boxes draw with WindowText, text
    // fields with Text on Base, and buttons with ButtonText.
    EXPECT_EQ(ui->Memo->palette().color(QPalette::Text), yellow);
    EXPECT_EQ(ui->Memo->palette().color(QPalette::Base), olive);
    EXPECT_EQ(ui->GramEdit->palette().color(QPalette::Text), black);
    for (QWidget* w : std::vector<QWidget*>{ui->GramEdit, ui->AcceptButton, ui->BitBtn2})
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
    for (QWidget* w : std::vector<QWidget*>{ui->AcceptButton, ui->BitBtn2})
        EXPECT_EQ(w->palette().color(QPalette::ButtonText), black) << w->objectName().toStdString();
}

TEST_F(PortionDialog, TabOrder)
{
    Open(kAbiyuch);
    Show();
    // Keyboard focus exists only in the active window. Without the wait, focusWidget() could be
    // null in the loop below.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ui->AcceptButton->setFocus();

    std::vector<std::string> order;
    // There are 17 stops: "Accept", 14 boxes, the gram box and "Cancel". The 18th entry shows that
    // Tab wraps to the start. Each name is recorded before the Tab that leaves it.
    for (int i = 0; i < 18; ++i) {
        order.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    std::vector<std::string> expected = {"AcceptButton"};
    expected.insert(expected.end(), kBoxNames.begin(), kBoxNames.end());
    expected.push_back("GramEdit");
    expected.push_back("BitBtn2");
    expected.push_back("AcceptButton");  // and round again
    EXPECT_EQ(order, expected);
}

// Half a cup of abiyuch (114 g, 79 kcal) at 50 percent, 10 percent, x 3
// and back to x 1.
TEST_F(PortionDialog, HalfACupOfAbiyuchUnderTheBoxes)
{
    Open(kAbiyuch);
    Show();
    ExpectShowing("CheckBoxx1");
    ClickBox("CheckBox50");
    EXPECT_EQ(ui->GramEdit->text(), "57");
    EXPECT_EQ(ui->AmountLabel->text(), "0.25 cup");
    // Half of the displayed 79 is 39.5, shown as 40. Half of the unrounded 78.66 would be 39.33
    // and show 39, so the calories are scaled from the rounded figure.
    EXPECT_EQ(ui->CalorieLabel->text(), "40");
    // Scaling starts from the listed portion again, not from the 57 g now showing: 10 percent of
    // 114 is 11.4, where 10 percent of 57 would be 5.7.
    ClickBox("CheckBox10");
    EXPECT_EQ(ui->GramEdit->text(), "11.4");
    EXPECT_EQ(ui->AmountLabel->text(), "0.05 cup");
    EXPECT_EQ(ui->CalorieLabel->text(), "8");
    ClickBox("CheckBoxx3");
    EXPECT_EQ(ui->GramEdit->text(), "342");
    EXPECT_EQ(ui->AmountLabel->text(), "1.5 cup");
    // Three times the rounded 79. Scaling the unrounded 78.66 would give 235.98, shown as 236.
    EXPECT_EQ(ui->CalorieLabel->text(), "237");
    ClickBox("CheckBoxx1");
    ExpectShowing("CheckBoxx1");
    EXPECT_EQ(ui->GramEdit->text(), "114");
    EXPECT_EQ(ui->AmountLabel->text(), "0.5 cup");
    EXPECT_EQ(ui->CalorieLabel->text(), "79");
}

// Neither 28.35 nor 2.835 has an exact binary form, yet the gram box has to show the short decimal
// with no stray digits.
TEST_F(PortionDialog, PreviewOfAWeightDoubleCannotHold)
{
    Open("Cheese*1*oz*28.35*159");
    Show();
    EXPECT_EQ(ui->CalorieLabel->text(), "45");
    ClickBox("CheckBox10");
    EXPECT_EQ(ui->GramEdit->text(), "2.835");
    // 28.35 g at 159 per 100 g is 45.08, shown as 45. A tenth of that is 4.5, which has to go up
    // to 5; rounding halves to the even number would give 4.
    EXPECT_EQ(ui->CalorieLabel->text(), "5");
}

TEST_F(PortionDialog, ExactlyOneBoxAfterAnySequenceOfClicks)
{
    Open(kAbiyuch);
    Show();
    // A fixed seed makes a failing sequence repeat on the next run with the same standard library.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<size_t> pick(0, kBoxNames.size() - 1);
    // A model of the dialog in one string: the box that should be checked now. It starts at "x 1",
    // as Open leaves it.
    std::string checked = "CheckBoxx1";
    // Every box clicked while checked and while unchecked, then at random.
    std::vector<std::string> clicks;
    // Two clicks in a row on a box first check it and then fall back to "x 1", so each pair starts
    // from the same state.
    for (const std::string& name : kBoxNames) {
        clicks.push_back(name);
        clicks.push_back(name);
    }
    for (int i = 0; i < 200; ++i)
        clicks.push_back(kBoxNames[pick(random)]);
    for (size_t i = 0; i < clicks.size(); ++i) {
        ClickBox(clicks[i]);
        // Clicking the checked box falls back to "x 1"; "x 1" stays checked.
        checked = clicks[i] == checked ? "CheckBoxx1" : clicks[i];
        ExpectShowing(checked, "click " + std::to_string(i) + " on " + clicks[i]);
        // After one wrong state the model and the dialog may disagree for good, so the later
        // clicks would only repeat the failure.
        if (HasFailure())
            return;
    }
}

// The order in which a box's handler unchecks the others: seen with every
// other box left checked (their notifications held back while setting them).
TEST_F(PortionDialog, OrderOfUnchecking)
{
    // "10 percent" is left out because its place in the order depends on which box was clicked.
    const std::vector<std::string> percents = {"CheckBox20", "CheckBox30", "CheckBox40",
                                               "CheckBox50", "CheckBox60", "CheckBox70",
                                               "CheckBox80", "CheckBox90"};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        std::string clicked;
        std::vector<std::string> order;
    };
    // Keep the "x 1" case last: the Checkone check at the end of the test takes its expected order
    // from cases.back().
    const std::vector<Case> cases = {
        // "10 percent" uses the list unchanged.
        {"CheckBox10",
         join(percents, {"CheckBoxx1", "CheckBoxx2", "CheckBoxx3", "CheckBoxx4", "CheckBoxx5"})},
        // Elsewhere "10 percent" takes the place of the box itself.
        {"CheckBox50",
         {"CheckBox20", "CheckBox30", "CheckBox40", "CheckBox10", "CheckBox60", "CheckBox70",
          "CheckBox80", "CheckBox90", "CheckBoxx1", "CheckBoxx2", "CheckBoxx3", "CheckBoxx4",
          "CheckBoxx5"}},
        {"CheckBoxx2",
         join(percents, {"CheckBoxx1", "CheckBox10", "CheckBoxx3", "CheckBoxx4", "CheckBoxx5"})},
        {"CheckBoxx5",
         join(percents, {"CheckBoxx1", "CheckBoxx2", "CheckBoxx3", "CheckBoxx4", "CheckBox10"})},
        // "x 1" unchecks all but itself, "10 percent" after the percentages.
        {"CheckBoxx1",
         join(percents, {"CheckBox10", "CheckBoxx2", "CheckBoxx3", "CheckBoxx4", "CheckBoxx5"})},
    };
    Open(kAbiyuch);
    Show();
    // Filled by the handlers connected below. The clicked box reports "checked" and is not
    // recorded, so the list holds just the boxes that its handler turned off, in order.
    std::vector<std::string> unchecked;
    for (const std::string& name : kBoxNames)
        QObject::connect(Box(name), &QCheckBox::toggled, form.get(),
                         [&unchecked, name](bool checked) {
                             if (!checked)
                                 unchecked.push_back(name);
                         });
    // Builds a state that clicks cannot reach. The excepted box has to be off, so that the click
    // on it afterwards turns it on and starts its unchecking pass.
    const auto checkAllBut = [&](const std::string& except) {
        for (const std::string& name : kBoxNames) {
            QCheckBox* box = Box(name);
            // With signals live, the form would react to each setChecked and uncheck the boxes
            // already set.
            const bool blocked = box->blockSignals(true);
            box->setChecked(name != except);
            box->blockSignals(blocked);
        }
        unchecked.clear();
    };
    for (const Case& c : cases) {
        checkAllBut(c.clicked);
        ClickBox(c.clicked);
        // Comparing the complete list also proves that no box is turned off twice and that the
        // clicked one is never turned off in passing.
        EXPECT_EQ(unchecked, c.order) << c.clicked;
        ExpectShowing(c.clicked, c.clicked);
    }
    // Checkone from "x 1" unchecked: the "x 1" rule's order, once.
    checkAllBut("CheckBoxx1");
    form->Checkone();
    EXPECT_EQ(unchecked, cases.back().order);
    ExpectShowing("CheckBoxx1");
}

// setChecked emits toggled but not clicked, so this passes only if the rules also apply to changes
// made without the mouse.
TEST_F(PortionDialog, BoxesSetFromCodeFollowTheSameRules)
{
    Open(kAbiyuch);
    Box("CheckBox70")->setChecked(true);
    ExpectShowing("CheckBox70");
    Box("CheckBox70")->setChecked(false);
    ExpectShowing("CheckBoxx1");
    // Nothing else is checked at this point, so "x 1" has to check itself again to keep one box
    // checked.
    Box("CheckBoxx1")->setChecked(false);
    ExpectShowing("CheckBoxx1");
}

// Each case leaves the dialog in a different used state and then opens another food. Nothing of
// the first showing may remain, neither the box, the typed text nor a disabled "Accept".
TEST_F(PortionDialog, CheckoneResetsWhateverWasLeft)
{
    struct Case {
        const char* name;
        std::function<void(PortionDialog&)> leave;
    };
    const std::vector<Case> cases = {
        {"70 percent", [](PortionDialog& t) { t.ClickBox("CheckBox70"); }},
        {"typed weight",
         [](PortionDialog& t) {
             // Leaves two things to undo at once: a box other than "x 1" and a gram text that
             // matches no box.
             t.ClickBox("CheckBoxx4");
             t.ui->GramEdit->setFocus();
             t.ui->GramEdit->selectAll();
             QTest::keyClick(t.ui->GramEdit, Qt::Key_Backspace);
             EXPECT_FALSE(t.ui->AcceptButton->isEnabled());
             QTest::keyClicks(t.ui->GramEdit, "80");
         }},
        {"empty gram box",
         [](PortionDialog& t) {
             // "x 1" is still checked here, so no box needs to change in the reset, yet "Accept"
             // has to be enabled again.
             t.ui->GramEdit->selectAll();
             QTest::keyClick(t.ui->GramEdit, Qt::Key_Delete);
             EXPECT_FALSE(t.ui->AcceptButton->isEnabled());
         }},
    };
    Show();
    for (const Case& c : cases) {
        Open(kAbiyuch);
        c.leave(*this);
        // The next showing, of another food.
        Open("Apple, raw*1*medium*182*52");
        // Compares with the second food, since Open has replaced the listed portion. Its calories
        // are 182 g at 52 per 100 g, 94.64, shown as 95.
        ExpectShowing("CheckBoxx1", c.name);
        EXPECT_EQ(ui->GramEdit->text(), "182") << c.name;
        EXPECT_EQ(ui->AmountLabel->text(), "1 medium") << c.name;
        EXPECT_EQ(ui->CalorieLabel->text(), "95") << c.name;
    }
}

// Goes through real key events because the rules act at two moments: a press may be refused, and
// the release may correct the text. Calling setText would not show either.
TEST_F(PortionDialog, GramBoxKeyFilterAndRelease)
{
    Open(kAbiyuch);
    Show();
    QLineEdit* box = ui->GramEdit;
    box->setFocus();
    struct Case {
        const char* typed;
        const char* text;
    };
    const std::vector<Case> cases = {
        {".", "0."},                                 // a "0" put in front at the release
        {"..", "0."},                                // the second point refused
        {"12.5.3", "12.53"}, {"a1 -2,b3+e", "123"},  // letters, blanks, signs and commas dropped
        {".5", "0.5"},
    };
    for (const Case& c : cases) {
        box->clear();
        // Sends a press and a release for each character. For ".5" the point goes in at its press,
        // its release makes the text "0.", and the 5 then gives "0.5".
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text().toStdString(), c.text) << c.typed;
        // Putting the "0" in front must not leave the cursor before the point, or the next digit
        // would land in the wrong place.
        EXPECT_EQ(box->cursorPosition(), box->text().size()) << c.typed;
    }

    // The only point selected: typing a point would replace it, and is refused.
    box->setText("1.5");
    // Selects one character from index 1, the point itself. The filter goes by the point in the
    // current text and not by what would remain after the replacement, so it refuses the key even
    // when everything is selected.
    box->setSelection(1, 1);
    QTest::keyClick(box, '.');
    EXPECT_EQ(box->text(), "1.5");
    box->selectAll();
    QTest::keyClick(box, '.');
    EXPECT_EQ(box->text(), "1.5");

    // Backspace works; an emptied box disables "Accept", typing enables it.
    box->setText("12");
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "1");
    EXPECT_TRUE(ui->AcceptButton->isEnabled());
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(ui->AcceptButton->isEnabled());
    QTest::keyClick(box, '7');
    EXPECT_TRUE(ui->AcceptButton->isEnabled());

    // Clipboard shortcuts are dropped with the rest.
    QApplication::clipboard()->setText("99");
    box->setText("7");
    box->end(false);
    // A paste at the end would have given "799".
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "7");

    // A typed weight recomputes nothing; a later box click replaces it.
    ClickBox("CheckBox50");
    // The first typed digit replaces the selected 57, so the box is not empty in between.
    box->selectAll();
    QTest::keyClicks(box, "80");
    EXPECT_EQ(box->text(), "80");
    EXPECT_EQ(CheckedBoxes(), std::vector<std::string>{"CheckBox50"});
    EXPECT_EQ(ui->AmountLabel->text(), "0.25 cup");
    EXPECT_EQ(ui->CalorieLabel->text(), "40");
    ClickBox("CheckBoxx2");
    // Twice the listed 114 g. Twice the typed 80 would have been 160.
    EXPECT_EQ(box->text(), "228");
}

// Enter and Esc with the focus on each control.
TEST_F(PortionDialog, EnterAndEscWithTheFocusOnEachControl)
{
    std::vector<std::string> controls = {"AcceptButton"};
    controls.insert(controls.end(), kBoxNames.begin(), kBoxNames.end());
    controls.push_back("GramEdit");
    controls.push_back("BitBtn2");
    for (const std::string& name : controls) {
        // Return is the main key and Enter the one on the keypad; both have to act alike.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            Open(kAbiyuch);
            const int result = ShowModalWith([&] {
                auto* control = form->findChild<QWidget*>(QString::fromStdString(name));
                control->setFocus();
                QTest::keyClick(control, key);
            });
            // 255 stands for accepted and -1 for cancelled. Enter presses "Accept" from a check
            // box or the gram box too, but with the focus on "Cancel" it presses that button
            // instead.
            const int expected = key == Qt::Key_Escape || name == "BitBtn2" ? -1 : 255;
            EXPECT_EQ(result, expected) << name << " key " << key;
            EXPECT_EQ(ui->GramEdit->text(), "114") << name;
        }
    }
}

// Enter takes different routes depending on focus, modifier and gram text. In the rows with empty
// text "Accept" is disabled; in the others typing has enabled it again, and the modifier or the
// plain "0" is what is being tried.
TEST_F(PortionDialog, EnterWhileAcceptIsDisabled)
{
    struct Case {
        const char* name;
        const char* focus;  // where Enter is pressed
        const char* text;   // gram box text left before the Enter
        Qt::KeyboardModifiers modifiers;
        int result;  // 1000: the dialog stays open
    };
    // In the gram box an empty text turns Enter into a cancel, while on a check box it does
    // nothing. With Shift the gram box judges the text: "0" and "." cancel, "80" accepts. Without
    // Shift "0" is accepted, because "Accept" is enabled. Ctrl in the gram box, and Shift on a
    // check box or on "Accept", leave the dialog open.
    const std::vector<Case> cases = {
        {"empty box", "GramEdit", "", Qt::NoModifier, -1},
        {"empty box, Enter on a box", "CheckBoxx5", "", Qt::NoModifier, 1000},
        {"empty box, Enter on Cancel", "BitBtn2", "", Qt::NoModifier, -1},
        {"shift: '0'", "GramEdit", "0", Qt::ShiftModifier, -1},
        {"shift: '.'", "GramEdit", ".", Qt::ShiftModifier, -1},
        {"shift: '80'", "GramEdit", "80", Qt::ShiftModifier, 255},
        {"ctrl: '80'", "GramEdit", "80", Qt::ControlModifier, 1000},
        {"shift on a box", "CheckBox20", "80", Qt::ShiftModifier, 1000},
        {"shift on Accept", "AcceptButton", "80", Qt::ShiftModifier, 1000},
        {"no shift: '0' presses Accept", "GramEdit", "0", Qt::NoModifier, 255},
    };
    for (const Case& c : cases) {
        Open(kAbiyuch);
        const int result = ShowModalWith([&] {
            QLineEdit* box = ui->GramEdit;
            // Empties the box with a key, as a user would, so that "Accept" is disabled before the
            // row's text is typed.
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            // Typed so that the release rule runs on each key.
            for (const char* p = c.text; *p; ++p)
                QTest::keyClick(box, *p);
            // Typing a point alone ends as "0." after the release, so the bare point has to be set
            // directly.
            if (std::string(c.text) == ".")
                box->setText(".");  // as left by other means than typing
            auto* control = form->findChild<QWidget*>(c.focus);
            // Focus moves after the text is in place, so the same preparation serves the rows that
            // press Enter elsewhere.
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return, c.modifiers);
        });
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST_F(PortionDialog, ResultsOfAShowing)
{
    Open(kAbiyuch);
    EXPECT_EQ(ShowModalWith([&] { QTest::mouseClick(ui->AcceptButton, Qt::LeftButton); }), 255);
    EXPECT_FALSE(form->isVisible());
    // A second showing of the same form without Open: the 255 of the first must not be returned
    // again.
    EXPECT_EQ(ShowModalWith([&] { QTest::mouseClick(ui->BitBtn2, Qt::LeftButton); }), -1);

    // Closed by the window system (it has no close box, but the window
    // manager can still close it): a cancel.
    EXPECT_EQ(ShowModalWith([&] { form->close(); }), -1);
    EXPECT_FALSE(form->isVisible());

    // A weight typed and accepted comes back in the gram box.
    Open(kAbiyuch);
    EXPECT_EQ(ShowModalWith([&] {
                  // Leaves 57 in the gram box first, so the final 80 can come only from the
                  // typing.
                  ClickBox("CheckBox50");
                  ui->GramEdit->selectAll();
                  QTest::keyClicks(ui->GramEdit, "80");
                  QTest::keyClick(ui->GramEdit, Qt::Key_Return);
              }),
              255);
    // Read after the dialog has closed: closing hides the form but keeps its controls and their
    // texts.
    EXPECT_EQ(ui->GramEdit->text(), "80");
}

}  // namespace
