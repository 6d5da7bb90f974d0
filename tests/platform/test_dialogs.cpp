// The real Dialogs seam: Qt's boxes and dialogs as the program shows them,
// answered from inside their modal loops.
#include "platform/dialogs.h"

#include "platform/application_title.h"
#include "platform/error_handler.h"
#include "platform/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// How long a test waits for a box or dialog to come up.
constexpr int kShownDeadlineMs = 10000;

// Watches for the modal widget of one kind, and fails the test clearly when
// none comes: at the deadline, closing the modal widget that is up instead so
// that the test goes on, or at the watch's end when the step never ran.
class ShownWatch {
public:
    // The deadline runs from here, and the kind is kept for the failure messages.
    explicit ShownWatch(const char* kind) : kind_(kind) { since_.start(); }
    // Catches the case where the modal call returned, or was never made, before the step could
    // run. After a timeout the failure has been reported already, so it is not added twice.
    ~ShownWatch()
    {
        poll_.stop();
        if (!ran_ && !timedOut_)
            ADD_FAILURE() << "no " << kind_ << " was shown";
    }
    // The connected lambda holds this object's address, so a watch must stay where it was made.
    ShownWatch(const ShownWatch&) = delete;
    ShownWatch& operator=(const ShownWatch&) = delete;

    // The call under test blocks in its own modal loop, so the step cannot simply follow it. The
    // timer keeps firing inside that loop, and the step runs from there. Start the watch before
    // making the blocking call.
    template <class Widget> void Start(std::function<void(Widget*)> step)
    {
        // The timer is a member, so the connection ends with the watch and the lambda cannot run
        // on a destroyed one.
        QObject::connect(&poll_, &QTimer::timeout, [this, step] {
            QWidget* modal = QApplication::activeModalWidget();
            // The cast also accepts subclasses, so a watch for QDialog takes any dialog that is
            // the active modal widget. It gives null when no modal widget is up or when it is of
            // another kind.
            auto* widget = qobject_cast<Widget*>(modal);
            if (widget != nullptr && widget->isVisible()) {
                // Stopped before the step runs, because a step may enter another event loop, such
                // as a wait or a nested message box, where the timer would fire again and repeat
                // the step.
                poll_.stop();
                // Set before the step, so that a step that returns early at a failed ASSERT does
                // not also count as a box that was not shown.
                ran_ = true;
                step(widget);
            } else if (since_.elapsed() > kShownDeadlineMs) {
                poll_.stop();
                // Tells the destructor that this failure has been reported.
                timedOut_ = true;
                ADD_FAILURE() << "no " << kind_ << " was shown within " << kShownDeadlineMs / 1000
                              << " s";
                // Closing whatever is up lets the blocked call return. With no modal widget there
                // is nothing to close.
                if (modal != nullptr)
                    modal->close();
            }
        });
        // Looks every 5 ms, so a box is answered soon after it becomes visible.
        poll_.start(5);
    }

private:
    std::string kind_;
    QTimer poll_;
    QElapsedTimer since_;
    // At most one of these two becomes true for a started watch, because either outcome stops the
    // timer.
    bool ran_ = false;
    bool timedOut_ = false;
};

// Runs the step on the modal widget of the given kind once it is up. Keep the
// watch it gives until the box or dialog has been answered.
template <class Widget>
[[nodiscard]] std::unique_ptr<ShownWatch> WhenShown(std::function<void(Widget*)> step)
{
    // The class name ends up in the failure text, as in "no QMessageBox was shown". The watch
    // lives on the heap, so its address stays the same when the pointer is returned.
    auto watch = std::make_unique<ShownWatch>(Widget::staticMetaObject.className());
    watch->template Start<Widget>(std::move(step));
    return watch;
}

// The texts keep their shortcut marks, so Yes is listed as "&Yes".
QStringList ButtonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    return texts;
}

// The text must match in full, with the "&" of its shortcut. The result is null when no button
// matches.
QPushButton* ButtonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

}  // namespace

// The helper itself: a box that never comes fails the test, by name.
TEST(WhenShown, FailsClearlyWhenNoBoxComes)
{
    // No event loop runs between making and destroying the watch, so the failure comes from the
    // destructor at once, without waiting for the deadline.
    EXPECT_NONFATAL_FAILURE({ const auto shown = WhenShown<QMessageBox>([](QMessageBox*) {}); },
                            "no QMessageBox was shown");
}

TEST(QtDialogs, MessageBoxHasNoIconAnOkButtonTheTitleAndSitsMidScreen)
{
    // A window elsewhere on the screen: the box centres on the screen, not on it.
    QWidget elsewhere;
    // Placed near a corner, so that a box centred on this window would lie well away from the
    // middle of the screen.
    elsewhere.setGeometry(10, 10, 200, 100);
    elsewhere.show();
    QString title, text;
    // Starts with an icon other than the expected one, so the check cannot pass if the step did
    // not run.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    QPoint centre, screenCentre;
    // The step copies what it needs out of the box, because the checks come after ShowMessage has
    // returned.
    const auto shown = WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = ButtonTexts(box);
        centre = box->frameGeometry().center();
        screenCentre = box->screen()->availableGeometry().center();
        // This click ends the modal loop; without it ShowMessage would keep waiting.
        box->button(QMessageBox::Ok)->click();
    });
    // The byte E9 is "é" in code page 1252, so the box must show the converted character and not
    // the raw byte.
    QtDialogs().ShowMessage("Import done: 3 caf\xE9 entries");
    EXPECT_EQ(title, QString::fromStdString(ApplicationTitle()));
    EXPECT_EQ(text, QString::fromUtf8("Import done: 3 caf\u00e9 entries"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons.size(), 1);
    // Allows two pixels in all, since the centre of a rectangle is rounded to whole pixels.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2);
}

// A box asked for while a window that stays on top is shown stays on top too,
// so that it cannot open behind that window; otherwise it is a plain window.
TEST(QtDialogs, BoxesStayAboveAWindowThatStaysOnTop)
{
    // Each call opens a new box and reads its flag while it is up, so the same lambda serves
    // before and after the window on top exists.
    const auto boxStaysOnTop = [] {
        bool onTop = false;
        const auto shown = WhenShown<QMessageBox>([&](QMessageBox* box) {
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->button(QMessageBox::Ok)->click();
        });
        QtDialogs().ShowMessage("Saved");
        return onTop;
    };
    const auto fileDialogStaysOnTop = [] {
        bool onTop = false;
        const auto shown = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // The flag is all that matters here, so the dialog is cancelled and its result
            // ignored.
            dialog->reject();
        });
        QtDialogs().SaveFile(FileDialogRequest{});
        return onTop;
    };
    // Both plain cases must come first: once the window below is shown, it changes how boxes open.
    EXPECT_FALSE(boxStaysOnTop());
    EXPECT_FALSE(fileDialogStaysOnTop());

    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    EXPECT_TRUE(boxStaysOnTop());
    EXPECT_TRUE(fileDialogStaysOnTop());
}

TEST(QtDialogs, ErrorBoxHasTheStopIconAndShowsTheTextAsGiven)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    const auto shown = WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    QtDialogs().ShowError("File not found");
    EXPECT_EQ(title, QString::fromStdString(ApplicationTitle()));
    // The text gets no point added here. That happens on the way through Guarded, which the next
    // test shows.
    EXPECT_EQ(text, QStringLiteral("File not found"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}

// An error raised in a handler, all the way to the box on the screen: the
// application title as caption, the stop icon, the text with its "." added.
TEST(QtDialogs, GuardedShowsARaisedErrorInTheRealErrorBox)
{
    // The title is shared by the whole program, so it is kept here and put back below for the
    // tests that follow.
    const std::string before = ApplicationTitle();
    // The title is the file name up to its first point, with the letters after the first one
    // lowered: VELMORA.bin gives "Velmora".
    SetApplicationTitleFromProgramPath("/usr/bin/VELMORA.bin");
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const auto shown = WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    bool restRan = false;
    // Guarded catches the exception and shows the box before it returns, so the watch has to be in
    // place already. ENOENT becomes "File not found" and the added point.
    Guarded([&] {
        throw EInOutError(ENOENT);
        restRan = true;
    });
    SetApplicationTitleFromProgramPath(before);
    // The throw leaves the handler at once, so the line after it must not have run.
    EXPECT_FALSE(restRan);
    EXPECT_EQ(title, QStringLiteral("Velmora"));
    EXPECT_EQ(text, QStringLiteral("File not found."));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtDialogs, ConfirmAsksYesOrNo)
{
    // The answer runs inside the box's modal loop and has to end it, by a button, a key or
    // closing.
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool result;
    };
    const std::vector<Case> cases = {
        {"Yes", [](QMessageBox* box) { ButtonNamed(box, QStringLiteral("&Yes"))->click(); }, true},
        {"No", [](QMessageBox* box) { ButtonNamed(box, QStringLiteral("&No"))->click(); }, false},
        {"Enter takes the default, Yes",
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"Esc is No", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"closing the box is No", [](QMessageBox* box) { box->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title, text, defaultText, escapeText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        const auto shown = WhenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = ButtonTexts(box);
            // A box without a default button gives an empty text, so the comparison below fails
            // without a null pointer being followed.
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
            // Comes last, because the answer ends the box and the values above are read while it
            // is still open.
            c.answer(box);
        });
        EXPECT_EQ(QtDialogs().Confirm("Save it\rsomewhere else?"), c.result);
        EXPECT_EQ(title, QStringLiteral("Confirm"));
        EXPECT_EQ(text, QStringLiteral("Save it\nsomewhere else?"));  // a lone CR breaks the line
        EXPECT_EQ(icon, QMessageBox::Question);
        // Two buttons that include both Yes and No can be nothing else. Their order is left open,
        // since Qt arranges buttons by platform style.
        EXPECT_EQ(buttons.size(), 2);
        EXPECT_TRUE(buttons.contains(QStringLiteral("&Yes")));
        EXPECT_TRUE(buttons.contains(QStringLiteral("&No")));
        EXPECT_EQ(defaultText, QStringLiteral("&Yes"));
        EXPECT_EQ(escapeText, QStringLiteral("&No"));
    }
}

TEST(QtNameFilters, PairsOfNameAndPatternBecomeQtFilters)
{
    struct Case {
        std::string filter;
        QStringList expected;
    };
    // Names and patterns alternate between the "|" signs. Several patterns for one name are parted
    // by ";" and become blanks in Qt's form. "*.*" becomes "*", because as a plain wildcard it
    // would leave out names without a point. An empty filter gives an empty list, not one empty
    // entry.
    const std::vector<Case> cases = {
        {"Text files|*.txt", {QStringLiteral("Text files (*.txt)")}},
        {"PORTDAT.1|portdat.*", {QStringLiteral("PORTDAT.1 (portdat.*)")}},
        {"Text files|*.txt|All files|*.*",
         {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}},
        {"Data|*.dat;*.1", {QStringLiteral("Data (*.dat *.1)")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(QtNameFilters(c.filter), c.expected);
    }
}

namespace {

// Each test gets a folder of its own, holding one empty file, food.txt.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE(folder.isValid());
        QFile existing(folder.filePath(QStringLiteral("food.txt")));
        // Opening for writing creates the file, and the QFile closes it when SetUp ends.
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }

    // Gives the path as bytes in the encoding Qt uses for file names, the form in which the tests
    // pass paths to the dialogs and get them back.
    std::string Path(const char* name) const
    {
        return QFile::encodeName(folder.filePath(QLatin1String(name))).toStdString();
    }

    // Removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir folder;
};

}  // namespace

TEST_F(FileDialogs, OpenOffersTheNameAndReturnsTheChosenPath)
{
    FileDialogRequest request;
    request.title = "Locate the file to import";
    request.filter = "Text files|*.txt";
    request.fileName = Path("food.txt");
    request.fileMustExist = true;
    bool own = false, opens = false, existingOnly = false;
    QString title;
    QStringList filters, selected;
    const auto shown = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The tests reach into the dialog's child widgets, which exist only in Qt's own dialog and
        // not in the system's.
        own = dialog->testOption(QFileDialog::DontUseNativeDialog);
        opens = dialog->acceptMode() == QFileDialog::AcceptOpen;
        existingOnly = dialog->fileMode() == QFileDialog::ExistingFile;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selected = dialog->selectedFiles();
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // still runs the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept();  // as its Open button does
    });
    EXPECT_EQ(QtDialogs().OpenFile(request), std::optional<std::string>(Path("food.txt")));
    EXPECT_TRUE(own);
    EXPECT_TRUE(opens);
    EXPECT_TRUE(existingOnly);
    EXPECT_EQ(title, QStringLiteral("Locate the file to import"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Text files (*.txt)")});
    EXPECT_EQ(selected, QStringList{folder.filePath(QStringLiteral("food.txt"))});
}

TEST_F(FileDialogs, PatternsMatchNamesWhateverTheirCase)
{
    // Three names match "portdat.*" once case is ignored, and "other.1" shows that the filter
    // still leaves files out.
    for (const char* name : {"PORTDAT.1", "portdat.2", "PortDat.txt", "other.1"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogRequest request;
    request.filter = "PORTDAT.1|portdat.*";
    request.fileName = Path("PORTDAT");
    request.fileMustExist = true;
    QStringList listed;
    const auto shown = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        // Lists the rows under the folder the view shows, after filtering. It follows the view
        // pointer, so it is called only where that has been checked.
        const auto names = [view] {
            QStringList names;
            QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                names << model->index(row, 0, view->rootIndex()).data().toString();
            // Sorted by character code, so the expected order does not depend on the view:
            // capitals come before small letters, which puts "PORTDAT.1" before "PortDat.txt" and
            // "portdat.2" last.
            names.sort();
            return names;
        };
        // The file model fills in the background, so this waits up to five seconds for three rows.
        // The outcome of the wait is ignored, because the comparison at the end reports a short
        // list.
        if (view != nullptr)
            static_cast<void>(QTest::qWaitFor([&] { return names().size() >= 3; }, 5000));
        listed = view != nullptr ? names() : QStringList();
        dialog->reject();
    });
    QtDialogs().OpenFile(request);
    EXPECT_EQ(listed.join(QLatin1Char(',')).toStdString(), "PORTDAT.1,PortDat.txt,portdat.2");
}

TEST_F(FileDialogs, CancelGivesNothing)
{
    FileDialogRequest request;
    request.filter = "Text files|*.txt";
    const auto shownForOpen = WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(QtDialogs().OpenFile(request), std::nullopt);
    // The first watch still exists but stopped its timer once its step had run, so it does not
    // interfere with this dialog.
    const auto shownForSave = WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(QtDialogs().SaveFile(request), std::nullopt);
}

TEST_F(FileDialogs, SaveAsksBeforeReplacingOnlyWhenTold)
{
    for (bool prompt : {true, false}) {
        SCOPED_TRACE(prompt ? "with the prompt" : "without the prompt");
        FileDialogRequest request;
        request.title = "Save";
        request.filter = "Text files|*.txt";
        request.fileName = Path("export.txt");
        request.overwritePrompt = prompt;
        bool saves = false, confirms = false;
        const auto shown = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            saves = dialog->acceptMode() == QFileDialog::AcceptSave;
            // Qt's option is the negative one, so it is turned round to compare with the prompt
            // flag. The file does not exist yet, so only the setting is checked and no question
            // comes up.
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            static_cast<QDialog*>(dialog)->accept();  // as its Open or Save button does
        });
        EXPECT_EQ(QtDialogs().SaveFile(request), std::optional<std::string>(Path("export.txt")));
        EXPECT_TRUE(saves);
        EXPECT_EQ(confirms, prompt);
    }
}

// A name typed into the dialog and its button pressed, as a user does: a
// refused name brings up a message inside the dialog, which stays open.
TEST_F(FileDialogs, RefusedNamesKeepTheDialogOpenWithAMessage)
{
    struct Case {
        const char* what;
        bool save;
        const char* typed;  // refused
        const char* message;
    };
    const std::vector<Case> cases = {
        {"save into a missing folder", true, "nosuch/diet.txt", "Path does not exist."},
        {"open a missing file", false, "nosuch.txt", "File not found."},
        {"open in a missing folder", false, "nosuch/food.txt", "Path does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.filter = "Text files|*.txt";
        // Offers a file that exists, so that only the name typed later can cause the refusal.
        request.fileName = Path("food.txt");
        request.pathMustExist = true;
        // Saving may name a new file, so the file has to exist only when opening; the folder has
        // to exist in both cases.
        request.fileMustExist = !c.save;
        QString message;
        bool openAfterRefusal = false;
        const auto shown = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            // The line edit and the list are found by the object names Qt gives them inside its
            // file dialog.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Typing into the name box drops the offered file's selection when
            // the box has the focus, which the offscreen windows do not give.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            ASSERT_NE(view, nullptr);
            view->clearSelection();
            name->setText(QLatin1String(c.typed));
            {
                // A second watch inside the first one's step. The outer timer has stopped by now,
                // and this one answers the message box that accept() brings up and waits for.
                const auto refusal = WhenShown<QMessageBox>([&](QMessageBox* box) {
                    message = box->text();
                    box->accept();
                });
                static_cast<QDialog*>(dialog)->accept();  // as its Save or Open button does
            }
            // Read after the message was closed and before the good name is entered, so it shows
            // that the refusal itself left the dialog open.
            openAfterRefusal = dialog->isVisible();
            view->clearSelection();
            name->setText(QStringLiteral("food.txt"));
            // This time the name exists, so the dialog closes and the blocked call outside returns
            // its path.
            static_cast<QDialog*>(dialog)->accept();
        });
        const std::optional<std::string> chosen =
            c.save ? QtDialogs().SaveFile(request) : QtDialogs().OpenFile(request);
        EXPECT_EQ(chosen, std::optional<std::string>(Path("food.txt")));
        EXPECT_TRUE(openAfterRefusal);
        // Looks for the sentence within the message, so other words around it do not matter.
        EXPECT_TRUE(message.contains(QLatin1String(c.message))) << message.toStdString();
    }
}

namespace {

// Qt's font dialog sits as a child inside the dialog that is shown, next to the colour box. The
// result is null when there is none.
QFontDialog* ChooserIn(QDialog* dialog)
{
    return dialog->findChild<QFontDialog*>();
}
QComboBox* ColoursIn(QDialog* dialog)
{
    return dialog->findChild<QComboBox*>(QStringLiteral("colorBox"));
}
// The colour of the text in the chooser's "Sample" box; none without one.
QColor SampleColourIn(QFontDialog* chooser)
{
    // The group is known by its title once the shortcut mark is removed, so "&Sample" and "Sample"
    // both match. title() gives a copy, so the box keeps its own text.
    for (QGroupBox* box : chooser->findChildren<QGroupBox*>()) {
        QLineEdit* sample = box->findChild<QLineEdit*>();
        if (box->title().remove(QLatin1Char('&')) == QStringLiteral("Sample") && sample != nullptr)
            return sample->palette().color(QPalette::Text);
    }
    // An invalid colour equals neither of the expected ones, so a missing sample box fails the
    // test.
    return QColor();
}

}  // namespace

TEST(ChooseFont, OffersFaceSizeStyleEffectsAndTheBasicColours)
{
    // A face that has a bold style (the generic "Sans Serif" alias has none).
    QString face;
    // The loop does not stop at the first hit, so DejaVu Sans is used when both faces are
    // installed.
    for (const char* candidate : {"Liberation Sans", "DejaVu Sans"})
        if (QFontDatabase::families().contains(QLatin1String(candidate)))
            face = QLatin1String(candidate);
    if (face.isEmpty())
        GTEST_SKIP() << "no font with a bold style installed";
    FontChoice initial;
    initial.font = QFont(face);
    initial.font.setPointSize(14);
    initial.font.setBold(true);
    // Red 0, green 0, blue 128, which the colour list must show as Navy.
    initial.color = QColor(0x000080);
    QStringList colourNames;
    QString shownColour;
    int shownSize = 0;
    bool shownBold = false;
    QString shownFace;
    std::vector<QColor> sampleColours;  // the sample's text, as opened and after Red
    const auto shown = WhenShown<QDialog>([&](QDialog* dialog) {
        QFontDialog* chooser = ChooserIn(dialog);
        QComboBox* colours = ColoursIn(dialog);
        ASSERT_NE(chooser, nullptr);
        ASSERT_NE(colours, nullptr);
        for (int i = 0; i < colours->count(); ++i)
            colourNames << colours->itemText(i);
        shownColour = colours->currentText();
        shownSize = chooser->currentFont().pointSize();
        shownBold = chooser->currentFont().bold();
        shownFace = chooser->currentFont().family();
        sampleColours.push_back(SampleColourIn(chooser));
        // Starts from the font on show, so face, size and bold carry over and only the two effects
        // are new.
        QFont chosen = chooser->currentFont();
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);
        chooser->setCurrentFont(chosen);
        // Choosing the entry must recolour the sample straight away, which is why the colour is
        // read again before OK is pressed.
        colours->setCurrentIndex(colours->findText(QStringLiteral("Red")));
        sampleColours.push_back(SampleColourIn(chooser));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<FontChoice> choice = QtDialogs().ChooseFont(initial);
    EXPECT_EQ(colourNames,
              QStringList({"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                           "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}));
    EXPECT_EQ(shownColour, QStringLiteral("Navy"));
    EXPECT_EQ(shownSize, 14);
    EXPECT_TRUE(shownBold);
    EXPECT_EQ(shownFace, face);
    // Navy as opened, then Red after the choice: the sample follows both the initial colour and
    // the change.
    EXPECT_EQ(sampleColours, (std::vector<QColor>{QColor(0x000080), QColor(0xFF0000)}));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->color, QColor(0xFF0000));
    EXPECT_EQ(choice->font.pointSize(), 14);
    EXPECT_TRUE(choice->font.bold());
    EXPECT_EQ(choice->font.family(), face);
    EXPECT_TRUE(choice->font.underline());
    EXPECT_TRUE(choice->font.strikeOut());
}

TEST(ChooseFont, KeysInsideTheChooserEndTheWholeDialog)
{
    struct Case {
        const char* name;
        Qt::Key key;
        bool chosen;
    };
    const std::vector<Case> cases = {
        {"Enter takes the choice", Qt::Key_Return, true},
        {"Esc cancels", Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontChoice initial{QApplication::font(), QColor(0x123456)};  // none of the basic colours
        // Both start with the failing value, so the checks below cannot pass unless the step has
        // run.
        bool stillUp = true, chooserUp = false;
        const auto shown = WhenShown<QDialog>([&](QDialog* dialog) {
            QLineEdit* sizeBox = nullptr;
            // Each pass overwrites the pointer, so the last line edit found in the chooser
            // receives the key.
            for (QLineEdit* edit : ChooserIn(dialog)->findChildren<QLineEdit*>())
                sizeBox = edit;
            ASSERT_NE(sizeBox, nullptr);
            // The chooser is a dialog itself and may react to Enter and Esc on its own. The key is
            // sent inside it to show that its answer reaches the outer dialog.
            QTest::keyClick(sizeBox, c.key);
            stillUp = dialog->isVisible();
            // isHidden() tells whether the chooser itself was hidden. isVisible() would be false
            // in any case once the outer dialog has closed.
            chooserUp = !ChooserIn(dialog)->isHidden();
            // Still up after a key that should have ended it: end it here.
            if (stillUp)
                dialog->done(QDialog::Rejected);
        });
        const std::optional<FontChoice> choice = QtDialogs().ChooseFont(initial);
        EXPECT_FALSE(stillUp);
        EXPECT_TRUE(chooserUp);  // the chooser did not just hide itself inside the dialog
        EXPECT_EQ(choice.has_value(), c.chosen);
        // After Esc there is no choice to look at, so the colour is checked for the Enter case
        // alone.
        if (choice) {
            EXPECT_EQ(choice->color, QColor(0x123456));  // an unlisted colour survives OK
        }
    }
}
