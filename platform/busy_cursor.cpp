/*
 * Pushes a wait cursor onto Qt's override cursor stack on construction and pops it once, in
 * Restore or at destruction, so nested guards each undo their own push.
 */
#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

BusyCursor::BusyCursor()
{
    // Without a windowing application (plain logic tests) there is no cursor.
    if (!HaveGuiApplication()) {
        active_ = false;
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    Restore();
}

void BusyCursor::Restore()
{
    // Keeps the destructor, after an early Restore, from popping an outer guard's cursor.
    if (!active_)
        return;
    active_ = false;
    if (HaveGuiApplication())
        QGuiApplication::restoreOverrideCursor();
}

bool BusyCursorShown()
{
    if (!HaveGuiApplication())
        return false;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Only the top of the stack counts: another shape pushed over the wait cursor gives false.
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}
