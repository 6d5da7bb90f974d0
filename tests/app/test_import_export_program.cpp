// The whole road of a friend's food file through the running program: the
// main window's "Edit" opens the editor, its "Import" takes the file in, the
// next search finds the entries and the next start loads them; "Export"
// writes portdat.1 out, and an import of that copy adds nothing.
#include "app/startup.h"
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "platform/codepage.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"
#include "ui_EditForm.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Presses "Edit" in the main window and, once the editor is up, runs the
// steps in it and closes it with "Exit".
void InTheEditor(const std::function<void(Ui::TEditForm*)>& steps)
{
    bool ran = false;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, &steps, &ran] {
        if (EditForm == nullptr || !EditForm->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        steps(EditForm->ui());
        ran = true;
        QTest::mouseClick(EditForm->ui()->ExitButton, Qt::LeftButton);
    });
    poll->start(5);
    QTest::mouseClick(Form1->ui()->Button2, Qt::LeftButton);
    EXPECT_TRUE(ran);
}

std::vector<std::string> SearchFor(const std::string& text)
{
    Form1->ui()->Edit->setText(AnsiToQString(text));
    QTest::mouseClick(Form1->ui()->SearchButton, Qt::LeftButton);
    std::vector<std::string> names;
    SearchResultsModel* results = Form1->SearchResults();
    for (int row = 0; row < results->rowCount(); ++row)
        names.push_back(QStringToAnsi(results->index(row).data().toString()));
    return names;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImportExportProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(elsewhere.isValid());
    }
    void TearDown() override { ReleaseProgram(); }
    void Restart()
    {
        ReleaseProgram();
        Unit2::RefillBuiltInFoodTable();
        CreateProgramWindows();
    }
    std::string Elsewhere(const char* name) const
    {
        return elsewhere.filePath(QLatin1String(name)).toStdString();
    }

    EmptyProgramFolder folder;
    QTemporaryDir elsewhere;  // where the friend's file and the export go
    RecordingDialogs dialogs;
};

TEST_F(ImportExportProgramTest, AFriendsEntriesAreFoundNowAndAfterTheNextStart)
{
    const std::string friendFile = Elsewhere("PORTDAT.1");
    {
        std::ofstream out(friendFile, std::ios::binary);
        out << "Zzquark pudding, homemade*1*cup*250*120\r\nZzquark, low fat*0.5*cup*120*72\r\n";
    }
    const std::string exported = Elsewhere("copy.1");
    CreateProgramWindows();
    ASSERT_TRUE(SearchFor("zzquark").empty());
    dialogs.shown.clear();  // the search said it found nothing

    dialogs.fileAnswers = {friendFile, exported};
    InTheEditor([](Ui::TEditForm* editor) {
        QTest::mouseClick(editor->ImportButton, Qt::LeftButton);
        QTest::mouseClick(editor->ExportButton, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.Messages(),
              (std::vector<std::string>{
                  "Import completed.  2 entries were added, with 0 incorrectly formatted or "
                  "duplicate entries that were rejected.",
                  "The portdat.1 file has been saved as \r" + exported}));
    EXPECT_EQ(SearchFor("zzquark"),
              (std::vector<std::string>{"Zzquark pudding, homemade", "Zzquark, low fat"}));
    const std::string portDat = folder.PortDat().string();
    EXPECT_EQ(ReadBytes(portDat),
              "Zzquark pudding, homemade*1*cup*250*120\r\nZzquark, low fat*0.5*cup*120*72\r\n");
    EXPECT_EQ(ReadBytes(exported),
              "Zzquark pudding, homemade*1*cup*250*120\r\nZzquark, low fat*0.5*cup*120*72\r\n");

    Restart();
    EXPECT_EQ(SearchFor("zzquark"),
              (std::vector<std::string>{"Zzquark pudding, homemade", "Zzquark, low fat"}));

    // The exported copy read back: every entry is there already.
    dialogs.shown.clear();
    dialogs.fileAnswers = {exported};
    InTheEditor(
        [](Ui::TEditForm* editor) { QTest::mouseClick(editor->ImportButton, Qt::LeftButton); });
    EXPECT_EQ(dialogs.Messages(),
              std::vector<std::string>{
                  "The import file did not contain any valid database entries, or the entries "
                  "were all duplicates of already existing entries.  No data was added to the "
                  "database."});
    EXPECT_EQ(ReadBytes(portDat),
              "Zzquark pudding, homemade*1*cup*250*120\r\nZzquark, low fat*0.5*cup*120*72\r\n");
}

}  // namespace
