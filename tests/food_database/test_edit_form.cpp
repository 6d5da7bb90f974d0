// The food editor window: saving entries to portdat.1 and FoodList, refusing
// what the next start would not load, the key filters, the converters,
// clearing, closing and the help window.
#include "food_database/EditFormUnit.h"
#include "food_database/edithelpformUnit.h"
#include "food_database/portdat_reader.h"
#include "support/file_faults.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_EditForm.h"
#include "ui_EditHelpForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using EditFormUnit::EntryNumber;
using EditFormUnit::FoodList;

// Compared whole with the recorded dialog text, so wording, commas and spacing must match the
// editor's message exactly.
const char* const kRequired = "NAME, AMOUNT, GRAM WEIGHT and CALORIES are required fields";

// An editor over a program folder of the test's own, with FoodList built as
// at start-up; shown without a modal loop so that the test can type into it.
class EditFormTest : public ::testing::Test {
protected:
    // StartProgram runs before the form is built, so that FoodList is there for it. EntryNumber
    // outlives the form and would otherwise carry the count of the previous test into this one, so
    // it is set back to 1.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        StartProgram();
        form = std::make_unique<TEditForm>();
        form->show();
        // Key clicks and focus checks need a window that is really on screen; a fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EntryNumber = 1;
    }
    void TearDown() override
    {
        // A test that stops early can leave a fault set. The faults do not belong to the fixture,
        // so they are cleared here before the next test writes its files.
        file_faults::Clear();
        form.reset();
    }

    // What a start does with the folder: FoodList from the table and portdat.1.
    void StartProgram()
    {
        // The old list goes first, so nothing saved in memory survives a restart: an entry found
        // afterwards must have come from the table or from portdat.1. Any reference into the old
        // list is dead from here on.
        FoodList.reset();
        Unit2::RefillBuiltInFoodTable();
        // LoadPortDat takes no argument, so the folder has to be set before the call.
        EditFormUnit::ProgramFolder = folder.Path().string();
        TEditForm::LoadPortDat();
    }

    Ui::TEditForm& ui() const { return *form->ui(); }
    // The index is the key the tests use: 0 NAME, 1 AMOUNT, 2 MEASURE, 3 GRAM WEIGHT, 4 CALORIES,
    // in the order of the fields in a saved line, then 5 ounces and 6 total calories. There is no
    // range check, so i must lie in 0 to 6.
    QLineEdit* Boxes(int i) const
    {
        QLineEdit* const boxes[] = {ui().TitleEdit,        ui().AmountEdit,   ui().MeasureEdit,
                                    ui().GramEdit,         ui().CaloriesEdit, ui().OunceEdit,
                                    ui().TotalCaloriesEdit};
        return boxes[i];
    }
    std::vector<QString> BoxTexts() const
    {
        std::vector<QString> texts;
        // The 7 is tied to the array in Boxes and to the vectors of seven empty strings the tests
        // compare with; change them together.
        for (int i = 0; i < 7; ++i)
            texts.push_back(Boxes(i)->text());
        return texts;
    }
    // Sends real key events, so the key filters apply, unlike setText, which goes past them. The
    // keys are added to what the box already holds, and an empty text sends none.
    static void Type(QLineEdit* box, const char* text)
    {
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
    // Fills the five boxes of an entry and leaves ounces and total calories alone. It does not
    // clear first: with "Zznew" still in NAME, a second call would make it "ZznewZznew", so
    // callers start from empty boxes.
    void Fill(const char* name, const char* amount, const char* measure, const char* grams,
              const char* calories) const
    {
        Type(ui().TitleEdit, name);
        Type(ui().AmountEdit, amount);
        Type(ui().MeasureEdit, measure);
        Type(ui().GramEdit, grams);
        Type(ui().CaloriesEdit, calories);
    }
    // Binary mode keeps each CR, LF and Ctrl-Z visible to the comparisons. A file that does not
    // exist reads as an empty string, so a test that cares about the difference has to ask for the
    // file's existence.
    std::string PortDatBytes() const
    {
        std::ifstream in(folder.PortDat(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the whole file and closes it on return, before the editor opens it. FoodList does
    // not change until StartProgram is called.
    void WritePortDat(const std::string& bytes) const
    {
        std::ofstream out(folder.PortDat(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    bool FoodListHolds(const std::string& line) const
    {
        // Byte for byte: the list's own search ignores case.
        const auto& lines = FoodList->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    QString Label(QLabel* label) const { return label->text(); }

    EmptyProgramFolder folder;
    // Collects the dialogs over the whole test; loops clear shown at each pass so that shown[0]
    // and the message lists belong to that pass alone.
    RecordingDialogs dialogs;
    std::unique_ptr<TEditForm> form;
};

TEST_F(EditFormTest, SavesTheEntryToTheFileAndTheList)
{
    const int before = FoodList->Count();
    Fill("abiyuch, stewed", "0.5", "cup", "114", "69");
    ui().EnterButton->click();

    // The first letter is raised for the file and the list, while the label below keeps the
    // spelling of the box.
    const std::string line = "Abiyuch, stewed*0.5*cup*114*69";
    EXPECT_EQ(PortDatBytes(), line + "\r\n");
    EXPECT_TRUE(FoodListHolds(line));
    EXPECT_EQ(FoodList->Count(), before + 1);
    EXPECT_EQ(Label(ui().MessageLabel), "Saved abiyuch, stewed");  // as typed
    // The label has a capital N after a save, but reads "Entry number 1" with a small n before the
    // first one; the comparisons depend on that.
    EXPECT_EQ(Label(ui().EntryNumberLabel), "Entry Number 2");
    EXPECT_EQ(EntryNumber, 2);
    // Seven default strings: a null QString compares equal to an empty one, so this means that all
    // boxes are empty.
    EXPECT_EQ(BoxTexts(), std::vector<QString>(7));
    EXPECT_TRUE(ui().TitleEdit->hasFocus());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next start loads it.
    StartProgram();
    EXPECT_TRUE(FoodListHolds(line));
    EXPECT_EQ(EditFormUnit::RejectedCount, 0);
}

// The label shows the NAME as typed: markup in it is text, not formatting.
TEST_F(EditFormTest, TheSavedNameIsShownAsPlainText)
{
    Fill("<b>zzbold</b> <i>fig", "1", "", "10", "50");
    ui().EnterButton->click();
    // An empty MEASURE is written as "-", so the line keeps its five fields.
    EXPECT_EQ(PortDatBytes(), "<b>zzbold</b> <i>fig*1*-*10*50\r\n");
    EXPECT_EQ(Label(ui().MessageLabel), "Saved <b>zzbold</b> <i>fig");
    EXPECT_EQ(ui().MessageLabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(ui().EntryNumberLabel->textFormat(), Qt::PlainText);
}

TEST_F(EditFormTest, EnterSavesFromEveryBox)
{
    for (int box = 0; box < 7; ++box) {
        SCOPED_TRACE(box);
        // The digit makes each NAME differ from those saved in earlier passes, because a NAME that
        // equals or ends a held one would be refused.
        const std::string name = "Zzentry " + std::to_string(box);
        Fill(name.c_str(), "1", "", "10", "20");
        // The two converter boxes are filled only to show that a save empties them too and that
        // their values do not reach the line, which still ends in *10*20.
        Type(ui().OunceEdit, "3");
        Type(ui().TotalCaloriesEdit, "5");
        Boxes(box)->setFocus();
        QTest::keyClick(Boxes(box), Qt::Key_Return);
        EXPECT_TRUE(FoodListHolds(name + "*1*-*10*20"));
        EXPECT_EQ(BoxTexts(), std::vector<QString>(7));
    }
    // Seven saves, starting from 1.
    EXPECT_EQ(EntryNumber, 8);
    EXPECT_EQ(PortDatBytes(),
              "Zzentry 0*1*-*10*20\r\nZzentry 1*1*-*10*20\r\nZzentry 2*1*-*10*20\r\n"
              "Zzentry 3*1*-*10*20\r\nZzentry 4*1*-*10*20\r\nZzentry 5*1*-*10*20\r\n"
              "Zzentry 6*1*-*10*20\r\n");
}

// Only the ounces are filled in, so the required-fields message proves that Enter went to the
// save, and the empty GRAM WEIGHT proves that no conversion ran.
TEST_F(EditFormTest, EnterInOuncesSavesAndDoesNotConvert)
{
    Type(ui().OunceEdit, "12");
    QTest::keyClick(ui().OunceEdit, Qt::Key_Return);
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kRequired});
    EXPECT_EQ(ui().GramEdit->text(), "");
    EXPECT_EQ(ui().OunceEdit->text(), "12");
}

TEST_F(EditFormTest, AnEmptyRequiredBoxChangesNothing)
{
    // Each of the four required boxes left empty in turn.
    const int required[] = {0, 1, 3, 4};
    // Index 2, MEASURE, is not in the list because it may stay empty. setText overwrites all seven
    // boxes in each pass, so nothing has to be cleared in between.
    for (int empty : required) {
        SCOPED_TRACE(empty);
        dialogs.shown.clear();
        for (int i = 0; i < 7; ++i)
            Boxes(i)->setText(i == empty ? "" : "7");
        ui().EnterButton->click();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{kRequired});
        // The hourglass must not be up while a message waits for the user.
        EXPECT_FALSE(dialogs.shown[0].busyCursor);
        EXPECT_EQ(BoxTexts()[empty], "");
        // A neighbouring box stands for the filled ones: for empty = 4 this looks at box 5, the
        // ounces.
        EXPECT_EQ(BoxTexts()[(empty + 1) % 7], "7");
    }
    EXPECT_EQ(Label(ui().EntryNumberLabel), "Entry number 1");
    EXPECT_EQ(Label(ui().MessageLabel),
              "Complete the table below and press  ENTER (or press the Enter Key)");
    EXPECT_EQ(EntryNumber, 1);
    // PortDatBytes would return an empty string for an empty file as well; this shows that none
    // was created.
    EXPECT_FALSE(std::filesystem::exists(folder.PortDat()));
}

TEST_F(EditFormTest, ARefusedEntryLeavesEverythingAsItWas)
{
    // With a line already in the file, an unchanged file can be told from one that was emptied or
    // rewritten.
    WritePortDat("Zzold*1*x*1*1\r\n");
    StartProgram();
    const int before = FoodList->Count();
    struct Case {
        const char* name;
        const char* amount;
        const char* grams;
        const char* message;
    };
    // One case for each reason to refuse. The first NAME is the end piece of a built-in one; a *
    // inside a NAME would add a field to the line; "." consists of a permitted key but is no
    // number; two spaces are not empty, so they pass the required-fields check and fail as a
    // number.
    const Case cases[] = {
        {"crispbread, rye", "1", "10",
         "The NAME \"Crispbread, rye\" equals or ends the NAME of the entry \"Crackers, "
         "crispbread, rye\" in the Calorie Database: please choose another NAME"},
        {"pear*jam", "1", "10", "NAME and MEASURE cannot hold a *"},
        {"Zznew", ".", "10", "AMOUNT must be a number, such as 2 or 0.5"},
        {"Zznew", "1", "  ", "GRAM WEIGHT must be a number, such as 114 or 28.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        ui().TitleEdit->setText(c.name);
        ui().AmountEdit->setText(c.amount);
        ui().GramEdit->setText(c.grams);
        ui().CaloriesEdit->setText("50");
        ui().EnterButton->click();
        EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{c.message});
        // The message quotes "Crispbread, rye" with a capital, but the box must keep the small
        // letter that was entered.
        EXPECT_EQ(ui().TitleEdit->text(), c.name);
        EXPECT_EQ(ui().GramEdit->text(), c.grams);
    }
    EXPECT_EQ(FoodList->Count(), before);
    EXPECT_EQ(PortDatBytes(), "Zzold*1*x*1*1\r\n");
    EXPECT_EQ(EntryNumber, 1);
    EXPECT_EQ(Label(ui().EntryNumberLabel), "Entry number 1");
}

TEST_F(EditFormTest, AnEntryLongerThanTheLineBoundIsRefused)
{
    WritePortDat("Zzold*1*x*1*1\r\n");
    StartProgram();
    const int before = FoodList->Count();
    const std::string rest = "*1*cup*10*50";
    // The bound itself is still accepted and one byte more is refused.
    for (const size_t length : {MaxPortDatLineLength, MaxPortDatLineLength + 1}) {
        SCOPED_TRACE(length);
        dialogs.shown.clear();
        // Makes the line exactly length bytes long without its line end: rest has 12 bytes and
        // "Zz" 2, so length - 14 letters n fill the remainder.
        const std::string name = "Zz" + std::string(length - rest.size() - 2, 'n');
        // Pasted rather than typed key by key.
        Fill("", "1", "cup", "10", "50");
        ui().TitleEdit->setText(QString::fromLatin1(name));
        ui().EnterButton->click();
        if (length <= MaxPortDatLineLength) {
            EXPECT_TRUE(dialogs.Messages().empty());
            EXPECT_EQ(FoodList->Count(), before + 1);
        } else {
            EXPECT_EQ(dialogs.Messages(),
                      std::vector<std::string>{
                          "This entry could not be loaded at the next start, so it is not saved"});
            // The one extra entry is that of the first pass; the refused one added nothing.
            EXPECT_EQ(FoodList->Count(), before + 1);
            // 15 bytes for the old line with its CR LF, then the longest permitted line and its
            // own 2 bytes of line end.
            EXPECT_EQ(PortDatBytes().size(), 15 + MaxPortDatLineLength + 2);
        }
    }
}

TEST_F(EditFormTest, AFailedWriteLeavesFileListAndBoxesAsTheyWere)
{
    // The trailing Ctrl-Z matters: a successful save removes it, so a failed one has to leave it
    // in place as well.
    const std::string before = "Zzold*1*x*1*1\r\n\x1a";
    WritePortDat(before);
    StartProgram();
    const int count = FoodList->Count();
    const std::string line = "Zznew*2*cup*10*50\r\n";
    // The new line has 19 bytes, so k = 0 to 18 puts a write fault at each byte position, and the
    // last pass, k = 19, lets the writing through and fails the close instead.
    for (size_t k = 0; k <= line.size(); ++k) {
        SCOPED_TRACE(k);
        dialogs.shown.clear();
        if (k < line.size())
            file_faults::FailWriteAfter(folder.PortDat(), k, ENOSPC);
        else
            file_faults::FailClose(folder.PortDat(), EIO);
        Fill("Zznew", "2", "cup", "10", "50");
        ui().EnterButton->click();
        file_faults::Clear();

        // 28 and 5 are the Linux values of ENOSPC and EIO.
        EXPECT_EQ(dialogs.Errors(),
                  std::vector<std::string>{k < line.size() ? "I/O error 28." : "I/O error 5."});
        EXPECT_FALSE(dialogs.shown[0].busyCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Byte for byte the old file, whatever part of the new line was written before the fault.
        EXPECT_EQ(PortDatBytes(), before);
        EXPECT_EQ(FoodList->Count(), count);
        EXPECT_EQ(EntryNumber, 1);
        EXPECT_EQ(ui().TitleEdit->text(), "Zznew");
        EXPECT_EQ(ui().CaloriesEdit->text(), "50");
        EXPECT_EQ(Label(ui().MessageLabel),
                  "Complete the table below and press  ENTER (or press the Enter Key)");
        // A failed save keeps the boxes filled, and Fill types onto what they hold, so they are
        // emptied for the next pass.
        form->DoClearcode();
    }
    // Saved again once the fault has passed.
    Fill("Zznew", "2", "cup", "10", "50");
    ui().EnterButton->click();
    // The new line takes the place of the Ctrl-Z, which would otherwise hide it from the next
    // start.
    EXPECT_EQ(PortDatBytes(), "Zzold*1*x*1*1\r\n" + line);
}

TEST_F(EditFormTest, AppendingRules)
{
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const std::string line = "Zznew*1*-*10*50\r\n";
    // In both cases the new line must start right after a complete CR LF, either by dropping the
    // Ctrl-Z or by supplying the missing line end.
    const Case cases[] = {
        {"last byte a Ctrl-Z", "Zzold*1*x*1*1\r\n\x1a", "Zzold*1*x*1*1\r\n" + line},
        {"last line without a line end", "Zzold*1*x*1*1", "Zzold*1*x*1*1\r\n" + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is not rebuilt here, so in the second pass it still holds the Zznew line from
        // the first. The save goes through all the same, because a line equal to a held one is not
        // refused.
        WritePortDat(c.before);
        Fill("Zznew", "1", "", "10", "50");
        ui().EnterButton->click();
        EXPECT_EQ(PortDatBytes(), c.after);
        StartProgram();
        EXPECT_TRUE(FoodListHolds("Zzold*1*x*1*1"));
        EXPECT_TRUE(FoodListHolds("Zznew*1*-*10*50"));
    }
}

TEST_F(EditFormTest, ALineEqualToAHeldOneIsWrittenAndTheListKeepsItsOwn)
{
    WritePortDat("Pear jam, homemade*1*tbsp*20*250\r\n");
    StartProgram();
    const int count = FoodList->Count();
    // The whole line equals the held one except for case. That is accepted, whereas an equal NAME
    // with other values would be a clash.
    Fill("PEAR JAM, HOMEMADE", "1", "TBSP", "20", "250");
    ui().EnterButton->click();
    EXPECT_EQ(PortDatBytes(),
              "Pear jam, homemade*1*tbsp*20*250\r\nPEAR JAM, HOMEMADE*1*TBSP*20*250\r\n");
    // The file gains a line but the list does not, and the held spelling stays, which only the
    // byte-for-byte search below can show.
    EXPECT_EQ(FoodList->Count(), count);
    EXPECT_TRUE(FoodListHolds("Pear jam, homemade*1*tbsp*20*250"));
    EXPECT_EQ(Label(ui().MessageLabel), "Saved PEAR JAM, HOMEMADE");
}

TEST_F(EditFormTest, KeyFiltersOfTheBoxes)
{
    // A "." while the box holds one is dropped, even with all its text selected.
    Type(ui().AmountEdit, "0.5");
    ui().AmountEdit->selectAll();
    // If the filter let the key through, the point would replace the selected text and leave ".".
    QTest::keyClick(ui().AmountEdit, '.');
    EXPECT_EQ(ui().AmountEdit->text(), "0.5");
    Type(ui().GramEdit, "1a2.3.4-");
    // The letter, the second point and the minus are dropped one by one, and the digits around
    // them stay.
    EXPECT_EQ(ui().GramEdit->text(), "12.34");
    for (QLineEdit* box : {ui().CaloriesEdit, ui().OunceEdit, ui().TotalCaloriesEdit}) {
        Type(box, "1.5 x");
        // These three boxes take digits only, so the point goes as well and "1.5 x" becomes 15.
        EXPECT_EQ(box->text(), "15");
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "1");
    }
    // NAME has no key filter; even a * can be typed and is refused only at the save.
    Type(ui().TitleEdit, "Rye 1.5* {x}");
    EXPECT_EQ(ui().TitleEdit->text(), "Rye 1.5* {x}");

    // Clipboard shortcuts do nothing in the number boxes.
    QGuiApplication::clipboard()->setText("99");
    ui().CaloriesEdit->setText("12");
    // With the text selected, a working cut would empty the box and put 12 on the clipboard, and a
    // working paste would replace 12 by 99; both checks below would notice.
    ui().CaloriesEdit->selectAll();
    QTest::keyClick(ui().CaloriesEdit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(ui().CaloriesEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui().CaloriesEdit->text(), "12");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "99");
    // ...and work in NAME.
    ui().TitleEdit->clear();
    QTest::keyClick(ui().TitleEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui().TitleEdit->text(), "99");
}

// A box takes a pasted line break or Ctrl-Z; written, it would split the line
// or hide every later line of portdat.1 from the next start.
TEST_F(EditFormTest, APastedLineBreakOrCtrlZIsRefused)
{
    WritePortDat("Zzold*1*x*1*1\r\n");
    for (const char* pasted : {"Zzjam\nline", "Zzjam\rline", "Zzjam\x1a"}) {
        SCOPED_TRACE(pasted);
        dialogs.shown.clear();
        // Goes through the clipboard and not setText, to show that a user can really get these
        // characters into the box.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        ui().TitleEdit->clear();
        ui().TitleEdit->setFocus();
        QTest::keyClick(ui().TitleEdit, Qt::Key_V, Qt::ControlModifier);
        // If the box had dropped or changed the character, the NAME would be harmless and the
        // refusal below would test nothing.
        ASSERT_EQ(ui().TitleEdit->text(), QString::fromLatin1(pasted));
        ui().AmountEdit->setText("1");
        ui().GramEdit->setText("10");
        ui().CaloriesEdit->setText("50");
        QTest::keyClick(ui().TitleEdit, Qt::Key_Return);
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{"An entry cannot hold a line break or a Ctrl-Z"});
        EXPECT_EQ(PortDatBytes(), "Zzold*1*x*1*1\r\n");
    }
}

TEST_F(EditFormTest, Converters)
{
    Type(ui().OunceEdit, "3000");
    ui().OunceConvertButton->click();
    // About 28.349 grams to the ounce. The large count brings out small differences: a factor of
    // 28.35 would give 85050.
    EXPECT_EQ(ui().GramEdit->text(), "85048");
    EXPECT_EQ(ui().OunceEdit->text(), "3000");

    ui().GramEdit->setText("56");
    Type(ui().TotalCaloriesEdit, "21");
    ui().TotalCaloriesConvertButton->click();
    // 21 calories in 56 grams are 37.5 per 100 grams, shown as 38; cutting off the fraction would
    // give 37.
    EXPECT_EQ(ui().CaloriesEdit->text(), "38");
    EXPECT_EQ(ui().TotalCaloriesEdit->text(), "21");
    EXPECT_EQ(ui().GramEdit->text(), "56");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EditFormTest, ConverterErrorsLeaveTheTargetBox)
{
    // Empty sources do nothing at all.
    ui().GramEdit->setText("7");
    // Both source boxes are still empty at this point, so neither button may touch GRAM WEIGHT or
    // show a message.
    ui().OunceConvertButton->click();
    ui().TotalCaloriesConvertButton->click();
    EXPECT_EQ(ui().GramEdit->text(), "7");
    EXPECT_TRUE(dialogs.shown.empty());

    ui().GramEdit->clear();
    ui().CaloriesEdit->setText("5");
    ui().TotalCaloriesEdit->setText("100");
    ui().TotalCaloriesConvertButton->click();
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{"You must enter a GRAM WEIGHT (or convert an OUNCE "
                                       "WEIGHT) before you can complete this step."});

    // 100 calories over 0 grams is a division by zero; with total calories also 0 it becomes 0/0,
    // which has a message of its own.
    ui().GramEdit->setText("0");
    ui().TotalCaloriesConvertButton->click();
    ui().TotalCaloriesEdit->setText("0");
    ui().TotalCaloriesConvertButton->click();
    ui().OunceEdit->setText("1x");  // pasted text
    ui().OunceConvertButton->click();
    // Errors are listed in the order they came and apart from plain messages, so the earlier GRAM
    // WEIGHT message does not appear here though shown was never cleared.
    EXPECT_EQ(dialogs.Errors(), (std::vector<std::string>{"Floating point division by zero.",
                                                          "Invalid floating point operation.",
                                                          "'1x' is not a valid floating point "
                                                          "value."}));
    EXPECT_EQ(ui().CaloriesEdit->text(), "5");
    EXPECT_EQ(ui().GramEdit->text(), "0");
}

TEST_F(EditFormTest, ClearEmptiesTheBoxesOnly)
{
    // A save comes first, so that the label and the number differ from their starting values and a
    // reset by Clear would be seen.
    Fill("Zznew", "1", "cup", "10", "50");
    ui().EnterButton->click();
    Fill("a", "1", "b", "2", "3");
    Type(ui().OunceEdit, "4");
    Type(ui().TotalCaloriesEdit, "5");
    ui().ClearButton->click();
    EXPECT_EQ(BoxTexts(), std::vector<QString>(7));
    EXPECT_EQ(Label(ui().MessageLabel), "Saved Zznew");
    EXPECT_EQ(Label(ui().EntryNumberLabel), "Entry Number 2");
    EXPECT_EQ(EntryNumber, 2);
    // Clear leaves the focus in the box typed in last, while a save moves it to NAME.
    EXPECT_TRUE(ui().TotalCaloriesEdit->hasFocus());
}

TEST_F(EditFormTest, LayoutCaptionsAndTabOrder)
{
    EXPECT_EQ(form->windowTitle(), "Add entries to the Calorie Database");
    EXPECT_EQ(form->size(), QSize(536, 433));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ui().Memo1->toPlainText(),
              "SAMPLE : NAME : Yellow Herring  AMOUNT : 12  MEASURE: Ounces\n"
              "GRAM WEIGHT : 234   CALORIES per 100 grams 112");
    EXPECT_TRUE(ui().Memo1->isReadOnly());
    EXPECT_EQ(ui().Memo1->focusPolicy(), Qt::NoFocus);
    for (QLabel* mark : {ui().Label1, ui().Label2, ui().Label3, ui().Label4}) {
        EXPECT_EQ(mark->text(), "*");
        EXPECT_EQ(mark->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
    EXPECT_EQ(Label(ui().StaticText5), "GRAM WEIGHT ");
    EXPECT_EQ(Label(ui().StaticText10), "TOTAL CALORIES ");
    EXPECT_EQ(Label(ui().StaticText4), "CALORIES per 100 Grams");

    // Bold "MS Sans Serif" throughout: 12 points for the captions of the five
    // fields of an entry, 10 for all else.
    const std::vector<QWidget*> fieldCaptions = {
        ui().StaticText1, ui().StaticText2, ui().StaticText3, ui().StaticText5, ui().StaticText4};
    for (QWidget* control : form->findChildren<QWidget*>()) {
        // Leaves out the widgets that Qt makes for its own use, such as the viewport inside Memo1,
        // whose fonts are not part of the layout.
        if (qobject_cast<QLabel*>(control) == nullptr &&
            qobject_cast<QPushButton*>(control) == nullptr &&
            qobject_cast<QLineEdit*>(control) == nullptr && control != ui().Memo1)
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const bool fieldCaption =
            std::find(fieldCaptions.begin(), fieldCaptions.end(), control) != fieldCaptions.end();
        EXPECT_EQ(control->font().family(), "MS Sans Serif");
        EXPECT_TRUE(control->font().bold());
        EXPECT_EQ(control->font().pointSize(), fieldCaption ? 12 : 10);
    }

    const std::vector<QWidget*> order = {
        ui().TitleEdit,    ui().AmountEdit,        ui().MeasureEdit,
        ui().GramEdit,     ui().OunceEdit,         ui().OunceConvertButton,
        ui().CaloriesEdit, ui().TotalCaloriesEdit, ui().TotalCaloriesConvertButton,
        ui().ClearButton,  ui().EnterButton,       ui().ExportButton,
        ui().ImportButton, ui().Button1,           ui().ExitButton};
    form->activateWindow();
    // Tab moves the focus only in the active window, and focusWidget could be null without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    order.front()->setFocus();
    // Runs to size inclusive: at i = 15 the index wraps to 0, which checks the step from
    // ExitButton back to NAME.
    for (size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Round to the first box again after the last button.
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()])
            << order[i - 1]->objectName().toStdString();
    }
    for (QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor)
            << button->objectName().toStdString();
}

// --- modal showings: the test acts from inside the editor's own loop

class EditFormShowingTest : public EditFormTest {
protected:
    // Runs the actions one after another inside the modal showing.
    void ShowWith(std::vector<std::function<void()>> actions)
    {
        // SetUp has already shown the form without a modal loop; it is hidden so that the call at
        // the end is a showing of its own.
        form->hide();
        auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(actions));
        auto step = std::make_shared<std::function<void(size_t)>>();
        // The step knows itself weakly only, so that nothing is left behind
        // once the showing and its pending actions are over.
        std::weak_ptr<std::function<void(size_t)>> self = step;
        *step = [queue, self](size_t i) {
            const auto next = self.lock();
            if (i >= queue->size() || !next)
                return;
            // Each action runs from the event loop, and the next is queued only after it returns.
            // An action that opens another modal window therefore holds back the rest until that
            // window closes.
            QTimer::singleShot(0, [queue, next, i] {
                (*queue)[i]();
                (*next)(i + 1);
            });
        };
        (*step)(0);
        // A safety net that goes with this showing.
        QTimer safety;
        // Ends the showing after five seconds if no action closes the editor, so that a failing
        // test does not hang. The timer is local and stops when this method returns.
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [this] { form->ExitButtonClick(); });
        safety.start(5000);
        // Blocks until the editor closes; the first action, queued above, starts only inside this
        // loop.
        form->ShowForNewEntries(folder.Path().string());
    }
};

TEST_F(EditFormShowingTest, EscLeavesTheEditorOpenAndExitClosesIt)
{
    // Starts as false, so the test also fails if the second action never runs. Looking in a
    // separate action gives a close caused by Esc time to take effect.
    bool openAfterEsc = false;
    ShowWith({[&] {
                  ui().TitleEdit->setFocus();
                  QTest::keyClick(ui().TitleEdit, Qt::Key_Escape);
              },
              [&] {
                  openAfterEsc = form->isVisible();
                  ui().ExitButton->click();
              }});
    EXPECT_TRUE(openAfterEsc);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ModalResult(), 255);
}

TEST_F(EditFormShowingTest, EntryNumberOverSavesAndReopenings)
{
    // Returns an action that runs later and keeps just the pointer to the name, which is fine for
    // the string literals passed here.
    const auto save = [this](const char* name) {
        return [this, name] {
            Fill(name, "1", "", "10", "50");
            ui().EnterButton->click();
        };
    };
    ShowWith({save("Zzone"), save("Zztwo"), save("Zzthree"), [this] { form->close(); }});
    EXPECT_EQ(EntryNumber, 4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ModalResult(), 255);

    // A half-typed entry stays across the closing.
    QString labelAtReopening;
    ShowWith({[&] {
        labelAtReopening = Label(ui().EntryNumberLabel);
        Type(ui().TitleEdit, "Zzhalf");
        form->close();
    }});
    // The label keeps the text of the last save when the editor reopens, although EntryNumber has
    // started again at 1; the next save brings them together with "Entry Number 2".
    EXPECT_EQ(labelAtReopening, "Entry Number 4");
    EXPECT_EQ(EntryNumber, 1);

    ShowWith({[&] {
        EXPECT_EQ(ui().TitleEdit->text(), "Zzhalf");
        // NAME is not typed again: the saved line Zzhalf*1*-*5*9 proves that the text left from
        // the previous showing was used.
        Type(ui().AmountEdit, "1");
        Type(ui().GramEdit, "5");
        Type(ui().CaloriesEdit, "9");
        ui().EnterButton->click();
        form->close();
    }});
    EXPECT_EQ(Label(ui().EntryNumberLabel), "Entry Number 2");
    EXPECT_EQ(PortDatBytes(), "Zzone*1*-*10*50\r\nZztwo*1*-*10*50\r\nZzthree*1*-*10*50\r\n"
                              "Zzhalf*1*-*5*9\r\n");
}

TEST_F(EditFormShowingTest, HelpIsAFreshWindowEachTimeAndEscClosesIt)
{
    std::vector<QString> texts;
    std::vector<TEditHelpForm*> windows;
    // The look at the help window has to be queued before the click, because the click does not
    // return until that window is closed.
    const auto pressHelp = [&] {
        // The help window's own loop: look at it, then press Esc there.
        QTimer::singleShot(0, [&] {
            TEditHelpForm* help = EditHelpForm;
            ASSERT_NE(help, nullptr);
            windows.push_back(help);
            texts.push_back(help->ui()->Memo1->toPlainText());
            EXPECT_EQ(help->windowTitle(), "Editor Help");
            EXPECT_EQ(help->ui()->Button1->text(), "Close");
            EXPECT_FALSE(help->windowFlags() & Qt::WindowCloseButtonHint);
            // Ends the help window's loop, which lets the click return and the next action start.
            QTest::keyClick(help->ui()->Button1, Qt::Key_Escape);
        });
        ui().Button1->click();
    };
    ShowWith({pressHelp, pressHelp, [this] { ui().ExitButton->click(); }});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], texts[1]);
    // Five paragraphs, separated by blank lines.
    EXPECT_EQ(texts[0].split("\n\n").size(), 5);
    EXPECT_TRUE(texts[0].contains("according to the standard in the USDA database"));
    EXPECT_TRUE(texts[0].contains("PORTDAT.1"));
    // The global pointer is set only while a help window is showing.
    EXPECT_EQ(EditHelpForm, nullptr);
    EXPECT_TRUE(form->findChildren<TEditHelpForm*>().empty());  // freed after each showing
}

}  // namespace
