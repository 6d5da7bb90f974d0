#pragma once
// A Dialogs seam for tests: records every box and dialog it is asked for and
// answers from queues the test fills (Confirm answers Yes, the file and font
// dialogs cancel when their queue is empty). Installs itself while it lives.
#include "platform/dialogs.h"

#include <deque>
#include <vector>

class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Message, Confirm, Error, OpenFile, SaveFile, ChooseFont };
    struct Shown {
        Kind kind;
        std::string text;           // message text, or dialog title
        FileDialogRequest request;  // for the file dialogs
        FontChoice font;            // initial font, for the font dialog
        bool busyCursor = false;    // an override (busy) cursor was set when shown
    };

    RecordingDialogs();
    ~RecordingDialogs() override;

    std::vector<Shown> shown;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;

    // Texts of the plain messages and of the error boxes, in order.
    std::vector<std::string> Messages() const;
    std::vector<std::string> Errors() const;

    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;

private:
    Dialogs* previous_;  // the seam to put back
};
