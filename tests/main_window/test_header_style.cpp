// The captions of the lists, painted as far as they are seen: the same pixels
// as the application's style gives, wherever the list is scrolled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <memory>

#include "main_window/header_style.h"

namespace {

// The same list twice, once with the captions painted as far as they are
// seen: columns of the given widths in a list far narrower than they are.
template <class View> struct ListPair {
    QStandardItemModel model;
    View plain;
    View seen;

    explicit ListPair(const std::vector<int>& widths) : model(3, static_cast<int>(widths.size()))
    {
        for (int column = 0; column < model.columnCount(); ++column)
            model.setHorizontalHeaderItem(
                column,
                new QStandardItem(QStringLiteral("Calories, Selected Items ... %1").arg(column)));
        for (View* view : {&plain, &seen}) {
            view->setModel(&model);
            view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
            Header(*view)->setStretchLastSection(false);
            for (size_t column = 0; column < widths.size(); ++column)
                view->setColumnWidth(static_cast<int>(column), widths[column]);
            view->resize(250, 158);
            view->show();
        }
        PaintVisibleHeaderOnly(Header(seen));
    }

    static QHeaderView* Header(QTableView& view) { return view.horizontalHeader(); }
    static QHeaderView* Header(QTreeView& view) { return view.header(); }

    // Both captions, scrolled to the given place.
    std::pair<QImage, QImage> Captions(int scrolled)
    {
        for (View* view : {&plain, &seen})
            view->horizontalScrollBar()->setValue(scrolled);
        QCoreApplication::processEvents();
        return {Header(plain)->grab().toImage(), Header(seen)->grab().toImage()};
    }
};

template <class View> void ExpectSamePixels(const std::vector<int>& widths, const char* name)
{
    ListPair<View> lists(widths);
    const int end = lists.plain.horizontalScrollBar()->maximum();
    for (int scrolled : {0, 1, end / 2, end - 1, end}) {
        const auto [plain, seen] = lists.Captions(scrolled);
        ASSERT_FALSE(plain.isNull()) << name;
        EXPECT_TRUE(plain == seen) << name << ", scrolled by " << scrolled;
    }
}

TEST(VisibleHeaderStyle, CaptionsLookAsTheApplicationsStylePaintsThem)
{
    struct Case {
        const char* name;
        std::vector<int> widths;
    };
    const std::vector<Case> cases = {
        {"one wide column", {1200}},
        {"one column narrower than the list", {120}},
        {"a wide last column behind others", {90, 80, 1200}},
        {"wide columns before the last", {700, 700, 90}},
    };
    for (const Case& c : cases) {
        ExpectSamePixels<QTableView>(c.widths, c.name);
        ExpectSamePixels<QTreeView>(c.widths, c.name);
    }
}

}  // namespace
