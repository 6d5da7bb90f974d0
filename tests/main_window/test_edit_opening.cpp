// Opening the food editor from the main window's "Edit": the editor counts
// from entry 1 and saves into the program folder; the main window is not
// refreshed, and the next search finds what was saved.
#include "food_database/EditFormUnit.h"
#include "food_database/edithelpformUnit.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "platform/codepage.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_EditForm.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the main window and the food editor together, in a program folder made for the test.
// SetUp shows a TForm1 and puts a new editor into the module variable EditForm. The click in
// EditWith does not return until the editor is closed, so the action is queued beforehand and runs
// inside that click. The tests then compare the search results before and after, the module
// variables of EditFormUnit, the windows' places and the bytes of the saved file.
class EditOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        form = std::make_unique<TForm1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The third window of a start.
        EditForm = new TEditForm;
    }
    void TearDown() override
    {
        // Made without a parent, so it is deleted by hand; the variable is cleared so that it does
        // not keep pointing at a deleted window.
        delete EditForm;
        EditForm = nullptr;
        form.reset();
    }

    // Presses "Edit" and runs the action inside the editor's modal showing;
    // the action ends by closing the editor.
    void EditWith(std::function<void(Ui::TEditForm&)> action)
    {
        // Queued before the click, which blocks in the editor's event loop; the timer fires once
        // that loop runs.
        QTimer::singleShot(0, [action] { action(*EditForm->ui()); });
        // A safety net that goes with this showing.
        QTimer safety;
        // Being local, the timer dies when EditWith returns and cannot close a later editor. An
        // action that leaves the editor open ends after 5 seconds instead of hanging the test.
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { EditForm->ExitButtonClick(); });
        safety.start(5000);
        form->ui()->Button2->click();
    }
    // Return in the title saves the entry. The entry's third field is not filled in here and comes
    // out as "-" in the saved line.
    static void Save(Ui::TEditForm& ui, const char* name)
    {
        ui.TitleEdit->setText(name);
        ui.AmountEdit->setText("1");
        ui.GramEdit->setText("30");
        ui.CaloriesEdit->setText("250");
        ui.TitleEdit->setFocus();
        QTest::keyClick(ui.TitleEdit, Qt::Key_Return);
    }
    void SearchFor(const char* text)
    {
        form->ui()->Edit->setText(text);
        QTest::keyClick(form->ui()->Edit, Qt::Key_Return);
    }
    std::vector<std::string> Results() const
    {
        std::vector<std::string> names;
        SearchResultsModel* model = form->SearchResults();
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(QStringToAnsi(model->index(row).data().toString()));
        return names;
    }

    // Members are destroyed in reverse order, so the folder and the dialogs outlast the main
    // window.
    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

TEST_F(EditOpeningTest, ASavedEntryIsFoundByTheNextSearchOnly)
{
    SearchFor("quince");
    const std::vector<std::string> before = Results();
    // Were nothing found at first, an unchanged list after the save would say little about
    // refreshing.
    ASSERT_FALSE(before.empty());

    form->move(0, 0);  // off the screen's centre
    bool modal = false;
    QPoint centre;
    int entryNumber = 0;
    std::string programFolder;
    EditWith([&](Ui::TEditForm& ui) {
        modal = EditForm->isVisible() && EditForm->isModal();
        centre = EditForm->frameGeometry().center();
        // Read before Save, which raises the number.
        entryNumber = EditFormUnit::EntryNumber;
        programFolder = EditFormUnit::ProgramFolder;
        Save(ui, "Zzquince paste");
        ui.ExitButton->click();
    });
    EXPECT_TRUE(modal);
    // The main window was moved to the corner, so this tells centring on it from centring on the
    // screen. The 2 pixels are the sum of both axes, left for rounding.
    EXPECT_LE((centre - form->frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(entryNumber, 1);
    EXPECT_EQ(programFolder, folder.Path().string());
    EXPECT_FALSE(EditForm->isVisible());

    // Nothing in the main window was refreshed.
    EXPECT_EQ(Results(), before);
    SearchFor("quince");
    const std::vector<std::string> after = Results();
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(std::find(after.begin(), after.end(), "Zzquince paste"), after.end());

    std::ifstream in(folder.PortDat(), std::ios::binary);
    // Read in binary so that the CR LF is compared as it is stored.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "Zzquince paste*1*-*30*250\r\n");
}

TEST_F(EditOpeningTest, TheEditorHelpOpensCentredOnTheMainWindow)
{
    form->move(0, 0);
    QPoint helpCentre;
    EditWith([&](Ui::TEditForm& ui) {
        // The user has moved the editor away from where it opened.
        EditForm->move(EditForm->pos() + QPoint(150, 100));
        // Queued first, because the click on Button1 blocks while the help window is shown.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(EditHelpForm, nullptr);
            helpCentre = EditHelpForm->frameGeometry().center();
            EditHelpForm->Button1Click();
        });
        ui.Button1->click();
        ui.ExitButton->click();
    });
    // The editor was shifted by 150 and 100 pixels, so a help window centred on the editor would
    // miss by far more than 2.
    EXPECT_LE((helpCentre - form->frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(EditOpeningTest, EveryOpeningCountsFromOne)
{
    EditWith([](Ui::TEditForm& ui) {
        Save(ui, "Zzone");
        Save(ui, "Zztwo");
        Save(ui, "Zzthree");
        EditForm->close();
    });
    // Three saves take the number from 1 to 4, and closing leaves it there. The 1 seen next must
    // therefore come from the opening itself.
    EXPECT_EQ(EditFormUnit::EntryNumber, 4);
    int atOpening = 0;
    EditWith([&](Ui::TEditForm&) {
        atOpening = EditFormUnit::EntryNumber;
        EditForm->close();
    });
    EXPECT_EQ(atOpening, 1);
}

}  // namespace
