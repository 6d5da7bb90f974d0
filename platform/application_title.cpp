#include "platform/application_title.h"

#include "platform/lower_az.h"

#include <QCoreApplication>
#include <QFile>

namespace {
bool titleSet = false;
std::string title;

std::string TitleFromPath(const std::string& programPath)
{
    std::string name = programPath;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    // The first character stays as it is stored; only the rest is lowered.
    if (name.size() > 1)
        name = name.substr(0, 1) + LowerAZ(std::string_view(name).substr(1));
    return name;
}
}  // namespace

std::string ApplicationTitle()
{
    if (!titleSet && QCoreApplication::instance() != nullptr) {
        // Until the program names itself, the running program file does.
        title =
            TitleFromPath(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
        titleSet = true;
    }
    return title;
}

void SetApplicationTitleFromProgramPath(const std::string& programPath)
{
    title = TitleFromPath(programPath);
    titleSet = true;
}
