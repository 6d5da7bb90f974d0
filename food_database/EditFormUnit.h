#pragma once
// The food editor's module: the window where the user adds entries of their
// own, and the reading of portdat.1 at start-up. The food list and the
// counters it fills are in food_list.h.
#include "food_database/food_list.h"
#include "platform/dialogs.h"
#include "platform/form.h"

#include <QPointer>

#include <memory>
#include <string>

namespace Ui {
class TEditForm;
}

class TEditForm : public TForm {
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // What the main window asks of the editor: shows it modally for new
    // entries kept in programFolder's portdat.1, the next one counted as entry
    // 1, and returns when the user closes it. The boxes and labels keep what
    // they held at the last closing.
    void ShowForNewEntries(const std::string& programFolder);

    // Creates FoodList, copies the built-in table into it and reads portdat.1
    // when it exists. Needs no editor window.
    static void LoadPortDat();
    // Reads one user food file through the line check into FoodList.
    static void LoadDatFile(const std::string& fileName);

    // The window the editor opened centred on (the main window), or nullptr
    // when it opened centred on the screen. Its help window opens there too.
    const QWidget* CentredOn() const { return centredOn_; }

    // The editor's controls, for its own tests.
    Ui::TEditForm* ui() const { return ui_.get(); }

    // The import's and the export's file dialogs: what each offers when it
    // next opens.
    FileDialogRequest OpenDialog;
    FileDialogRequest SaveDialog;

    // --- routines
    // Saves the entry of the boxes to portdat.1 and FoodList.
    void DoEditCode();
    // Empties the seven boxes.
    void DoClearcode();
    // Imports the food file at fileName into FoodList and portdat.1, counting
    // in AddedCount and RejectedCount, under the hourglass and the progress
    // window.
    void loadimportdatfile(const std::string& fileName);

    // --- handlers
    void EnterButtonClick();
    void ClearButtonClick();
    void OunceConvertButtonClick();
    void TotalCaloriesConvertButtonClick();
    void ExitButtonClick();
    void Button1Click();
    void ImportButtonClick();
    void ExportButtonClick();
    void TitleEditKeyPress(char& key);
    void AmountEditKeyPress(char& key);
    void MeasureEditKeyPress(char& key);
    void GramEditKeyPress(char& key);
    void CaloriesEditKeyPress(char& key);
    void OunceEditKeyPress(char& key);
    void TotalCaloriesEditKeyPress(char& key);

protected:
    // Every closing hides the window, which keeps all it holds.
    void FormClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TEditForm> ui_;
    QPointer<const QWidget> centredOn_;
};

extern TEditForm* EditForm;
