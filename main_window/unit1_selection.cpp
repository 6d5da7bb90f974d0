// The main window's selection of a portion: from a result in the result list
// through the portion dialog to the result text, the list of chosen portions
// and the running total.
#include "main_window/unit1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include "food_database/EditFormUnit.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/portion_arithmetic.h"
#include "main_window/search_results_model.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/key_hooks.h"
#include "platform/numbers.h"
#include "ui_PortionForm.h"
#include "ui_unit1.h"

namespace {

constexpr int kCancelled = -1;

namespace pa = portion_arithmetic;

}  // namespace

void TForm1::ConnectSelection()
{
    connect(ui_->SearchListView, &QAbstractItemView::clicked, this,
            [this] { Guarded([this] { SearchListViewClick(); }); });
    SetOnKeyPress(ui_->SearchListView, [this](char& key) { SearchListViewKeyPress(key); });
}

void TForm1::SearchListViewClick()
{
    SearchListcode();
}

void TForm1::SearchListViewKeyPress(char& key)
{
    if (key == '\r')
        SearchListcode();
}

void TForm1::SearchListcode()
{
    QItemSelectionModel* selection = ui_->SearchListView->selectionModel();
    if (selection == nullptr || !selection->hasSelection() || SearchResults() == nullptr)
        return;
    const QModelIndexList selected = selection->selectedRows();
    if (selected.isEmpty())
        return;

    // The entry the result shows, wherever the food list has moved it since
    // the search.
    const int position = SearchResults()->FoodPositionAt(selected.first().row());
    const TStringList* foodList = EditFormUnit::FoodList;
    if (foodList == nullptr || position < 0 || position >= foodList->Count())
        return;
    const pa::Portion listed = pa::ReadPortion((*foodList)[position]);
    PortionFormUnit::SetSharedPortion(listed);

    // The dialog, filled with the listed portion.
    Ui::TPortionForm* dialog = PortionForm->ui();
    const std::vector<std::string> lines = pa::PortionLines(listed);
    dialog->CalorieLabel->setText(QString::number(listed.calories));
    dialog->Memo->clear();
    for (size_t i = 0; i < 3; ++i)
        dialog->Memo->appendPlainText(AnsiToQString(lines[i]));
    dialog->GramEdit->setText(AnsiToQString(pa::GramsText(listed.grams)));
    dialog->GramEdit->setEnabled(true);
    dialog->Memo->appendPlainText(AnsiToQString(lines[3]));
    dialog->AmountLabel->setText(AnsiToQString(pa::AmountText(listed)));
    PortionForm->Checkone();

    if (PortionForm->ShowModal() == kCancelled)
        return;

    // Everything is worked out before anything is shown, so that an error
    // changes nothing in the window.
    pa::Portion accepted = PortionFormUnit::SharedPortion();
    pa::Rescale(accepted, QStringToAnsi(dialog->GramEdit->text()));
    const int total =
        pa::ChangedTotal(StrToInt(QStringToAnsi(ui_->CalorieLabel->text())), accepted.calories);
    PortionFormUnit::SetSharedPortion(accepted);

    ui_->ResultMemo->setUpdatesEnabled(false);
    ui_->ResultMemo->clear();
    for (const std::string& line : pa::PortionLines(accepted))
        ui_->ResultMemo->appendPlainText(AnsiToQString(line));
    ui_->ResultMemo->setUpdatesEnabled(true);

    // At the end of the list, neither selected nor scrolled into view.
    new QTreeWidgetItem(ui_->SelectedListView,
                        QStringList{AnsiToQString(pa::SelectedItemLine(accepted))});

    ui_->CalorieLabel->setText(QString::number(total));
}
