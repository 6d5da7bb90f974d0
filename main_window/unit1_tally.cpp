// The main window's tally commands: clear, delete and save the chosen
// portions and their total.
#include "main_window/unit1.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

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
    ui_->SelectedListView->clear();
    ShowTotal(0);
}

void TForm1::ShowTotal(int total)
{
    totalCalories_ = total;
    ui_->CalorieLabel->setText(QString::number(total));
}

void TForm1::DeleteButtonClick()
{
    QTreeWidget* list = ui_->SelectedListView;
    const int count = list->topLevelItemCount();
    if (count == 0)
        return;
    // The total goes down by the calories of each selected line in list
    // order, worked out before the list changes.
    std::vector<bool> selected(static_cast<size_t>(count));
    int total = totalCalories_;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (!item->isSelected())
            continue;
        selected[static_cast<size_t>(i)] = any = true;
        const int calories = portion_arithmetic::LineCalories(QStringToAnsi(item->text(0)));
        total = portion_arithmetic::ChangedTotal(total, -static_cast<std::int64_t>(calories));
    }
    if (!any)
        return;
    // In one pass: every line is taken out of the list at once and the others
    // go back in their order. Lines removed one by one would each make the
    // list lay out all the lines after them again.
    const int scrolled = list->verticalScrollBar()->value();
    const QList<QTreeWidgetItem*> lines = list->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> kept;
    kept.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (selected[static_cast<size_t>(i)])
            delete lines[i];
        else
            kept.append(lines[i]);
    }
    list->addTopLevelItems(kept);
    list->verticalScrollBar()->setValue(scrolled);
    ShowTotal(total);
}

void TForm1::SaveButtonClick()
{
    QTreeWidget* list = ui_->SelectedListView;
    if (list->topLevelItemCount() == 0)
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
    chosenLines.reserve(static_cast<size_t>(list->topLevelItemCount()));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        chosenLines.push_back(QStringToAnsi(list->topLevelItem(i)->text(0)));
    // Written to a temporary file that replaces the old one only when
    // complete, so a failed save leaves the old file whole.
    WriteLinesReplacing(path, TallyFileLines(totalCalories_, chosenLines));
}
