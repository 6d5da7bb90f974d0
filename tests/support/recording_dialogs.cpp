/*
 * Stands in for the real dialogs during a test: each call is appended to shown, and one that needs
 * an answer takes it from a queue at once, so nothing waits for a user. The test fills the queues
 * beforehand and reads shown afterwards. BusyCursorShown() is asked within each call, so a record
 * keeps the cursor state of that moment.
 */
#include "support/recording_dialogs.h"

#include "platform/busy_cursor.h"

#include <utility>

// previous_ is taken before the body installs this object; afterwards Current() would no longer
// give the seam to put back.
RecordingDialogs::RecordingDialogs() : previous_(&Dialogs::Current())
{
    Dialogs::Install(this);
}

RecordingDialogs::~RecordingDialogs()
{
    // Nested recorders must go in the reverse order of their making, or one already destroyed
    // could be installed again.
    Dialogs::Install(previous_);
}

std::vector<std::string> RecordingDialogs::Messages() const
{
    std::vector<std::string> texts;
    for (const Shown& box : shown)
        if (box.kind == Kind::Message)
            texts.push_back(box.text);
    return texts;
}

std::vector<std::string> RecordingDialogs::Errors() const
{
    std::vector<std::string> texts;
    for (const Shown& box : shown)
        if (box.kind == Kind::Error)
            texts.push_back(box.text);
    return texts;
}

void RecordingDialogs::ShowMessage(const std::string& text)
{
    shown.push_back({Kind::Message, text, {}, {}, BusyCursorShown()});
}

bool RecordingDialogs::Confirm(const std::string& text)
{
    shown.push_back({Kind::Confirm, text, {}, {}, BusyCursorShown()});
    if (confirmAnswers.empty())
        return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void RecordingDialogs::ShowError(const std::string& text)
{
    shown.push_back({Kind::Error, text, {}, {}, BusyCursorShown()});
}

namespace {
// The next answer of a queue, or nothing (cancelled) when it is empty.
template <class Answer> std::optional<Answer> TakeAnswer(std::deque<std::optional<Answer>>& answers)
{
    if (answers.empty())
        return std::nullopt;
    // A queued nullopt also cancels, and lets a test put a cancel before later answers.
    std::optional<Answer> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
}  // namespace

std::optional<std::string> RecordingDialogs::OpenFile(const FileDialogRequest& request)
{
    shown.push_back({Kind::OpenFile, request.title, request, {}, BusyCursorShown()});
    // Open and save dialogs share this queue, so its answers must stand in the order of the calls.
    return TakeAnswer(fileAnswers);
}

std::optional<std::string> RecordingDialogs::SaveFile(const FileDialogRequest& request)
{
    shown.push_back({Kind::SaveFile, request.title, request, {}, BusyCursorShown()});
    return TakeAnswer(fileAnswers);
}

std::optional<FontChoice> RecordingDialogs::ChooseFont(const FontChoice& initial)
{
    shown.push_back({Kind::ChooseFont, std::string(), {}, initial, BusyCursorShown()});
    return TakeAnswer(fontAnswers);
}
