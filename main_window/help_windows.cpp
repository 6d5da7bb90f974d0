#include "main_window/help_windows.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace.
void RegisterHelpWindowResources()
{
    Q_INIT_RESOURCE(help_windows);
}
