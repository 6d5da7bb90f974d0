/*
 * Turns the exception in flight into one message, completes its punctuation and passes it to the
 * installed Dialogs.
 */
#include "platform/error_handler.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

#include <filesystem>
#include <new>

std::string ErrorBoxText(const std::string& message)
{
    if (message.empty())
        return message;
    // Unsigned, so bytes from 0x80 up also count as after ".": "File not found" gains a point,
    // "Stop!" does not.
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
        // Rethrows to sort by type; with no exception being handled this would terminate the
        // program.
        throw;
    } catch (const EPlatformError& error) {
        // Message() keeps text beyond a NUL, where what() would stop.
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
