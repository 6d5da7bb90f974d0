#pragma once
// The application object of the window benchmarks: Qt's offscreen platform
// unless another one is asked for; made once, when the program has none.
#include <QApplication>

#include <cstdlib>
#include <memory>

inline QApplication& OffscreenApplication()
{
    static std::unique_ptr<QApplication> own;
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "velmora_bench";
    static char* argv[] = {name, nullptr};
    own = std::make_unique<QApplication>(argc, argv);
    return *own;
}
