#include "app/startup.h"

#include "food_database/EditFormUnit.h"
#include "main_window/PortionFormUnit.h"
#include "main_window/unit1.h"
#include "platform/application_title.h"
#include "platform/dialogs.h"
#include "platform/error_handler.h"

#include <QApplication>

namespace {

template <class T> void Release(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

}  // namespace

void CreateProgramWindows()
{
    // The first window created is the main form: its creation runs the
    // creation handler, and it becomes visible at the end of it, before the
    // two dialogs exist.
    auto* mainWindow = new TForm1;
    Form1 = mainWindow;
    mainWindow->show();
    // Freed by the window system's close: the program ends with it.
    QObject::connect(mainWindow, &QObject::destroyed, qApp, [] {
        Form1 = nullptr;
        QCoreApplication::quit();
    });

    PortionForm = new TPortionForm;
    EditForm = new TEditForm;
}

void ReleaseProgram()
{
    Release(EditForm);
    Release(PortionForm);
    if (Form1 != nullptr) {
        TForm1* mainWindow = Form1;
        QObject::disconnect(mainWindow, &QObject::destroyed, qApp, nullptr);
        delete mainWindow;
        Form1 = nullptr;
    }
    EditFormUnit::FoodList.reset();
    unit1::SearchTerms.reset();
    unit1::MinusWords.reset();
    unit1::CandidateList.reset();
}

int RunProgramLoop()
{
    const int result = QApplication::exec();
    // Only now that no event can be delivered any more are the lists released.
    ReleaseProgram();
    return result;
}

int RunApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    // No title of its own: it comes from the program file's name.
    SetApplicationTitleFromProgramPath(argc > 0 ? argv[0] : "");
    Dialogs::Install(nullptr);
    CreateProgramWindows();
    RunProgramLoop();
    return 0;
}
