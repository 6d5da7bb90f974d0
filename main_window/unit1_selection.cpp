// The main window's selection of a portion: from a result in the result list
// through the portion dialog to the result text, the list of chosen portions
// and the running total.
#include "main_window/unit1.h"

#include <QPlainTextEdit>
#include <QTreeView>

#include "food_database/food_list.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/chosen_list.h"
#include "main_window/portion_arithmetic.h"
#include "main_window/search_results_model.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/key_hooks.h"
#include "ui_unit1.h"

namespace {

namespace pa = portion_arithmetic;

}  // namespace

void TForm1::ConnectSelection()
{
    ConnectGuarded(ui_->SearchListView, &QAbstractItemView::clicked, &TForm1::SearchListViewClick);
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
    const TStringList* foodList = EditFormUnit::FoodList.get();
    if (foodList == nullptr || position < 0 || position >= foodList->Count())
        return;
    const pa::Portion listed = pa::ReadPortion((*foodList)[position]);
    const std::optional<pa::Portion> accepted = PortionForm->ShowPortion(listed);
    if (!accepted)
        return;

    // Everything is worked out before anything is shown, so that an error
    // changes nothing in the window.
    const int total = pa::ChangedTotal(totalCalories_, accepted->calories);
    PortionFormUnit::SetSharedPortion(*accepted);

    ui_->ResultMemo->setUpdatesEnabled(false);
    ui_->ResultMemo->clear();
    for (const std::string& line : pa::PortionLines(*accepted))
        ui_->ResultMemo->appendPlainText(AnsiToQString(line));
    // Shown from its first line, the NAME, from its start.
    ui_->ResultMemo->moveCursor(QTextCursor::Start);
    ui_->ResultMemo->ensureCursorVisible();
    ui_->ResultMemo->setUpdatesEnabled(true);

    // At the end of the list, neither selected nor scrolled into view.
    ui_->SelectedListView->Lines()->Append(AnsiToQString(pa::SelectedItemLine(*accepted)));

    ShowTotal(total);
}
