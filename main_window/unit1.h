#pragma once
// The main window: search, result list, the chosen portions and their total.
// Its handlers live in unit1.cpp (frame, start-up, layout, moving, fonts),
// unit1_search.cpp (the search), unit1_selection.cpp (choosing a portion)
// and unit1_tally.cpp (clear, delete, save).
#include "platform/form.h"
#include "platform/string_list.h"

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TForm1;
}
class QMouseEvent;
class SearchResultsModel;
struct FontChoice;

namespace unit1 {
// The folder that was current when the main window was created.
extern std::string ProgramFolder;
// The search's work lists.
extern std::unique_ptr<TStringList> SearchTerms;
extern std::unique_ptr<TStringList> CandidateList;
extern std::unique_ptr<TStringList> MinusWords;
}  // namespace unit1

class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1* ui() const { return ui_.get(); }

    // --- start-up and shut-down (unit1.cpp)
    void FormCreate();
    void Button1Click();
    // "Edit": the food editor, for new entries.
    void Button2Click();
    void ExitButtonClick();
    void DoClosecode();

    // --- frame, layout, moving, fonts (unit1.cpp)
    void FormResize();
    void Panel6MouseDown(QMouseEvent* event);
    void FormMouseDown(QMouseEvent* event);
    void MinButtonClick();
    void FontSize1Click();
    void Button3Click();

    // --- the help and preview windows (unit1.cpp)
    void HelpButtonClick();
    void SoftwareButtonClick();

    // --- search (unit1_search.cpp)
    void EditKeyUp(int key);
    void SearchButtonClick();
    void DoSearch();
    // Empties the result list and the result text (as a search begins).
    void ClearShownResults();
    // Lists the ranked FoodPositions of a search.
    void DisplaySearchResultsOnListViewArray(std::vector<int> positions);
    SearchResultsModel* SearchResults() const { return searchResults_; }

    // --- selection of a portion (unit1_selection.cpp)
    void SearchListViewClick();
    void SearchListViewKeyPress(char& key);
    void SearchListcode();

    // --- tally (unit1_tally.cpp)
    void ClearButtonClick();
    void DeleteButtonClick();
    void SaveButtonClick();
    // The running total of the chosen portions, kept here and shown in
    // CalorieLabel.
    int TotalCalories() const { return totalCalories_; }
    void ShowTotal(int total);

protected:
    void FormClose(TCloseAction& action) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Wiring of each area, called once from the constructor.
    void ConnectFrame();
    void ConnectSearch();
    void ConnectSelection();
    void ConnectTally();
    // Steps 2 to 5 of the creation: size, border, caption and outline.
    void SetStartShape();
    void StartMove(QMouseEvent* event);

    std::unique_ptr<Ui::TForm1> ui_;
    SearchResultsModel* searchResults_ = nullptr;
    std::unique_ptr<FontChoice> fontDialogFont_;
    // The save dialog's file name: the path last used for the calorie list.
    std::string saveDialogFileName_;
    int totalCalories_ = 0;
    bool enterPressedInEdit_ = false;
    bool followingMouse_ = false;
    QPoint followOffset_;
};

extern TForm1* Form1;
