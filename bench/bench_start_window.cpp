// Start-up on Qt's offscreen platform, beside its yardstick in the same run:
// BM_StartWindow makes the program's windows as its entry does (the main
// window with its creation handler, shown, then the portion dialog and the
// food editor) in a folder without a portdat.1 and runs the event loop until
// the main window's first paint; BM_EmptyWindow shows an empty QWidget of
// 1004 x 455 until its first paint. Their ratio is the price of the program's
// own start.
#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "food_database/Unit2.h"
#include "main_window/unit1.h"
#include "offscreen_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace {

// Notes the first paint of one widget.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }
    // Runs the event loop until the widget has been painted (at most 10 s).
    bool Wait() const
    {
        QElapsedTimer clock;
        clock.start();
        while (!painted_ && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return painted_;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

void BM_StartWindow(benchmark::State& state)
{
    OffscreenApplication();
    QTemporaryDir folder;
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path().toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        Unit2::RefillBuiltInFoodTable();  // every start empties the table's rows
        state.ResumeTiming();
        // Form1 is set by the main window's own creation; its first paint is
        // watched from the application.
        class MainWindowPaint : public QObject {
        public:
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (Form1 != nullptr && watched == Form1 && event->type() == QEvent::Paint)
                    painted = true;
                return false;
            }
            bool painted = false;
        } watch;
        qApp->installEventFilter(&watch);
        CreateProgramWindows();
        QElapsedTimer clock;
        clock.start();
        while (!watch.painted && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.PauseTiming();
        qApp->removeEventFilter(&watch);
        if (!watch.painted)
            state.SkipWithError("the main window was not painted");
        ReleaseProgram();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::filesystem::current_path(oldFolder);
}
BENCHMARK(BM_StartWindow)->Unit(benchmark::kMillisecond);

void BM_EmptyWindow(benchmark::State& state)
{
    OffscreenApplication();
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(1004, 455);
        FirstPaint watch(window.get());
        window->show();
        const bool painted = watch.Wait();
        state.PauseTiming();
        if (!painted)
            state.SkipWithError("the empty window was not painted");
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EmptyWindow)->Unit(benchmark::kMillisecond);

}  // namespace
