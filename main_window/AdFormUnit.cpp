#include "main_window/AdFormUnit.h"

#include "main_window/help_windows.h"
#include "platform/codepage.h"
#include "platform/error_handler.h"
#include "platform/link_opener.h"
#include "ui_AdForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>
#include <functional>
#include <utility>

TAdForm* AdForm = nullptr;

namespace {

constexpr int kClosed = 255;

// A click on a link: the left button pressed on it and released over it;
// a double click counts once.
class LinkClick : public QObject {
public:
    LinkClick(QLabel* link, std::function<void()> handler)
        : QObject(link), link_(link), handler_(std::move(handler))
    {
        link->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            doubled_ = false;
            return false;
        case QEvent::MouseButtonDblClick:
            // The second click of a double click is no click of its own.
            doubled_ = true;
            return false;
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            return false;
        const bool doubled = std::exchange(doubled_, false);
        if (!doubled && link_->rect().contains(release->position().toPoint()))
            Guarded(handler_);
        return false;
    }

private:
    QLabel* link_;
    bool doubled_ = false;
    std::function<void()> handler_;
};

// Every colour of the given palette, set explicitly, so that none is taken
// from the black page around the control.
QPalette UsualColours(const QPalette& usual)
{
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(g, r, usual.brush(g, r));
        }
    return palette;
}

// The application's style with less room beside each tab caption, so that
// the seven captions fit the row of the page control without scroll arrows.
class TabSpacing : public QProxyStyle {
public:
    TabSpacing(QStyle* base, int space) : QProxyStyle(base), space_(space) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return space_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int space_;
};

// Narrows the room beside the captions as far as needed for all tabs to fit
// the row, never below a few pixels; tabs that fit as they are stay as they
// are.
void FitTabsToTheirRow(QTabWidget* pages, QObject* owner)
{
    constexpr int kLeastSpace = 6;
    constexpr int kSlack = 2;  // the row's own edges
    QTabBar* tabs = pages->tabBar();
    const int usual = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
    const QFontMetrics metrics(tabs->font());
    int captions = 0;
    for (int i = 0; i < tabs->count(); ++i)
        captions += metrics.horizontalAdvance(tabs->tabText(i));
    if (tabs->count() == 0 || captions + tabs->count() * usual + kSlack <= pages->width())
        return;
    const int space = std::max(kLeastSpace, (pages->width() - kSlack - captions) / tabs->count());
    auto* style = new TabSpacing(QStyleFactory::create(QApplication::style()->name()), space);
    style->setParent(owner);
    tabs->setStyle(style);
}

}  // namespace

// A dialog frame with only a close box, above the other windows.
TAdForm::TAdForm(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TAdForm>())
{
    RegisterHelpWindowResources();
    setObjectName(QStringLiteral("AdForm"));
    ui_->setupUi(this);
    setFixedSize(622, 443);
    ui_->PageControl1->setCurrentWidget(ui_->TabSheet1);
    FitTabsToTheirRow(ui_->PageControl1, this);

    // Each picture control takes the size of its picture.
    for (QLabel* image : findChildren<QLabel*>())
        if (!image->pixmap().isNull())
            image->resize(image->pixmap().size());
    // The pages scroll while a thumb is dragged; their scroll bars keep the
    // usual colours on the black pages.
    for (QScrollBar* bar : findChildren<QScrollBar*>()) {
        bar->setTracking(true);
        bar->setPalette(UsualColours(QApplication::palette(bar)));
    }

    // "Close" lies on the first page, so Esc reaches it only there.
    SetCancelButton(ui_->Button1);
    ConnectGuarded(ui_->Button1, &QPushButton::clicked, &TAdForm::Button1Click);

    const std::pair<QLabel*, void (TAdForm::*)()> links[] = {
        {ui_->StaticText3, &TAdForm::StaticText3Click},
        {ui_->StaticText5, &TAdForm::StaticText5Click},
        {ui_->StaticText7, &TAdForm::StaticText7Click},
        {ui_->StaticText9, &TAdForm::StaticText9Click},
        {ui_->StaticText11, &TAdForm::StaticText11Click},
        {ui_->StaticText13, &TAdForm::StaticText13Click},
        {ui_->StaticText15, &TAdForm::StaticText15Click},
    };
    // A link is as large as its address, so the hand cursor and the click
    // belong to the address alone.
    for (const auto& [link, handler] : links) {
        link->resize(link->sizeHint());
        new LinkClick(link, [this, handler = handler] { (this->*handler)(); });
    }
}

TAdForm::~TAdForm() = default;

void TAdForm::Button1Click()
{
    SetModalResult(kClosed);
}

void TAdForm::FormClose(TCloseAction& action)
{
    action = TCloseAction::caHide;
    SetModalResult(kClosed);
}

void TAdForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (!event->spontaneous())
        CentreOnScreen(this);
}

// The desktop opens the address the link shows; whether it could is not
// looked at, and the window stays on its page.
void TAdForm::OpenLink(const QLabel* link)
{
    LinkOpener::Current().Open(QStringToAnsi(link->text()));
}

void TAdForm::StaticText3Click()
{
    OpenLink(ui_->StaticText3);
}
void TAdForm::StaticText5Click()
{
    OpenLink(ui_->StaticText5);
}
void TAdForm::StaticText7Click()
{
    OpenLink(ui_->StaticText7);
}
void TAdForm::StaticText9Click()
{
    OpenLink(ui_->StaticText9);
}
void TAdForm::StaticText11Click()
{
    OpenLink(ui_->StaticText11);
}
void TAdForm::StaticText13Click()
{
    OpenLink(ui_->StaticText13);
}
void TAdForm::StaticText15Click()
{
    OpenLink(ui_->StaticText15);
}
