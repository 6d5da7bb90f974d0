#include "main_window/help_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Q_INIT_RESOURCE must stand outside any namespace.
void RegisterHelpWindowResources()
{
    Q_INIT_RESOURCE(help_windows);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window->move(frame.topLeft());
}
