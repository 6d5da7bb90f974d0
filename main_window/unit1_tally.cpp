// The main window's tally commands: clear, delete and save the chosen
// portions and their total.
#include "main_window/unit1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <filesystem>
#include <string>
#include <vector>

#include "main_window/chosen_list.h"
#include "main_window/portion_arithmetic.h"
#include "main_window/tally_file.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/error_handler.h"
#include "platform/text_file.h"
#include "ui_unit1.h"

void TForm1::ConnectTally()
{
    // "Clear" is the window's cancel button (set with the frame): Esc
    // anywhere in the main window presses it.
    ConnectGuarded(ui_->ClearButton, &QPushButton::clicked, &TForm1::ClearButtonClick);
    ConnectGuarded(ui_->DeleteButton, &QPushButton::clicked, &TForm1::DeleteButtonClick);
    ConnectGuarded(ui_->SaveButton, &QPushButton::clicked, &TForm1::SaveButtonClick);
}

void TForm1::ClearButtonClick()
{
    ui_->ResultMemo->clear();
    ui_->SelectedListView->Lines()->Clear();
    ShowTotal(0);
}

void TForm1::ShowTotal(int total)
{
    totalCalories_ = total;
    ui_->CalorieLabel->setText(QString::number(total));
}

void TForm1::DeleteButtonClick()
{
    ChosenListView* list = ui_->SelectedListView;
    ChosenLinesModel* lines = list->Lines();
    const int count = lines->Count();
    if (count == 0)
        return;
    // The total goes down by the calories of each selected line in list
    // order, worked out before the list changes.
    const std::vector<bool> selected = list->SelectedLines();
    int total = totalCalories_;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (!selected[static_cast<size_t>(i)])
            continue;
        any = true;
        const int calories = portion_arithmetic::LineCalories(QStringToAnsi(lines->Line(i)));
        total = portion_arithmetic::ChangedTotal(total, -static_cast<std::int64_t>(calories));
    }
    if (!any)
        return;
    // In one pass: every selected line is taken out of the list at once and
    // the others stay in their order. Lines removed one by one would each
    // make the list move all the lines after them.
    const int scrolled = list->verticalScrollBar()->value();
    lines->RemoveLines(selected);
    list->verticalScrollBar()->setValue(scrolled);
    ShowTotal(total);
}

void TForm1::SaveButtonClick()
{
    const ChosenLinesModel* lines = ui_->SelectedListView->Lines();
    if (lines->Count() == 0)
        return;

    FileDialogRequest request;
    request.title = "Save Calorie Data as ...";
    request.filter = "Text files|*.txt";
    request.fileName = saveDialogFileName_;
    request.overwritePrompt = true;
    request.pathMustExist = true;
    const std::optional<std::string> chosen = Dialogs::Current().SaveFile(request);
    if (!chosen)
        return;

    // A path without any "." (in its folders included) gets ".txt"; the
    // dialog asked about the name chosen in it, so a file of the completed
    // name is replaced only when the user agrees.
    std::string path = *chosen;
    const bool appended = path.find('.') == std::string::npos;
    if (appended)
        path += ".txt";
    saveDialogFileName_ = path;
    std::error_code error;
    if (appended && std::filesystem::exists(path, error) &&
        !Dialogs::Current().Confirm(path + " already exists.\nDo you want to replace it?"))
        return;

    std::vector<std::string> chosenLines;
    chosenLines.reserve(static_cast<size_t>(lines->Count()));
    for (int i = 0; i < lines->Count(); ++i)
        chosenLines.push_back(QStringToAnsi(lines->Line(i)));
    // Written to a temporary file that replaces the old one only when
    // complete, so a failed save leaves the old file whole.
    WriteLinesReplacing(path, TallyFileLines(totalCalories_, chosenLines));
}
