#pragma once
// The default error handler: every event handler runs through Guarded, which
// catches the platform's errors and shows them in the error box. No exception
// crosses a Qt frame.
#include <string>
#include <utility>

// The error text completed as the error box shows it: "." appended when the
// text ends in a character that comes after ".".
std::string ErrorBoxText(const std::string& message);

// Shows the message in the default error box.
void ShowDefaultError(const std::string& message);

// Shows the exception being handled in the default error box, in the
// platform's words: the whole message of the platform's errors, "Out of
// memory" when memory ran out, a file error's text for a failure of the file
// system library. Call only inside a catch block.
void ShowCurrentError() noexcept;

// Runs a handler; an error it raises goes to the default error box and the
// rest of the handler is skipped.
template <class Handler> void Guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowCurrentError();
    }
}
