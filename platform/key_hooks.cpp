#include "platform/key_hooks.h"

#include "platform/codepage.h"
#include "platform/error_handler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

const char* const hooksName = "velmoraKeyHooks";

// The character a key press types as the handler sees it, or nothing for a
// key that types none (arrows, Delete, Home, function keys, modifiers) and for
// Tab, which belongs to the focus chain.
std::optional<char> TypedCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt)
            return std::nullopt;
        return control ? '\n' : '\r';
    case Qt::Key_Backspace:
        if (alt)
            return std::nullopt;
        return control ? '\x7f' : '\b';
    case Qt::Key_Escape:
        return '\x1b';
    default:
        break;
    }
    if (alt)
        return std::nullopt;
    if (control) {
        // Ctrl+letter types its control character, whatever text the window
        // system put into the event.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char>(key - Qt::Key_A + 1);
        switch (key) {
        case Qt::Key_BracketLeft:
            return '\x1b';
        case Qt::Key_Backslash:
            return '\x1c';
        case Qt::Key_BracketRight:
            return '\x1d';
        default:
            return std::nullopt;
        }
    }
    const QString text = event.text();
    if (text.size() != 1)
        return std::nullopt;
    const char16_t unit = text.at(0).unicode();
    if (unit < 0x20 || unit == 0x7f)
        return std::nullopt;  // Delete and other keys that type nothing
    const std::string ansi = QStringToAnsi(text);
    if (ansi.size() != 1)
        return std::nullopt;
    return ansi[0];
}

// A key press that types the given character in place of the one typed.
QKeyEvent ReplacementPress(char character)
{
    const unsigned char code = static_cast<unsigned char>(character);
    switch (code) {
    case '\r':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case '\b':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case 0x1b:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1b)));
    default:
        break;
    }
    if (code >= 1 && code <= 26)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier,
                         QString(QChar(code)));
    const QString text = AnsiToQString(std::string(1, character));
    const QChar upper = text.at(0).toUpper();
    const int key = upper.unicode() < 0x80 ? int(upper.unicode()) : int(Qt::Key_unknown);
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
}

// The edit commands a box carries out itself; their shortcut override is
// claimed for the box so that the key press reaches the filter (and, when the
// handler lets it through, the box) rather than some shortcut of the window.
bool IsEditCommand(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) ||
           event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Undo) ||
           event.matches(QKeySequence::Redo) || event.matches(QKeySequence::SelectAll);
}

// The hooks of one box; a child of the box, so it goes with it.
class KeyHooks : public QObject {
public:
    explicit KeyHooks(QWidget* box) : QObject(box), box_(box)
    {
        setObjectName(QLatin1String(hooksName));
        box->installEventFilter(this);
    }

    KeyPressHandler onKeyPress;
    KeyUpHandler onKeyUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            return ShortcutOverride(static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress:
            return KeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            KeyUp(static_cast<QKeyEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    bool ShortcutOverride(QKeyEvent* event)
    {
        if (!onKeyPress || !TypedCharacter(*event) || !IsEditCommand(*event))
            return false;
        event->accept();
        return true;
    }

    bool KeyPress(QKeyEvent* event)
    {
        if (!onKeyPress || delivering_)
            return false;
        const std::optional<char> typed = TypedCharacter(*event);
        if (!typed)
            return false;
        char character = *typed;
        // The handler may replace the hooks or close the box's window: keep
        // a copy of it and watch whether the box survives.
        const KeyPressHandler handler = onKeyPress;
        const QPointer<QWidget> box = box_;
        bool completed = false;
        Guarded([&] {
            handler(character);
            completed = true;
        });
        if (box.isNull())
            return true;
        // A handler that failed has its character dropped with the rest of it.
        if (!completed || character == '\0')
            return true;
        if (character == *typed)
            return false;
        QKeyEvent replacement = ReplacementPress(character);
        delivering_ = true;
        QCoreApplication::sendEvent(box, &replacement);
        if (!box.isNull())
            delivering_ = false;
        return true;
    }

    void KeyUp(QKeyEvent* event)
    {
        if (!onKeyUp)
            return;
        const KeyUpHandler handler = onKeyUp;
        const KeyRelease release{event->key(), event->modifiers(), event->isAutoRepeat()};
        Guarded([&] { handler(release); });
    }

    QWidget* box_;
    bool delivering_ = false;
};

KeyHooks* HooksOf(QWidget* box)
{
    for (QObject* child : box->children()) {
        if (child->objectName() != QLatin1String(hooksName))
            continue;
        if (auto* hooks = dynamic_cast<KeyHooks*>(child))
            return hooks;
    }
    return new KeyHooks(box);
}

}  // namespace

void SetOnKeyPress(QWidget* box, KeyPressHandler handler)
{
    HooksOf(box)->onKeyPress = std::move(handler);
}

void SetOnKeyUp(QWidget* box, KeyUpHandler handler)
{
    HooksOf(box)->onKeyUp = std::move(handler);
}
