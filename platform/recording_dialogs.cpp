/*
 * Stands in for the program's dialogs: each request is noted in shown, with whether the busy
 * cursor was up at that moment, and answered at once from queues filled beforehand. Answers are
 * used up in the order they were queued, and an empty queue gives a default.
 */
#include "platform/recording_dialogs.h"

#include "platform/busy_cursor.h"

// The dialogs in place are remembered before this object replaces them, and the destructor puts
// them back, so nested recorders must end in reverse order.
RecordingDialogs::RecordingDialogs() : previous_(&Dialogs::Current()) { Dialogs::Install(this); }

RecordingDialogs::~RecordingDialogs() { Dialogs::Install(previous_); }

// Holds only ShowMessage texts, in the order shown; questions and errors are left out.
std::vector<std::string> RecordingDialogs::Messages() const {
    std::vector<std::string> texts;
    for (const Shown& box : shown)
        if (box.kind == Kind::Message) texts.push_back(box.text);
    return texts;
}

std::vector<std::string> RecordingDialogs::Errors() const {
    std::vector<std::string> texts;
    for (const Shown& box : shown)
        if (box.kind == Kind::Error) texts.push_back(box.text);
    return texts;
}

void RecordingDialogs::ShowMessage(const std::string& text) {
    shown.push_back({Kind::Message, text, {}, {}, BusyCursorShown()});
}

bool RecordingDialogs::Confirm(const std::string& text) {
    shown.push_back({Kind::Confirm, text, {}, {}, BusyCursorShown()});
    // With no answer queued the question is taken as accepted, unlike the choosers below, which
    // then return nothing.
    if (confirmAnswers.empty()) return true;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void RecordingDialogs::ShowError(const std::string& text) {
    shown.push_back({Kind::Error, text, {}, {}, BusyCursorShown()});
}

std::optional<std::string> RecordingDialogs::OpenFile(const FileDialogRequest& request) {
    shown.push_back({Kind::OpenFile, request.title, request, {}, BusyCursorShown()});
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Draws on the same queue as OpenFile, so answers must be queued in the order the two are called.
std::optional<std::string> RecordingDialogs::SaveFile(const FileDialogRequest& request) {
    shown.push_back({Kind::SaveFile, request.title, request, {}, BusyCursorShown()});
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<FontChoice> RecordingDialogs::ChooseFont(const FontChoice& initial) {
    // A font request has no text of its own, so the font it started from is recorded.
    shown.push_back({Kind::ChooseFont, std::string(), {}, initial, BusyCursorShown()});
    if (fontAnswers.empty()) return std::nullopt;
    std::optional<FontChoice> answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}
