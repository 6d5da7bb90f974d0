#include "platform/dialogs.h"

#include "platform/application_title.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

Dialogs* installed = nullptr;

// The text of a box with its line breaks as Qt draws them: CR LF and a lone
// CR break the line as LF does (Qt would draw a CR as a blank).
QString BoxText(const std::string& text)
{
    QString shown = AnsiToQString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// A box or dialog has no owner window, so while a window that stays on top
// is shown (the food editor), the box stays on top as well: otherwise the
// window system could put the box that waits for an answer behind it.
void KeepAboveStayOnTopWindows(QWidget* box)
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != box && window->isVisible() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
    }
}

// A message box that opens in the middle of the screen, not of a window.
class ScreenCentredMessageBox : public QMessageBox {
public:
    ScreenCentredMessageBox(Icon icon, const std::string& caption, const std::string& text)
    {
        KeepAboveStayOnTopWindows(this);
        setIcon(icon);
        setWindowTitle(AnsiToQString(caption));
        setText(BoxText(text));
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // lays the box out at its final size
        QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (where == nullptr)
            return;
        const QRect area = where->availableGeometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
};

QString PathToQt(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string PathFromQt(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A file dialog that keeps itself open, with a message, while the folder of
// the chosen name does not exist and it was told the path must exist. (An
// open dialog told the file must exist refuses a missing file by itself.)
class PathCheckingFileDialog : public QFileDialog {
public:
    PathCheckingFileDialog(const QString& title, bool pathMustExist)
        : QFileDialog(nullptr, title), pathMustExist_(pathMustExist)
    {
        KeepAboveStayOnTopWindows(this);
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (pathMustExist_ && !chosen.isEmpty()) {
            const QFileInfo file(chosen.first());
            if (!file.exists() && !QFileInfo(file.absolutePath()).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("%1\nPath does not exist.\nPlease verify the "
                                                    "correct path was given.")
                                         .arg(QDir::toNativeSeparators(file.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist_;
};

std::optional<std::string> RunFileDialog(const FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode)
{
    PathCheckingFileDialog dialog(AnsiToQString(request.title),
                                  request.pathMustExist || request.fileMustExist);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // Patterns match names whatever their letter case, so that "portdat.*"
    // also lists the "PORTDAT.1" that a friend hands over.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.fileName.empty()) {
        const QFileInfo offered(PathToQt(request.fileName));
        if (request.fileName.find('/') != std::string::npos)
            dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return PathFromQt(chosen.first());
}

struct BasicColour {
    const char* name;
    QRgb rgb;
};
constexpr BasicColour basicColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// Enter and Esc inside the embedded font chooser end the whole dialog; left
// alone, the chooser (itself a dialog) would swallow Enter and hide itself on Esc.
class EmbeddedChooserKeys : public QObject {
public:
    EmbeddedChooserKeys(QDialog* outer, QObject* parent) : QObject(parent), outer_(outer) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (key->key() == Qt::Key_Escape) {
            outer_->reject();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            outer_->accept();
            return true;
        }
        return false;
    }

private:
    QDialog* outer_;
};

}  // namespace

Dialogs& Dialogs::Current()
{
    static QtDialogs real;
    return installed != nullptr ? *installed : real;
}

void Dialogs::Install(Dialogs* dialogs)
{
    installed = dialogs;
}

QStringList QtNameFilters(const std::string& filter)
{
    QStringList result;
    if (filter.empty())
        return result;
    const QStringList parts = AnsiToQString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString name = parts[i];
        const QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
        QStringList qtPatterns;
        for (QString pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
            if (!pattern.isEmpty())
                qtPatterns << pattern;
        }
        if (qtPatterns.isEmpty())
            qtPatterns << QStringLiteral("*");
        result << QStringLiteral("%1 (%2)").arg(name, qtPatterns.join(QLatin1Char(' ')));
    }
    return result;
}

void QtDialogs::ShowMessage(const std::string& text)
{
    ScreenCentredMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtDialogs::Confirm(const std::string& text)
{
    ScreenCentredMessageBox box(QMessageBox::Question, "Confirm", text);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::ShowError(const std::string& text)
{
    ScreenCentredMessageBox box(QMessageBox::Critical, ApplicationTitle(), text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request)
{
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request)
{
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

// The sample text of Qt's font chooser: the line in its "Sample" box.
QLineEdit* FontSampleOf(QFontDialog* chooser)
{
    for (QGroupBox* box : chooser->findChildren<QGroupBox*>())
        if (QLineEdit* sample = box->findChild<QLineEdit*>())
            return sample;
    return nullptr;
}

std::optional<FontChoice> QtDialogs::ChooseFont(const FontChoice& initial)
{
    QDialog dialog;
    KeepAboveStayOnTopWindows(&dialog);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);

    auto* chooser = new QFontDialog(&dialog);
    chooser->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    chooser->setWindowFlags(Qt::Widget);
    chooser->setCurrentFont(initial.font);
    chooser->installEventFilter(new EmbeddedChooserKeys(&dialog, chooser));
    layout->addWidget(chooser);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("&Color:"), &dialog);
    auto* colours = new QComboBox(&dialog);
    colours->setObjectName(QStringLiteral("colorBox"));
    colourLabel->setBuddy(colours);
    int current = -1;
    for (const BasicColour& colour : basicColours) {
        if (QColor(colour.rgb) == initial.color)
            current = colours->count();
        colours->addItem(QString::fromLatin1(colour.name), QColor(colour.rgb));
    }
    if (current < 0 && initial.color.isValid()) {
        // Keep a colour that is none of the basic ones, so OK does not change it.
        current = colours->count();
        colours->addItem(initial.color.name(), initial.color);
    }
    colours->setCurrentIndex(current < 0 ? 0 : current);
    // The chooser's sample text shows the chosen colour too.
    if (QLineEdit* sample = FontSampleOf(chooser)) {
        const auto showColour = [sample, colours] {
            QPalette palette = sample->palette();
            palette.setColor(QPalette::Text, colours->currentData().value<QColor>());
            sample->setPalette(palette);
        };
        showColour();
        QObject::connect(colours, &QComboBox::currentIndexChanged, sample, showColour);
    }
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(colours, 1);
    layout->addLayout(colourRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    chooser->setVisible(true);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{chooser->currentFont(), colours->currentData().value<QColor>()};
}
