/*
 * Keeps the lines in a vector behind a one-column Qt model and shows them in a table view. Each
 * change is announced to the view: an append as one inserted row, which leaves the selection
 * alone, and any other change as a full reset, which drops it. SelectedLines gives one flag per
 * line, the form RemoveLines takes, so the flags must be read before the list changes.
 */
#include "main_window/chosen_list.h"

#include "main_window/header_style.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <utility>

ChosenLinesModel::ChosenLinesModel(QObject* parent) : QAbstractListModel(parent) {}

int ChosenLinesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a line itself, and lines have no children.
    return parent.isValid() ? 0 : Count();
}

QVariant ChosenLinesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
        return {};
    return Line(index.row());
}

QVariant ChosenLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return QStringLiteral("Calories, Selected Items ...");
    return QAbstractListModel::headerData(section, orientation, role);
}

Qt::ItemFlags ChosenLinesModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemNeverHasChildren;
}

void ChosenLinesModel::Append(const QString& line)
{
    // The new row's number is the count before the push: with three lines, row 3 is announced as
    // both first and last. After push_back, Count() would already be one too high.
    beginInsertRows(QModelIndex(), Count(), Count());
    lines_.push_back(line);
    endInsertRows();
}

void ChosenLinesModel::Clear()
{
    SetLines({});
}

void ChosenLinesModel::RemoveLines(const std::vector<bool>& removed)
{
    // With lines A, B, C and flags false, true, false, A and C are moved here and become rows 0
    // and 1. Until SetLines runs, lines_ holds moved-from strings, so nothing may read the model
    // in between.
    std::vector<QString> kept;
    kept.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!removed[i])
            kept.push_back(std::move(lines_[i]));
    }
    SetLines(std::move(kept));
}

void ChosenLinesModel::SetLines(std::vector<QString> lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

ChosenListView::ChosenListView(QWidget* parent)
    : QTableView(parent), lines_(new ChosenLinesModel(this))
{
    setModel(lines_);
    // A report list: lines without a grid or row numbers, Tab leaving the
    // list, the wide column scrolled by pixels.
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    // The header is hidden but still rules the row heights; Fixed keeps them at the size
    // FitRowHeight sets.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    // The caption is painted as far as it is seen (the column is far wider).
    PaintVisibleHeaderOnly(header);
    FitRowHeight();
}

bool ChosenListView::IsSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

std::vector<bool> ChosenListView::SelectedLines() const
{
    const int count = lines_->Count();
    std::vector<bool> selected(static_cast<size_t>(count));
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.parent().isValid())
            continue;
        // Ranges are cut to the lines there are: with five lines, a range of 3 to 7 marks rows 3
        // and 4. In an empty list last is -1 and the loop does not run.
        const int last = std::min(range.bottom(), count - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row)
            selected[static_cast<size_t>(row)] = true;
    }
    return selected;
}

void ChosenListView::SelectLine(int row)
{
    // Only the selection grows; the current line stays where it was.
    selectionModel()->select(lines_->index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ChosenListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The column's caption is in the list's font, as the lines are.
        if (event->type() == QEvent::FontChange)
            horizontalHeader()->setFont(font());
        FitRowHeight();
    }
}

QModelIndex ChosenListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || lines_->Count() == 0)
        return QTableView::moveCursor(action, modifiers);
    switch (action) {
    case MoveHome:
        return lines_->index(0, 0);
    case MoveEnd:
        return lines_->index(lines_->Count() - 1, 0);
    case MovePageUp: {
        // A page up from the top of the current line.
        const int row = rowAt(visualRect(current).top() - viewport()->height());
        return lines_->index(row < 0 ? 0 : row, 0);
    }
    case MoveLeft:
    case MoveRight: {
        // Scrolls here and returns the current index, so the current line does not change; the bar
        // itself keeps the value within its range.
        QScrollBar* bar = horizontalScrollBar();
        const int step = action == MoveLeft ? -bar->singleStep() : bar->singleStep();
        bar->setValue(bar->value() + step);
        return current;
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

// Each row as high as one line of text in the list's font, as the item
// delegate sizes it.
void ChosenListView::FitRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Without this flag the style would leave the text out of the height. Any one-line text
    // serves, as only the height is used.
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    const int height =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    // Has to come first: the header raises a default size that is below its minimum, which could
    // leave rows taller than the text needs.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(height);
}
