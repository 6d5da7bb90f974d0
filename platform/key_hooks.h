#pragma once
// Per-box key hooks in the manner of the platform's OnKeyPress and OnKeyUp.
// OnKeyPress: the handler sees each typed character (Enter 13, Backspace 8,
// Ctrl+letter as its control character) before the box does; setting it to
// '\0' drops it. Keys that type no character (arrows, Delete) pass untouched.
// Ctrl+Enter types 10 and Esc 27; Tab and Alt+key type none. A handler that
// changes the character has the new one typed instead; one that fails has the
// character dropped.
// OnKeyUp: the handler sees every key released while the box has the focus.
// Handlers run through the default error handler.
#include <Qt>
#include <functional>

class QWidget;

// Return on the main keyboard and Enter on the keypad are one key to the program.
inline bool IsEnterKey(int qtKey)
{
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter;
}

using KeyPressHandler = std::function<void(char& key)>;
// key: the Qt key code; autoRepeat: the release belongs to an auto-repeat.
struct KeyRelease {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
};
using KeyUpHandler = std::function<void(const KeyRelease& release)>;

void SetOnKeyPress(QWidget* box, KeyPressHandler handler);
void SetOnKeyUp(QWidget* box, KeyUpHandler handler);
