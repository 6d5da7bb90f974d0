/*
 * Draws the last or only horizontal caption cut to the part its widget shows, and passes
 * everything else to the base style unchanged. PaintVisibleHeaderOnly puts this style on one
 * header.
 */
#include "main_window/header_style.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyleFactory>
#include <QStyleOptionHeader>

void VisibleHeaderStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* caption = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element == CE_HeaderSection && caption != nullptr && widget != nullptr &&
        caption->orientation == Qt::Horizontal &&
        (caption->position == QStyleOptionHeader::OnlyOneSection ||
         caption->position == QStyleOptionHeader::End)) {
        const QRect seen = caption->rect & widget->rect();
        if (!seen.isEmpty() && seen != caption->rect) {
            QStyleOptionHeader narrowed(*caption);
            // Only the left and right edges move: a caption from 0 to 1199 in a header 300 wide is
            // drawn from 0 to 299.
            narrowed.rect.setLeft(seen.left());
            narrowed.rect.setRight(seen.right());
            QProxyStyle::drawControl(element, &narrowed, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PaintVisibleHeaderOnly(QHeaderView* header)
{
    // QProxyStyle takes ownership of its base style, so it gets a new instance instead of the
    // application's own.
    auto* style = new VisibleHeaderStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(header);
    header->setStyle(style);
}
