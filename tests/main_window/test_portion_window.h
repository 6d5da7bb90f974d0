#pragma once
// A main window with its portion dialog, started in an empty temporary
// folder, with the boxes and file dialogs answered by a RecordingDialogs; and
// the steps of choosing a portion: list entries as results, click or press
// Enter on one, and act inside the portion dialog while it is shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/chosen_list.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "support/file_faults.h"
#include "support/program_folder.h"
#include "support/recording_dialogs.h"

namespace portion_window {

inline const char* const kAbiyuch = "Abiyuch, raw*0.5*cup*114*69";

class PortionWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        window = std::make_unique<TForm1>();
        ASSERT_NE(EditFormUnit::FoodList, nullptr);
        PortionForm = new TPortionForm;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        file_faults::Clear();
        delete PortionForm;
        PortionForm = nullptr;
        window.reset();
    }

    template <class Control> Control* Find(QObject* parent, const char* name) const
    {
        auto* control = parent->findChild<Control*>(name, Qt::FindChildrenRecursively);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The main window's controls.
    QTreeView* SearchListView() const { return Find<QTreeView>(window.get(), "SearchListView"); }
    QPlainTextEdit* ResultMemo() const { return Find<QPlainTextEdit>(window.get(), "ResultMemo"); }
    ChosenListView* SelectedListView() const
    {
        return Find<ChosenListView>(window.get(), "SelectedListView");
    }
    QLabel* Total() const { return Find<QLabel>(window.get(), "CalorieLabel"); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(window.get(), name); }

    // The dialog's controls.
    QLineEdit* GramEdit() const { return Find<QLineEdit>(PortionForm, "GramEdit"); }
    QCheckBox* Box(const std::string& name) const
    {
        return Find<QCheckBox>(PortionForm, name.c_str());
    }
    std::string DialogText(const char* control) const
    {
        if (std::string(control) == "Memo")
            return Find<QPlainTextEdit>(PortionForm, "Memo")->toPlainText().toStdString();
        if (std::string(control) == "GramEdit")
            return GramEdit()->text().toStdString();
        return Find<QLabel>(PortionForm, control)->text().toStdString();
    }

    std::vector<std::string> ResultLines() const
    {
        const QString text = ResultMemo()->toPlainText();
        std::vector<std::string> lines;
        if (text.isEmpty())
            return lines;
        for (const QString& line : text.split('\n'))
            lines.push_back(QStringToAnsi(line));
        return lines;
    }
    std::vector<std::string> ChosenLines() const
    {
        std::vector<std::string> lines;
        const ChosenLinesModel* list = SelectedListView()->Lines();
        for (int i = 0; i < list->Count(); ++i)
            lines.push_back(QStringToAnsi(list->Line(i)));
        return lines;
    }
    // The total shown; the total the window keeps must be the same.
    std::string TotalText() const
    {
        const std::string shown = Total()->text().toStdString();
        EXPECT_EQ(shown, std::to_string(window->TotalCalories()))
            << "the total kept differs from the total shown";
        return shown;
    }

    // Puts the entries into the food list (where missing) and lists them as
    // the results, in the given order.
    void ListResults(const std::vector<std::string>& entries)
    {
        TStringList* foodList = EditFormUnit::FoodList.get();
        for (const std::string& entry : entries)
            foodList->Add(entry);
        std::vector<int> positions;
        for (const std::string& entry : entries) {
            int index = -1;
            ASSERT_TRUE(foodList->Find(entry, index)) << entry;
            positions.push_back(index);
        }
        ASSERT_NE(window->SearchResults(), nullptr);
        window->SearchResults()->SetFoodList(foodList);
        window->SearchResults()->SetPositions(positions);
    }

    // Clicks a result (or presses Enter on it) and runs the action inside
    // the portion dialog while it is shown modally. Gives false when no
    // dialog was shown. An action that leaves the dialog open is ended with
    // "Cancel".
    enum class Trigger { Click, Enter };
    bool Choose(int row, const std::function<void()>& inDialog, Trigger trigger = Trigger::Click)
    {
        bool shown = false;
        // The action runs from the dialog's own event loop.
        auto watch = std::make_shared<std::function<void()>>();
        *watch = [this, &shown, inDialog, watch] {
            if (PortionForm == nullptr)
                return;
            if (!PortionForm->isVisible()) {
                QTimer::singleShot(0, PortionForm, *watch);
                return;
            }
            shown = true;
            inDialog();
            if (PortionForm->isVisible() && PortionForm->ModalResult() == 0)
                QTest::mouseClick(Find<QPushButton>(PortionForm, "BitBtn2"), Qt::LeftButton);
        };
        QTimer::singleShot(0, PortionForm, *watch);

        QTreeView* view = SearchListView();
        if (view->model() == nullptr || row >= view->model()->rowCount()) {
            ADD_FAILURE() << "no result " << row << " listed";
            return false;
        }
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        if (trigger == Trigger::Click) {
            // Near the left end of the row: the column is wider than the view.
            const QRect rect = view->visualRect(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(rect.left() + 20, rect.center().y()));
        } else {
            view->setFocus();
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
            QTest::keyClick(view, Qt::Key_Return);
        }
        // Stop watching for a dialog that did not come.
        *watch = [] {};
        QCoreApplication::processEvents();
        return shown;
    }

    // Dialog actions.
    void ClickBox(const std::string& name)
    {
        QCheckBox* box = Box(name);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    }
    void Accept()
    {
        QTest::mouseClick(Find<QPushButton>(PortionForm, "AcceptButton"), Qt::LeftButton);
    }
    void TypeWeight(const char* grams)
    {
        GramEdit()->setFocus();
        GramEdit()->selectAll();
        QTest::keyClick(GramEdit(), Qt::Key_Backspace);
        QTest::keyClicks(GramEdit(), grams);
    }

    // The three ways to choose a portion: "x 1" as opened, a box, a typed
    // weight.
    bool AcceptAsOpened(int row = 0)
    {
        return Choose(row, [this] { Accept(); });
    }
    bool AcceptBox(const std::string& box, int row = 0)
    {
        return Choose(row, [this, box] {
            ClickBox(box);
            Accept();
        });
    }
    bool AcceptWeight(const char* grams, int row = 0)
    {
        return Choose(row, [this, grams] {
            TypeWeight(grams);
            Accept();
        });
    }

    EmptyProgramFolder folder;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> window;
};

}  // namespace portion_window
