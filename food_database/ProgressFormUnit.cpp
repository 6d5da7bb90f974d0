#include "food_database/ProgressFormUnit.h"

#include "ui_ProgressForm.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

// The least time between two moves of the bar.
constexpr qint64 kMillisecondsBetweenMoves = 40;

// The reading that follows holds the thread, so the window is given to the
// window system and painted now, or it would stay blank until the reading
// ends. Input is not processed: it waits until the reading is done.
void ShowAndPaintNow(QWidget* window)
{
    window->show();
    QWindow* handle = window->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (handle && !handle->isExposed() && waited.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        if (!handle->isExposed())
            QThread::msleep(1);
    }
    window->repaint();
}

}  // namespace

TProgressForm::TProgressForm(QWidget* owner)
    : TForm(owner,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TProgressForm>())
{
    ui_->setupUi(this);
    setFixedSize(340, 88);
    move(97, 48);
    ShowAndPaintNow(this);
}

TProgressForm::~TProgressForm() = default;

QLabel* TProgressForm::StaticText1() const
{
    return ui_->StaticText1;
}
QProgressBar* TProgressForm::ProgressBar() const
{
    return ui_->ProgressBar;
}

ProgressBarFeed::ProgressBarFeed(QProgressBar* bar, std::uint64_t fileSize)
    : bar_(bar), maximum_(fileSize)
{
    constexpr std::uint64_t barLimit = std::numeric_limits<int>::max();
    while ((fileSize >> shift_) > barLimit)
        ++shift_;
    step_ = std::max<std::uint64_t>(1, fileSize / 200);
    bar_->setRange(0, static_cast<int>(fileSize >> shift_));
    bar_->setValue(0);
    sinceShown_.start();
}

void ProgressBarFeed::LineRead(std::size_t length)
{
    position_ += length;
    if (position_ - shown_ >= step_ && sinceShown_.elapsed() >= kMillisecondsBetweenMoves)
        Show();
}

void ProgressBarFeed::Finish()
{
    if (position_ != shown_)
        Show();
}

void ProgressBarFeed::Show()
{
    shown_ = position_;
    sinceShown_.start();
    bar_->setValue(static_cast<int>(std::min(position_, maximum_) >> shift_));
}
