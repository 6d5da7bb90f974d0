// Choosing the longest entry a user food file may hold (a line of 4,096
// bytes, nearly all NAME; and one of 40 bytes to compare): the portion dialog opened, laid out and
// painted with it, accepted, and the main window's result text and list of chosen portions laid out
// and painted after it.
#include <benchmark/benchmark.h>

#include "offscreen_application.h"

#include "food_database/EditFormUnit.h"
#include "food_database/Unit2.h"
#include "food_database/portdat_reader.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/search_results_model.h"
#include "main_window/unit1.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A NAME of words, as a pasted text would be, filling the line to length.
std::string EntryOfLength(std::size_t length)
{
    const std::string rest = "*1*cup*140*57";
    std::string name = "Pear";
    while (name.size() + rest.size() < length)
        name += name.size() % 7 ? "a" : " ";
    name.resize(length - rest.size());
    return name + rest;
}

void BM_ChooseLongestEntry(benchmark::State& state)
{
    OffscreenApplication();
    QTemporaryDir folder;
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    Unit2::RefillBuiltInFoodTable();
    {
        TForm1 window;
        PortionForm = new TPortionForm;
        window.show();
        const std::string entry = EntryOfLength(static_cast<std::size_t>(state.range(0)));
        TStringList& foods = *EditFormUnit::FoodList;
        foods.Add(entry);
        int position = -1;
        foods.Find(entry, position);
        window.SearchResults()->SetFoodList(&foods);
        window.SearchResults()->SetPositions({position});
        auto* results = window.findChild<QTreeView*>(QStringLiteral("SearchListView"));
        results->selectionModel()->select(results->model()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
        auto* accept = PortionForm->findChild<QPushButton*>(QStringLiteral("AcceptButton"));
        for (auto _ : state) {
            // From inside the dialog's own loop: painted with the entry, then accepted.
            QTimer::singleShot(0, PortionForm, [accept] {
                benchmark::DoNotOptimize(PortionForm->grab());
                accept->click();
            });
            window.SearchListcode();
            benchmark::DoNotOptimize(window.grab());
            // Each choice starts from an empty tally.
            state.PauseTiming();
            window.ClearButtonClick();
            state.ResumeTiming();
        }
        state.counters["bytes"] = static_cast<double>(entry.size());
        delete PortionForm;
        PortionForm = nullptr;
    }
    EditFormUnit::FoodList.reset();
    QDir::setCurrent(oldFolder);
}
// At the bound, and a usual entry beside it for comparison.
BENCHMARK(BM_ChooseLongestEntry)
    ->Arg(MaxPortDatLineLength)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
