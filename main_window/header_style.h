#pragma once
// The captions of the two lists. Each list has one column far wider than the
// list itself; the application's style paints a caption's background into a
// picture of the whole column before it copies the part that is seen. This
// style on top of it paints the background of a last (or only) column's
// caption as far as the caption bar reaches, which gives the same pixels: the
// background runs the same along its whole length, and only a caption
// followed by another has a line at its end. The caption's text is placed as
// before.
#include <QProxyStyle>

class QHeaderView;

class VisibleHeaderStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts header's captions in a VisibleHeaderStyle over the application's style;
// the style belongs to header.
void PaintVisibleHeaderOnly(QHeaderView* header);
