#include "platform/error_handler.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <new>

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
    for (std::size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'A' && c <= 'Z')
            name[i] = static_cast<char>(c - 'A' + 'a');
    }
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

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty())
        return message;
    if (static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

void ShowDefaultError(const std::string& message)
{
    // Called from Guarded, which promises that nothing escapes it.
    try {
        Dialogs::Current().ShowError(ErrorBoxText(message));
    } catch (...) {}
}

void ShowCurrentError() noexcept
{
    std::string message;
    try {
        throw;
    } catch (const EPlatformError& error) {
        message = error.Message();
    } catch (const std::bad_alloc&) {
        message = "Out of memory";
    } catch (const std::filesystem::filesystem_error& error) {
        message = FileErrorText(error.code().value());
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Unknown error";
    }
    ShowDefaultError(message);
}
