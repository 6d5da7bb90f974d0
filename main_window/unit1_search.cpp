// The main window's search: the search box and button start it, the search
// logic (food_search/) ranks the entries, the result list shows them.
#include "main_window/unit1.h"

#include "food_database/food_list.h"
#include "food_search/food_search.h"
#include "main_window/header_style.h"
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

// The window's side of one search: the busy cursor from the search's
// beginning until the window has listed what it found.
class SearchWindowFrontEnd : public food_search::SearchFrontEnd {
public:
    explicit SearchWindowFrontEnd(TForm1& window) : window_(window) {}

    void SearchBegins() override
    {
        busy_.emplace();
        window_.ClearShownResults();
    }
    void ShowMessage(const std::string& text) override { Dialogs::Current().ShowMessage(text); }

private:
    TForm1& window_;
    std::optional<BusyCursor> busy_;
};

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
    // Its caption is painted as far as it is seen (the column is far wider).
    PaintVisibleHeaderOnly(ui_->SearchListView->header());

    ConnectGuarded(ui_->SearchButton, &QAbstractButton::clicked, &TForm1::SearchButtonClick);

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
    SearchWindowFrontEnd frontEnd(*this);
    const food_search::SearchOutcome outcome =
        food_search::FoodSearch(*unit1::SearchTerms, *unit1::CandidateList, *unit1::MinusWords,
                                *EditFormUnit::FoodList, ui_->AndCheckBox->isChecked(), &frontEnd)
            .DoSearch(QStringToAnsi(ui_->Edit->text()));
    if (outcome.trailingBlanksCut)
        CutTrailingBlanks(ui_->Edit);
    if (outcome.result == food_search::SearchResult::Hits)
        DisplaySearchResultsOnListViewArray(outcome.positions);
}

void TForm1::ClearShownResults()
{
    searchResults_->Clear();
    ui_->ResultMemo->clear();
}

void TForm1::DisplaySearchResultsOnListViewArray(std::vector<int> positions)
{
    searchResults_->SetFoodList(EditFormUnit::FoodList.get());
    searchResults_->SetPositions(std::move(positions));
    // The view keeps its scroll position over a new set of rows: show the
    // most relevant hits, at the top.
    ui_->SearchListView->scrollToTop();
}
