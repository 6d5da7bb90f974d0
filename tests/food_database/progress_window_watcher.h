#pragma once
// Watches the application for progress windows: how many were shown, what
// they looked like and what their bars showed, and whether the hourglass was
// up while they were.
#include "food_database/ProgressFormUnit.h"
#include "platform/busy_cursor.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <string>
#include <vector>

class ProgressWindowWatcher : public QObject {
public:
    ProgressWindowWatcher() { qApp->installEventFilter(this); }
    ~ProgressWindowWatcher() override { qApp->removeEventFilter(this); }

    int shown = 0;
    bool busyWhenShown = false;
    QString caption;
    QString text;
    QPoint position;
    QSize clientSize;
    Qt::WindowFlags flags;
    bool modal = false;
    QWidget* owner = nullptr;
    int maximum = -1;         // the bar's maximum while it moved
    std::vector<int> values;  // every value the bar took after it was shown

    static bool AnyProgressWindowLeft()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TProgressForm*>(widget))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* form = qobject_cast<TProgressForm*>(watched)) {
                ++shown;
                busyWhenShown = BusyCursorShown() && QApplication::overrideCursor() &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                caption = form->windowTitle();
                text = form->StaticText1()->text();
                position = form->pos();
                clientSize = form->size();
                flags = form->windowFlags();
                modal = form->isModal();
                owner = form->parentWidget();
                QProgressBar* bar = form->ProgressBar();
                maximum = bar->maximum();
                connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
                    values.push_back(value);
                    maximum = bar->maximum();
                });
            }
        }
        return false;
    }
};
