// The main window's search: the search box and button start it, the search
// logic (food_search/) ranks the entries, the result list shows them.
#include "main_window/unit1.h"

#include "food_database/EditFormUnit.h"
#include "food_search/food_search.h"
#include "main_window/search_results_model.h"
#include "platform/busy_cursor.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/error_handler.h"
#include "platform/key_hooks.h"
#include "ui_unit1.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The key code of Enter as the key-up handler takes it.
constexpr int kEnterKeyCode = 13;

// Notes whether the Enter whose release reaches the search box was pressed in
// it: a release alone (the press closed a message box, or went to another
// control) starts no search.
class EnterPressWatcher : public QObject {
public:
    EnterPressWatcher(QObject* box, bool& enterPressed) : QObject(box), enterPressed_(enterPressed)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            if (IsEnterKey(static_cast<QKeyEvent*>(event)->key()))
                enterPressed_ = true;
        } else if (event->type() == QEvent::FocusOut) {
            enterPressed_ = false;
        }
        return false;
    }

private:
    bool& enterPressed_;
};

void ShowSearchMessage(const std::string& text)
{
    Dialogs::Current().ShowMessage(text);
}

food_search::FoodSearch SearchOverWorkLists(bool everyWord)
{
    return food_search::FoodSearch(*unit1::SearchTerms, *unit1::CandidateList, *unit1::MinusWords,
                                   *EditFormUnit::FoodList, everyWord, ShowSearchMessage);
}

// Writes the box's text back without its trailing blanks. Trimmed from the
// box's own text, so characters that code page 1252 lacks stay as the user
// typed them.
void CutTrailingBlanks(QLineEdit* box)
{
    QString text = box->text();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    box->setText(text);
}

}  // namespace

void TForm1::ConnectSearch()
{
    searchResults_ = new SearchResultsModel(this);
    ui_->SearchListView->setModel(searchResults_);
    // Every row is one line of text: the view need not measure each one.
    ui_->SearchListView->setUniformRowHeights(true);

    connect(ui_->SearchButton, &QAbstractButton::clicked, this,
            [this] { Guarded([this] { SearchButtonClick(); }); });

    new EnterPressWatcher(ui_->Edit, enterPressedInEdit_);
    SetOnKeyUp(ui_->Edit, [this](const KeyRelease& release) {
        if (!IsEnterKey(release.key)) {
            EditKeyUp(release.key);
            return;
        }
        // Holding Enter down searches once, at the last release.
        if (release.autoRepeat || !enterPressedInEdit_)
            return;
        enterPressedInEdit_ = false;
        EditKeyUp(kEnterKeyCode);
    });
}

void TForm1::EditKeyUp(int key)
{
    if (key == kEnterKeyCode)
        DoSearch();
}

void TForm1::SearchButtonClick()
{
    DoSearch();
}

void TForm1::DoSearch()
{
    std::optional<BusyCursor> busy;
    food_search::SearchFrontEnd frontEnd;
    frontEnd.startBusy = [&busy] { busy.emplace(); };
    frontEnd.clearShownResults = [this] { DoSearchInit(); };
    frontEnd.writeBackText = [this](const std::string&) { CutTrailingBlanks(ui_->Edit); };
    frontEnd.showHits = [this](const std::vector<int>& positions) {
        DisplaySearchResultsOnListViewArray(positions);
    };
    frontEnd.endBusy = [&busy] {
        if (busy)
            busy->Restore();
    };
    SearchOverWorkLists(ui_->AndCheckBox->isChecked())
        .DoSearch(QStringToAnsi(ui_->Edit->text()), frontEnd);
}

void TForm1::DoSearchInit()
{
    unit1::SearchTerms->Clear();
    unit1::MinusWords->Clear();
    unit1::CandidateList->Clear();
    if (searchResults_->rowCount() > 0) {
        Deletepointers();
        searchResults_->Clear();
    }
    ui_->ResultMemo->clear();
}

// DoSearch runs these two steps inside the search logic; here they run on
// their own over the search box and the work lists.
bool TForm1::parseSearchTerms()
{
    std::string text = QStringToAnsi(ui_->Edit->text());
    const size_t typed = text.size();
    const bool parsed = SearchOverWorkLists(ui_->AndCheckBox->isChecked()).parseSearchTerms(text);
    if (text.size() != typed)
        CutTrailingBlanks(ui_->Edit);
    return parsed;
}

bool TForm1::CheckForMinusWords()
{
    return SearchOverWorkLists(ui_->AndCheckBox->isChecked()).CheckForMinusWords();
}

void TForm1::DisplaySearchResultsOnListViewArray(std::vector<int> positions)
{
    searchResults_->SetFoodList(EditFormUnit::FoodList);
    searchResults_->SetPositions(std::move(positions));
    // The view keeps its scroll position over a new set of rows: show the
    // most relevant hits, at the top.
    ui_->SearchListView->scrollToTop();
}

void TForm1::Deletepointers()
{
    // The rows keep their positions in the model itself, which frees them when
    // the rows are removed; there is nothing to release row by row.
}
