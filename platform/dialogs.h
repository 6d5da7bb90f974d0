#pragma once
// The one seam for message boxes, the Yes/No question, the error box and the
// file and font dialogs. The program installs the real one, which shows Qt's
// boxes; tests install a RecordingDialogs (tests/support/recording_dialogs.h).
#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>
#include <string>

struct FileDialogRequest {
    std::string title;
    std::string filter;            // "Text files|*.txt" form: name|pattern[|name|pattern...]
    std::string fileName;          // offered name or path; empty for none
    bool overwritePrompt = false;  // ask before returning an existing file
    bool pathMustExist = false;
    bool fileMustExist = false;
};

// A font as the font dialog offers it: face, size, style and colour.
struct FontChoice {
    QFont font;
    QColor color;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Plain message box: no icon, OK, centred on the screen, application title.
    virtual void ShowMessage(const std::string& text) = 0;
    // "Confirm", question-mark icon, "&Yes" (default) and "&No" (cancel).
    virtual bool Confirm(const std::string& text) = 0;
    // The default error box: stop icon, OK, application title. The text is
    // shown as given (the error handler has already completed it).
    virtual void ShowError(const std::string& text) = 0;
    // Full path chosen, or nothing when cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    // The chosen font, or nothing when cancelled.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;

    static Dialogs& Current();
    // Installs a seam (not owned); nullptr goes back to the real one.
    static void Install(Dialogs* dialogs);
};

// A filter of the "Text files|*.txt" form as the name filters of Qt's file
// dialog ("Text files (*.txt)"); patterns split by ";" and "*.*" matches every
// name, with or without a point in it.
QStringList QtNameFilters(const std::string& filter);

// The seam that shows Qt's boxes and dialogs.
class QtDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
};
