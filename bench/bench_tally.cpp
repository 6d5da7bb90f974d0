// The list of chosen portions at size: "Delete" with every other line of the
// list selected (BM_DeleteSelected/N, N lines), and the acceptance of one
// more portion when the list holds N - 1 lines already (BM_AcceptPortion/N,
// the N-th portion: the portion dialog shown and accepted, the line appended,
// the total changed, the list laid out again). Both on the offscreen
// platform, in a folder without a portdat.1.
#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/chosen_list.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"
#include "offscreen_application.h"
#include "ui_unit1.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kEntry = "Abiyuch, raw*0.5*cup*114*69";
constexpr const char* kLine = "79, Abiyuch, raw, 0.5 cup, 114 Grams";

// The program started in an empty folder, with kEntry listed as the one result.
class StartedProgram {
public:
    StartedProgram()
    {
        OffscreenApplication();
        oldFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path().toStdString());
        Unit2::RefillBuiltInFoodTable();
        CreateProgramWindows();
        TStringList* foodList = EditFormUnit::FoodList.get();
        int position = foodList->Add(kEntry);
        Form1->SearchResults()->SetFoodList(foodList);
        Form1->SearchResults()->SetPositions({position});
        QTreeView* results = Form1->ui()->SearchListView;
        results->selectionModel()->select(results->model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
    ~StartedProgram()
    {
        ReleaseProgram();
        QCoreApplication::processEvents();
        std::filesystem::current_path(oldFolder_);
    }

    ChosenListView* Chosen() const { return Form1->ui()->SelectedListView; }

    // Lines of 79 calories until the list holds count of them, the total with them.
    void FillTo(int count) const
    {
        Chosen()->Lines()->SetLines(std::vector<QString>(count, QString::fromLatin1(kLine)));
        Form1->ShowTotal(79 * count);
        QCoreApplication::processEvents();
    }

    // The result chosen and the portion dialog accepted as it opens.
    void AcceptPortion() const
    {
        QTimer::singleShot(0, PortionForm, [] {
            PortionForm->findChild<QPushButton*>(QStringLiteral("AcceptButton"))->click();
        });
        Form1->SearchListcode();
        QCoreApplication::processEvents();  // the list laid out and painted
    }

private:
    QTemporaryDir folder_;
    std::filesystem::path oldFolder_;
};

void BM_DeleteSelected(benchmark::State& state)
{
    const StartedProgram program;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        program.FillTo(count);
        ChosenListView* list = program.Chosen();
        for (int i = 0; i < count; i += 2)
            list->SelectLine(i);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Form1->DeleteButtonClick();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (list->Lines()->Count() != count / 2 || Form1->TotalCalories() != 79 * (count / 2))
            state.SkipWithError("the selected lines were not all taken off");
        state.ResumeTiming();
    }
    state.counters["lines"] = count;
}
BENCHMARK(BM_DeleteSelected)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AcceptPortion(benchmark::State& state)
{
    const StartedProgram program;
    const int count = static_cast<int>(state.range(0));
    program.FillTo(count - 1);
    ChosenLinesModel* lines = program.Chosen()->Lines();
    for (auto _ : state) {
        program.AcceptPortion();
        state.PauseTiming();
        if (lines->Count() != count)
            state.SkipWithError("the portion was not listed");
        std::vector<bool> last(static_cast<size_t>(count));
        last.back() = true;
        lines->RemoveLines(last);
        Form1->ShowTotal(79 * (count - 1));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = count;
}
BENCHMARK(BM_AcceptPortion)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
