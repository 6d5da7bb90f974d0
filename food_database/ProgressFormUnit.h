#pragma once
// The progress window shown while a user food file is read, and the feed that
// moves its bar as the lines come in.
#include "food_database/portdat_reader.h"
#include "platform/form.h"

#include <QElapsedTimer>
#include <cstdint>
#include <memory>

namespace Ui {
class TProgressForm;
}
class QLabel;
class QProgressBar;

// Visible from its creation, on top, at its designed place; no border icons.
class TProgressForm : public TForm {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* owner = nullptr);
    ~TProgressForm() override;

    QLabel* StaticText1() const;
    QProgressBar* ProgressBar() const;

private:
    std::unique_ptr<Ui::TProgressForm> ui_;
};

// Sets the bar's range to 0 .. the file's size and advances it by the length
// of every line read. A repaint of the bar costs far more than reading a line,
// so the bar is moved only when it has gone on by at least a two-hundredth of
// its range and a few hundredths of a second have passed since it last moved;
// Finish shows the exact sum of the line lengths.
class ProgressBarFeed : public ReadProgress {
public:
    ProgressBarFeed(QProgressBar* bar, std::uint64_t fileSize);
    void LineRead(std::size_t length) override;
    void Finish();

private:
    void Show();
    QProgressBar* bar_;
    std::uint64_t maximum_;
    unsigned shift_ = 0;  // bytes per bar step as a power of two, for files past the bar's range
    std::uint64_t step_;
    std::uint64_t position_ = 0;
    std::uint64_t shown_ = 0;
    QElapsedTimer sinceShown_;
};
