// The main window's frame: its creation (folder, size, captionless rounded
// shape, the food list and the search's work lists), the two exit commands,
// the layout that follows the window's size, the own title bar that moves the
// window, minimising and the font choice of the three lists.
#include "main_window/unit1.h"

#include "food_database/EditFormUnit.h"
#include "main_window/AdFormUnit.h"
#include "main_window/HelpFormUnit.h"
#include "main_window/embedded_pictures.h"
#include "platform/current_folder.h"
#include "platform/dialogs.h"
#include "platform/error_handler.h"
#include "ui_unit1.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace unit1 {
std::string ProgramFolder;
std::unique_ptr<TStringList> SearchTerms;
std::unique_ptr<TStringList> CandidateList;
std::unique_ptr<TStringList> MinusWords;
}  // namespace unit1

TForm1* Form1 = nullptr;

namespace {

// The height of a system caption; the window is made that much lower when
// its caption is taken away.
constexpr int CaptionHeight = 19;
constexpr int StartHeight = 474;
constexpr int ScreenMargin = 20;
constexpr int CornerEllipse = 40;
constexpr int StatusBarHeight = 19;

// A rounded rectangle from (0, 0) to (width, height) whose corners are
// quarters of an ellipse of the given size.
QRegion RoundedRegion(int width, int height, int ellipseWidth, int ellipseHeight)
{
    const int rx = ellipseWidth / 2;
    const int ry = ellipseHeight / 2;
    QRegion region(rx, 0, width - 2 * rx, height);
    region += QRegion(0, ry, width, height - 2 * ry);
    region += QRegion(0, 0, ellipseWidth, ellipseHeight, QRegion::Ellipse);
    region += QRegion(width - ellipseWidth, 0, ellipseWidth, ellipseHeight, QRegion::Ellipse);
    region += QRegion(0, height - ellipseHeight, ellipseWidth, ellipseHeight, QRegion::Ellipse);
    region += QRegion(width - ellipseWidth, height - ellipseHeight, ellipseWidth, ellipseHeight,
                      QRegion::Ellipse);
    return region;
}

// The window's pictures are built into the program as pixels: no picture
// file is read and no image plugin is asked at start-up.
QIcon PictureIcon(const EmbeddedPicture& picture)
{
    return QIcon(QPixmap::fromImage(PictureImage(picture)));
}

void ApplyListFont(QWidget* list, const FontChoice& choice)
{
    list->setFont(choice.font);
    QPalette palette = list->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, choice.color);
    list->setPalette(palette);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(parent), ui_(std::make_unique<Ui::TForm1>()),
      fontDialogFont_(std::make_unique<FontChoice>())
{
    // As the program's entry sets it before the window's creation handler runs.
    Form1 = this;
    ui_->setupUi(this);
    setWindowIcon(PictureIcon(VelmoraPicture));
    ui_->HelpButton->setIcon(PictureIcon(HelpPicture));
    ui_->SoftwareButton->setIcon(PictureIcon(SoftwarePicture));

    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSize(8);
    dialogFont.setBold(false);
    dialogFont.setItalic(false);
    fontDialogFont_->font = dialogFont;
    fontDialogFont_->color = QColor(Qt::black);

    ConnectFrame();
    ConnectSearch();
    ConnectSelection();
    ConnectTally();

    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::ConnectFrame()
{
    SetCancelButton(ui_->ClearButton);
    // The lists' one column is far wider than the lists themselves.
    ui_->SelectedListView->setColumnWidth(0, 1200);

    auto* popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("PopupMenu"));
    QAction* fontSize1 = popupMenu->addAction(QStringLiteral("Font Size"));
    fontSize1->setObjectName(QStringLiteral("FontSize1"));
    ConnectGuarded(fontSize1, &QAction::triggered, &TForm1::FontSize1Click);
    connect(ui_->SearchListView, &QWidget::customContextMenuRequested, this,
            [this, popupMenu](const QPoint& pos) {
                popupMenu->popup(ui_->SearchListView->viewport()->mapToGlobal(pos));
            });

    ConnectGuarded(ui_->MinButton, &QPushButton::clicked, &TForm1::MinButtonClick);
    ConnectGuarded(ui_->ExitButton, &QPushButton::clicked, &TForm1::ExitButtonClick);
    ConnectGuarded(ui_->Button1, &QPushButton::clicked, &TForm1::Button1Click);
    ConnectGuarded(ui_->Button2, &QPushButton::clicked, &TForm1::Button2Click);
    ConnectGuarded(ui_->Button3, &QPushButton::clicked, &TForm1::Button3Click);
    ConnectGuarded(ui_->HelpButton, &QPushButton::clicked, &TForm1::HelpButtonClick);
    ConnectGuarded(ui_->SoftwareButton, &QPushButton::clicked, &TForm1::SoftwareButtonClick);

    // Presses on the title bar, the drag that follows a refused system move
    // and the thin border are handled in eventFilter.
    ui_->Panel6->installEventFilter(this);
    installEventFilter(this);

    ui_->Edit->setFocus();
}

// --- start-up and shut-down

void TForm1::FormCreate()
{
    // Each step runs through its own guard: an error in one is shown and the
    // others still run, so the window, the food list and the work lists are
    // always made.

    // 1. The folder that holds portdat.1 for the whole run. When the system
    // reports none, the folder stays empty and portdat.1 is not used.
    unit1::ProgramFolder.clear();
    Guarded([] { unit1::ProgramFolder = CurrentFolder(); });

    Guarded([this] { SetStartShape(); });

    // 6. and 7. The food database reads its own copy of the folder. An error
    // while portdat.1 is read is shown and start-up goes on.
    EditFormUnit::ProgramFolder = unit1::ProgramFolder;
    Guarded([] { TEditForm::LoadPortDat(); });

    // 8. The search's work lists.
    unit1::SearchTerms = std::make_unique<TStringList>();
    unit1::CandidateList = std::make_unique<TStringList>();
    unit1::MinusWords = std::make_unique<TStringList>();
}

void TForm1::SetStartShape()
{
    // 2. and 3. A fixed border at 474 high and the screen's width less 20.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    setFixedSize(screenRect.width() - ScreenMargin, StartHeight);

    // 4. No caption: a frameless window with a thin border of its own (drawn
    // in eventFilter), lower by the caption's height.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(width(), height() - CaptionHeight);
    FormResize();
    move(screenRect.x() + (screenRect.width() - width()) / 2,
         screenRect.y() + (screenRect.height() - height()) / 2);

    // 5. The rounded outline, set once from the client size.
    setMask(RoundedRegion(width(), height(), CornerEllipse, CornerEllipse));
}

void TForm1::Button1Click()
{
    DoClosecode();
}

void TForm1::ExitButtonClick()
{
    DoClosecode();
}

void TForm1::Button2Click()
{
    // Nothing here is refreshed afterwards: what the editor adds to the food
    // list is found by the next search.
    if (EditForm != nullptr)
        EditForm->ShowForNewEntries(unit1::ProgramFolder);
}

void TForm1::DoClosecode()
{
    // The message loop ends; the food list and the work lists are released
    // by the program's entry once it has, so no event still queued reaches a
    // released list. Nothing is asked and nothing is saved.
    QCoreApplication::quit();
}

void TForm1::FormClose(TCloseAction& action)
{
    action = TCloseAction::caFree;
}

// --- layout

void TForm1::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // The status bar keeps itself along the bottom edge at full width.
    ui_->StatusBar1->setGeometry(0, height() - StatusBarHeight, width(), StatusBarHeight);
    Guarded([this] { FormResize(); });
}

// The window's outer size is its frame geometry. The window has no frame of
// the window system (its thin border is drawn inside its own edge), so the
// outer size is the widget's own size and the controls' places are counted
// from its top-left corner.
void TForm1::FormResize()
{
    Ui::TForm1& u = *ui_;
    const int w = frameGeometry().width();
    const int h = frameGeometry().height();

    auto setLeft = [](QWidget* c, int left) { c->move(left, c->y()); };
    auto setTop = [](QWidget* c, int top) { c->move(c->x(), top); };
    auto setWidth = [](QWidget* c, int width) { c->resize(width, c->height()); };
    auto setHeight = [](QWidget* c, int height) { c->resize(c->width(), height); };

    setWidth(u.Panel6, w);                                                                 // 1
    setLeft(u.ExitButton, w - 36);                                                         // 2
    setLeft(u.MinButton, u.ExitButton->x() - 20);                                          // 3
    setTop(u.Panel2, 30);                                                                  // 4
    setHeight(u.Panel2, h - 60);                                                           // 5
    setWidth(u.Panel2, w - 300);                                                           // 6
    setWidth(u.SearchListView, u.Panel2->width() - 16);                                    // 7
    setLeft(u.Edit, 7);                                                                    // 8
    setTop(u.Edit, 8);                                                                     // 9
    setWidth(u.Edit, u.Panel2->width() - u.SearchButton->width() - 24);                    // 10
    setTop(u.SearchButton, 8);                                                             // 11
    setLeft(u.SearchButton, u.Edit->width() + 15);                                         // 12
    setHeight(u.SearchListView, u.Panel2->height() - 54 - u.AndCheckBox->height() - 8);    // 13
    setTop(u.Panel5, 30);                                                                  // 14
    setLeft(u.Panel5, u.Panel2->width() + 16);                                             // 15
    setWidth(u.Panel5, w - u.Panel2->width() - 32);                                        // 16
    setWidth(u.ResultMemo, u.Panel5->width() - 16);                                        // 17
    setTop(u.TotalCalorieLabel, 154);                                                      // 18
    setLeft(u.TotalCalorieLabel, u.Panel5->x());                                           // 19
    setTop(u.CalorieLabel, 154);                                                           // 20
    setLeft(u.CalorieLabel, u.TotalCalorieLabel->x() + u.TotalCalorieLabel->width() + 6);  // 21
    setLeft(u.Panel4, u.Panel5->x());                                                      // 22
    setWidth(u.Panel4, u.Panel5->width());                                                 // 23
    setTop(u.Panel4,
           u.Panel5->y() + u.Panel5->height() + u.TotalCalorieLabel->height() + 10);  // 24
    setWidth(u.SelectedListView, u.Panel4->width() - 16);                             // 25
    setLeft(u.Panel1, u.Panel4->x());                                                 // 26
    setTop(u.Panel1, u.Panel4->y() + u.Panel4->height() + 8);                         // 27
}

// --- moving the window

void TForm1::mousePressEvent(QMouseEvent* event)
{
    // Presses that no control takes end up here; only those on the window's
    // own surface, where no control lies, move it.
    if (childAt(event->position().toPoint()) == nullptr) {
        Guarded([this, event] { FormMouseDown(event); });
        event->accept();
        return;
    }
    TForm::mousePressEvent(event);
}

void TForm1::Panel6MouseDown(QMouseEvent* event)
{
    StartMove(event);
}

void TForm1::FormMouseDown(QMouseEvent* event)
{
    StartMove(event);
}

void TForm1::StartMove(QMouseEvent* event)
{
    // The window system's own move loop, as a press on a caption would start
    // it; where the window system refuses one, the window follows the mouse
    // until the button is released.
    QWindow* window = windowHandle();
    if (window != nullptr && window->startSystemMove())
        return;
    followingMouse_ = true;
    followOffset_ = event->globalPosition().toPoint() - pos();
    grabMouse();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Panel6 && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The title bar's own surface moves the window; the product name and
        // the two buttons do not.
        if (ui_->Panel6->childAt(press->position().toPoint()) == nullptr)
            Guarded([this, press] { Panel6MouseDown(press); });
        return true;
    }
    if (followingMouse_ && watched->isWidgetType()) {
        // Wherever the window system delivers the mouse while the window
        // follows it (to the window when it holds the mouse, else to the
        // control under it), the window moves with it and stops at the release.
        if (event->type() == QEvent::MouseMove) {
            auto* moveEvent = static_cast<QMouseEvent*>(event);
            move(moveEvent->globalPosition().toPoint() - followOffset_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            followingMouse_ = false;
            releaseMouse();
            return true;
        }
    }
    if (watched == this && event->type() == QEvent::Paint) {
        // The thin border that stays when the caption is taken away, along
        // the rounded outline.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerEllipse / 2.0,
                                CornerEllipse / 2.0);
    }
    return TForm::eventFilter(watched, event);
}

// --- minimising and fonts

void TForm1::MinButtonClick()
{
    showMinimized();
}

void TForm1::FontSize1Click()
{
    // The dialog opens on its own font, the one last confirmed in it.
    const std::optional<FontChoice> chosen = Dialogs::Current().ChooseFont(*fontDialogFont_);
    if (!chosen)
        return;
    *fontDialogFont_ = *chosen;
    ApplyListFont(ui_->SearchListView, *fontDialogFont_);
    ApplyListFont(ui_->ResultMemo, *fontDialogFont_);
    ApplyListFont(ui_->SelectedListView, *fontDialogFont_);
}

void TForm1::Button3Click()
{
    FontSize1Click();
}

// --- the help and preview windows

namespace {

// A new window for every showing, owned by the main window, held in its
// module variable while it is shown and released when the showing ends, so
// nothing of an earlier showing (page, scroll position) is seen again.
template <class Window> void ShowFreshWindow(TForm1* owner, Window*& shown)
{
    auto window = std::make_unique<Window>(owner);
    shown = window.get();
    struct Forget {
        Window*& shown;
        ~Forget() { shown = nullptr; }
    } forget{shown};
    window->ShowModal();
}

}  // namespace

void TForm1::HelpButtonClick()
{
    ShowFreshWindow(this, HelpForm);
}

void TForm1::SoftwareButtonClick()
{
    ShowFreshWindow(this, AdForm);
}
