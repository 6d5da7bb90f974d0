// make_preview_pictures: draws the twelve pictures of the "Software Preview"
// window and writes them as single-frame GIF87a files.
//
//   QT_QPA_PLATFORM=offscreen make_preview_pictures OUTPUT_FOLDER
//
// Each picture is a window of one of the programs the preview presents, made
// of ordinary controls and rendered offscreen; the Velmora picture is this
// program's own main window after a search. Every file is read back through
// Qt's GIF reader and compared with what was meant to be stored.
#include "gif87a_writer.h"

#include "food_database/EditFormUnit.h"
#include "main_window/unit1.h"
#include "ui_unit1.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// A window of another program: a caption strip over a body that the caller
// fills, rendered at exactly the given size.
QImage MockWindow(const QString& title, QSize size, const QColor& face,
                  const std::function<void(QWidget*)>& fill)
{
    QWidget frame;
    // Qt treats the widget as shown and lays it out, but no window appears on the display.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.setFixedSize(size);
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, face);
    frame.setPalette(palette);
    // The 3-pixel margins and the 20-pixel caption leave the body 6 pixels less in width and 26
    // less in height: a 184 x 308 window has a body of 178 x 282.
    auto* outer = new QVBoxLayout(&frame);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(0);

    auto* caption = new QLabel(title);
    // A label leaves its background to its parent, so without this the dark blue set below would
    // not be painted.
    caption->setAutoFillBackground(true);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::Window, QColor(0, 0, 128));
    captionPalette.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(captionPalette);
    QFont captionFont(QStringLiteral("Arial"), 9);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    caption->setFixedHeight(20);
    caption->setContentsMargins(6, 0, 0, 0);
    outer->addWidget(caption);

    // Adding the body to the layout makes it a child of the frame, which lies on the stack.
    // Whatever fill hangs below the body is destroyed when this function returns, so fill must not
    // keep pointers to it.
    auto* body = new QWidget;
    outer->addWidget(body, 1);
    // Called after the body has its parent, so that body->palette() already holds the face colour,
    // and before show, so that the first layout takes in all the controls.
    fill(body);

    frame.show();
    // Delivers events still queued, such as layout requests, before the picture is taken.
    QApplication::processEvents();
    QImage picture = frame.grab().toImage();
    frame.hide();
    return picture;
}

// The button has no parent until the caller adds it to a widget's layout; from then on that widget
// owns it. Table hands out its tree on the same terms.
QPushButton* Button(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setAutoDefault(false);
    return button;
}

// Builds a flat table from a tree widget: each inner list is one top-level row, and its strings
// fill the columns from the left in the order of the headers.
QTreeWidget* Table(const QStringList& headers, const std::vector<QStringList>& rows)
{
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels(headers);
    tree->setRootIsDecorated(false);
    tree->setAlternatingRowColors(true);
    for (const QStringList& row : rows)
        tree->addTopLevelItem(new QTreeWidgetItem(row));
    // Has to follow the rows, because the width comes from the header text and the cells present
    // at this moment.
    for (int c = 0; c < headers.size(); ++c)
        tree->resizeColumnToContents(c);
    return tree;
}

// The stretch comes first and takes the spare width, which pushes the buttons to the right edge.
// Nothing owns the returned layout until the caller passes it to addLayout.
QHBoxLayout* ButtonRow(const QStringList& captions)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const QString& caption : captions)
        row->addWidget(Button(caption));
    return row;
}

// A bar chart of a week's figures, drawn by hand.
class WeekChart : public QWidget {
public:
    // Takes one value per bar, from 0 to 100. The list must not be empty, as painting divides by
    // its length, and a value above 100 draws its bar beyond the top grid line.
    WeekChart(std::vector<int> values, QColor bar) : values_(std::move(values)), bar_(bar) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QRect area = rect().adjusted(40, 16, -16, -28);
        painter.setPen(QColor(200, 200, 200));
        for (int i = 0; i <= 4; ++i) {
            // Multiplying before dividing keeps the rounding loss below one pixel. In an area 200
            // high, the lines lie 0, 50, 100, 150 and 200 pixels above the bottom, beside the
            // labels 0 to 100.
            const int y = area.bottom() - area.height() * i / 4;
            painter.drawLine(area.left(), y, area.right(), y);
            painter.setPen(Qt::black);
            // The box reaches 8 pixels above and below the grid line, which centres the number on
            // it, and ends 4 pixels before the plot.
            painter.drawText(QRect(0, y - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(i * 25));
            painter.setPen(QColor(200, 200, 200));
        }
        const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        // A remainder of the division stays empty at the right. In a slot of 90 pixels the bar
        // starts 18 in and is 54 wide, which leaves 18 free on its other side.
        const int slot = area.width() / static_cast<int>(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) {
            // Same scale as the grid lines: 52 in an area 300 high gives 156 pixels. A value of 0
            // gives a rectangle without height, so fillRect paints nothing for it.
            const int height = area.height() * values_[i] / 100;
            const QRect barRect(area.left() + static_cast<int>(i) * slot + slot / 5,
                                area.bottom() - height, slot * 3 / 5, height);
            painter.fillRect(barRect, bar_);
            painter.setPen(Qt::black);
            painter.drawRect(barRect);
            // The remainder by 7 keeps the index within the day names; an eighth value would be
            // labelled Mon again.
            painter.drawText(
                QRect(area.left() + static_cast<int>(i) * slot, area.bottom() + 4, slot, 20),
                Qt::AlignCenter, days[static_cast<int>(i % 7)]);
        }
    }

private:
    std::vector<int> values_;
    QColor bar_;
};

// Built before main runs, which is possible because QColor needs no QApplication.
const QColor kFace(212, 208, 200);

QImage LarkspurNotes()
{
    return MockWindow("Larkspur - garden.lkn", {520, 360}, kFace, [](QWidget* body) {
        auto* layout = new QHBoxLayout(body);
        auto* list = new QListWidget;
        list->addItems({"Seeds to order", "Watering rota", "Tomato varieties", "Compost notes",
                        "Frost dates", "Pond pump", "Borrowed tools"});
        // Rows count from 0, so this selects "Tomato varieties", the note shown on the right.
        list->setCurrentRow(2);
        list->setFixedWidth(150);
        layout->addWidget(list);
        auto* right = new QVBoxLayout;
        auto* title = new QLineEdit("Tomato varieties");
        right->addWidget(title);
        auto* text = new QPlainTextEdit(
            "Sown on 12 March, under glass.\n\n"
            "- Gardener's Delight: small, sweet, heavy cropper\n"
            "- Moneymaker: reliable, medium fruit\n"
            "- Black Krim: dark, rich taste, needs support\n"
            "- Sungold: orange cherry type, early\n\n"
            "Pinch out side shoots every week.\nFeed with comfrey from first truss.");
        right->addWidget(text, 1);
        right->addLayout(ButtonRow({"New", "Save", "Delete"}));
        layout->addLayout(right, 1);
    });
}

QImage MarrowbyBudget()
{
    return MockWindow("Marrowby - Household 2027", {640, 420}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel("Month:"));
        auto* month = new QComboBox;
        month->addItems({"March"});
        top->addWidget(month);
        top->addStretch(1);
        top->addWidget(new QLabel("Left to spend: 412.50"));
        layout->addLayout(top);
        // The figures are fixed text and nothing adds them up. From the second row on, each
        // balance is the one above plus the row's amount, such as 1,350.00 - 54.20 = 1,295.80, so
        // a changed amount means changing the balances from that row down.
        layout->addWidget(Table({"Date", "Payee", "Category", "Amount", "Balance"},
                                {{"01.03", "Rent", "Home", "-650.00", "1,350.00"},
                                 {"02.03", "Grocer", "Food", "-54.20", "1,295.80"},
                                 {"04.03", "Power company", "Home", "-61.00", "1,234.80"},
                                 {"06.03", "Bakery", "Food", "-8.40", "1,226.40"},
                                 {"09.03", "Bus pass", "Travel", "-45.00", "1,181.40"},
                                 {"11.03", "Grocer", "Food", "-71.35", "1,110.05"},
                                 {"14.03", "Refund", "Other", "+19.99", "1,130.04"},
                                 {"15.03", "Library fine", "Other", "-2.50", "1,127.54"},
                                 {"18.03", "Pharmacy", "Health", "-12.80", "1,114.74"}}),
                          1);
        auto* progress = new QProgressBar;
        progress->setValue(62);
        progress->setFormat("Food budget used: %p%");
        layout->addWidget(progress);
        layout->addLayout(ButtonRow({"Add", "Edit", "Report", "Close"}));
    });
}

QImage TidewellWeek()
{
    return MockWindow("Tidewell - Week 12", {560, 380}, kFace, [](QWidget* body) {
        auto* layout = new QHBoxLayout(body);
        auto* calendar = new QCalendarWidget;
        // 22 March 2027 is a Monday and starts ISO week 12, which agrees with the caption and with
        // the first row of the table. Change the three together.
        calendar->setSelectedDate(QDate(2027, 3, 22));
        calendar->setFixedWidth(250);
        layout->addWidget(calendar);
        layout->addWidget(Table({"Day", "Meal"}, {{"Mon", "Lentil soup"},
                                                  {"Tue", "Baked potatoes"},
                                                  {"Wed", "Fish pie"},
                                                  {"Thu", "Vegetable curry"},
                                                  {"Fri", "Pizza night"},
                                                  {"Sat", "Roast chicken"},
                                                  {"Sun", "Leftovers"}}),
                          1);
    });
}

QImage TidewellList()
{
    return MockWindow("Shopping list", {184, 308}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        for (const char* item :
             {"Red lentils", "Potatoes", "Smoked haddock", "Onions", "Rice", "Chicken", "Flour"}) {
            auto* box = new QCheckBox(item);
            // Ticks an item by its first letter, which here picks "Red lentils", "Onions" and
            // "Rice". A new item starting with O or R would be ticked too.
            box->setChecked(item[0] == 'O' || item[0] == 'R');
            layout->addWidget(box);
        }
        layout->addStretch(1);
        layout->addWidget(Button("Print"));
    });
}

QImage CopperleafDays()
{
    return MockWindow("Copperleaf - Runs", {480, 330}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        layout->addWidget(
            Table({"Date", "Route", "km", "Time"}, {{"Mon 15", "River loop", "5.2", "0:29:10"},
                                                    {"Wed 17", "Hill road", "7.8", "0:47:35"},
                                                    {"Thu 18", "Park", "3.1", "0:17:02"},
                                                    {"Sat 20", "Canal path", "12.4", "1:09:48"},
                                                    {"Sun 21", "River loop", "5.2", "0:28:41"}}),
            1);
        layout->addLayout(ButtonRow({"New entry", "Chart", "Totals"}));
    });
}

QImage CopperleafEntry()
{
    return MockWindow("New entry", {400, 320}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        auto* form = new QFormLayout;
        form->addRow("Date:", new QLineEdit("22.03.2027"));
        auto* route = new QComboBox;
        route->addItem("Canal path");
        // A combo box that becomes editable puts its current item into the edit field, so the
        // route added above stays visible.
        route->setEditable(true);
        form->addRow("Route:", route);
        auto* distance = new QSpinBox;
        distance->setSuffix(" km");
        // A spin box accepts 0 to 99 unless its range is set, so 12 is kept while 100 would be cut
        // to 99.
        distance->setValue(12);
        form->addRow("Distance:", distance);
        form->addRow("Time:", new QLineEdit("1:08:20"));
        auto* effort = new QComboBox;
        effort->addItem("Steady");
        form->addRow("Effort:", effort);
        layout->addLayout(form);
        layout->addWidget(new QLabel("Notes:"));
        layout->addWidget(new QPlainTextEdit("Windy along the water, easier back."), 1);
        layout->addLayout(ButtonRow({"OK", "Cancel"}));
    });
}

QImage CopperleafChart()
{
    return MockWindow("Copperleaf - Weekly distance", {700, 440}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        // Monday, Wednesday, Thursday and Sunday are ten times the kilometres in CopperleafDays,
        // 5.2 giving 52, and the zeros are the days without a run. Ten times Saturday's 12.4 would
        // be 124, beyond the chart's scale; its bar is 96.
        layout->addWidget(new WeekChart({52, 0, 78, 31, 0, 96, 52}, QColor(184, 115, 51)), 1);
        layout->addLayout(ButtonRow({"Previous week", "Next week", "Close"}));
    });
}

QImage CopperleafTotals()
{
    return MockWindow("Totals", {300, 340}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        auto* group = new QGroupBox("This year");
        auto* grid = new QGridLayout(group);
        // The totals agree with one another: 27:51:04 is 100,264 seconds, which over 287.6 km
        // gives about 348.6 seconds per km, shown as 5:49.
        const char* rows[][2] = {{"Runs:", "41"},
                                 {"Distance:", "287.6 km"},
                                 {"Time:", "27:51:04"},
                                 {"Longest:", "21.1 km"},
                                 {"Average pace:", "5:49"}};
        int r = 0;
        for (const auto& row : rows) {
            grid->addWidget(new QLabel(row[0]), r, 0);
            // r is raised only with the second cell, so both cells of a pair share a row.
            grid->addWidget(new QLabel(row[1]), r++, 1);
        }
        layout->addWidget(group);
        auto* goal = new QProgressBar;
        // 287.6 of 1000 km is 28.76 percent, rounded to 29.
        goal->setValue(29);
        goal->setFormat("Goal of 1000 km: %p%");
        layout->addWidget(goal);
        layout->addStretch(1);
        layout->addLayout(ButtonRow({"Close"}));
    });
}

QImage BrindleTimer()
{
    return MockWindow("Brindle Timer", {360, 320}, kFace, [](QWidget* body) {
        auto* layout = new QVBoxLayout(body);
        auto* clock = new QLabel("00:07:45");
        QFont big(QStringLiteral("Arial"), 36);
        big.setBold(true);
        clock->setFont(big);
        clock->setAlignment(Qt::AlignCenter);
        layout->addWidget(clock);
        auto* list = new QListWidget;
        list->addItems({"Tea - 4 minutes", "Soft egg - 6 minutes", "Rice - 12 minutes",
                        "Bread rise - 45 minutes"});
        list->setCurrentRow(2);
        layout->addWidget(list, 1);
        layout->addLayout(ButtonRow({"Start", "Pause", "Reset"}));
    });
}

QImage OakmossAddresses()
{
    return MockWindow("Oakmoss Address Book", {600, 400}, kFace, [](QWidget* body) {
        auto* layout = new QHBoxLayout(body);
        auto* names = new QListWidget;
        names->addItems({"Abbott, Rose", "Baker, Tom", "Carver, Ann", "Dunmore, Ian", "Ellis, May",
                         "Fenwick, Joe", "Gould, Sara", "Hale, Peter"});
        // Row 3 is the fourth name, the one whose card is filled in at the right.
        names->setCurrentRow(3);
        names->setFixedWidth(170);
        layout->addWidget(names);
        auto* card = new QGroupBox("Dunmore, Ian");
        auto* form = new QFormLayout(card);
        form->addRow("Street:", new QLineEdit("14 Mill Lane"));
        form->addRow("Town:", new QLineEdit("Ashby Green"));
        form->addRow("Phone:", new QLineEdit("0123 456 789"));
        form->addRow("E-mail:", new QLineEdit("ian@dunmore.example"));
        form->addRow("Birthday:", new QLineEdit("9 June"));
        form->addRow("Notes:", new QPlainTextEdit("Likes rhubarb crumble."));
        layout->addWidget(card, 1);
    });
}

QImage Quillfen()
{
    return MockWindow("Quillfen", {330, 350}, QColor(128, 128, 0), [](QWidget* body) {
        // Starts from the palette taken over from the frame, so the olive background stays, and
        // changes only the colour of label text. The labels created below inherit it; edit fields,
        // lists and buttons draw their text in other palette roles.
        QPalette palette = body->palette();
        palette.setColor(QPalette::WindowText, Qt::yellow);
        body->setPalette(palette);
        auto* layout = new QVBoxLayout(body);
        auto* kind = new QComboBox;
        kind->addItem("Weight");
        layout->addWidget(new QLabel("Convert:"));
        layout->addWidget(kind);
        auto* from = new QComboBox;
        from->addItem("ounces");
        auto* to = new QComboBox;
        to->addItem("grams");
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel("From:"), 0, 0);
        grid->addWidget(new QLineEdit("8"), 0, 1);
        grid->addWidget(from, 0, 2);
        grid->addWidget(new QLabel("To:"), 1, 0);
        // 8 ounces at 28.3495 grams each make 226.796. Nothing here converts, so this field, the
        // "8" above and the first recent entry must be kept in step by hand.
        auto* result = new QLineEdit("226.796");
        result->setReadOnly(true);
        grid->addWidget(result, 1, 1);
        grid->addWidget(to, 1, 2);
        layout->addLayout(grid);
        auto* recent = new QListWidget;
        recent->addItems(
            {"8 oz = 226.796 g", "2 cups = 473.176 ml", "350 F = 176.667 C", "1 lb = 453.592 g"});
        layout->addWidget(new QLabel("Recent:"));
        layout->addWidget(recent, 1);
        layout->addLayout(ButtonRow({"Convert", "Swap", "Close"}));
    });
}

// This program's own main window, 778 x 455, after a search.
QImage Velmora()
{
    // Declared first and so destroyed last, when the old current folder is back and the temporary
    // one can be removed.
    QTemporaryDir folder;  // no portdat.1 of anyone's is read
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    // Without a temporary folder the form runs in the folder the program was started from.
    if (folder.isValid())
        std::filesystem::current_path(folder.path().toStdString());
    QImage picture;
    {
        // The inner block ends the form's life before the steps that follow it. The picture is
        // declared outside because it has to outlive the form.
        TForm1 form;
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.setFixedSize(778, 455);
        form.show();
        form.ui()->Edit->setText(QStringLiteral("apple pie"));
        form.SearchButtonClick();
        QApplication::processEvents();
        picture = form.grab().toImage();
        form.hide();
    }
    // FoodList lives outside the form, so it is reset separately, after the form is gone and
    // before the current folder changes back.
    EditFormUnit::FoodList.reset();
    // The output folder may be a relative path, and WritePicture uses it after this function has
    // returned, so the old current folder must be in place again by then.
    std::filesystem::current_path(oldFolder);
    return picture;
}

// Returns false, after a message on stderr, when the file cannot be written or does not hold what
// it should. A file that fails the comparison is left in place.
bool WritePicture(const QDir& folder, const char* name, const QImage& picture)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!gif87a::Write(picture, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    QImageReader reader(path);
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    // A GIF colour table holds at most 256 colours, so the file is compared with the reduced
    // picture and not with the drawn one.
    const QImage meant = gif87a::Quantized(picture);
    // A file that cannot be read gives a null image and fails here. Equal sizes make each x and y
    // below valid in both images.
    bool same = !back.isNull() && back.size() == meant.size();
    // Both loops stop at the first pixel that differs. Setting the top byte to ff leaves alpha
    // out: 00d4d0c8 and ffd4d0c8 count as equal.
    for (int y = 0; same && y < back.height(); ++y)
        for (int x = 0; same && x < back.width(); ++x)
            same = (back.pixel(x, y) | 0xff000000u) == (meant.pixel(x, y) | 0xff000000u);
    if (!same) {
        std::fprintf(stderr, "%s does not read back as written: %s\n", qPrintable(path),
                     qPrintable(reader.errorString()));
        return false;
    }
    std::printf("%s %dx%d\n", name, picture.width(), picture.height());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before the first widget. It also takes the options Qt knows, such as -platform
    // offscreen, out of argc and argv, so the count checked next covers only what is left.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_preview_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // Holds functions, not images: each picture is drawn when its turn comes and released once it
    // has been written.
    const std::pair<const char*, std::function<QImage()>> pictures[] = {
        {"larkspur_notes.gif", LarkspurNotes},
        {"marrowby_budget.gif", MarrowbyBudget},
        {"tidewell_week.gif", TidewellWeek},
        {"tidewell_list.gif", TidewellList},
        {"copperleaf_runs.gif", CopperleafDays},
        {"copperleaf_entry.gif", CopperleafEntry},
        {"copperleaf_chart.gif", CopperleafChart},
        {"copperleaf_totals.gif", CopperleafTotals},
        {"brindle_timer.gif", BrindleTimer},
        {"oakmoss_addresses.gif", OakmossAddresses},
        {"quillfen.gif", Quillfen},
        {"velmora.gif", Velmora},
    };
    bool ok = true;
    // The call stands before && ok, so it runs even after an earlier failure: one bad picture does
    // not keep the others from being written, while ok stays false from then on.
    for (const auto& [name, draw] : pictures)
        ok = WritePicture(folder, name, draw()) && ok;
    return ok ? 0 : 1;
}
