#pragma once
// The main window's list of chosen portions: one line of text for each
// portion, in the order chosen, shown as a one-column report list.
//
// The lines live in a model of their own, shown by a table view with rows of
// one fixed height: a line appended at the end costs the same however long
// the list has grown, where a tree view would lay out every line again.
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QTableView>

#include <vector>

class ChosenLinesModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ChosenLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& Line(int row) const { return lines_[static_cast<size_t>(row)]; }

    void Append(const QString& line);
    void Clear();
    // Every line whose flag is set taken out at once, the others kept in
    // their order; removed must hold a flag for each line.
    void RemoveLines(const std::vector<bool>& removed);
    // The list made of these lines (in place of what it held).
    void SetLines(std::vector<QString> lines);

private:
    std::vector<QString> lines_;
};

class ChosenListView : public QTableView {
    Q_OBJECT

public:
    explicit ChosenListView(QWidget* parent = nullptr);

    ChosenLinesModel* Lines() const { return lines_; }
    // Whether the line at row is selected.
    bool IsSelected(int row) const;
    // A flag for each line, set where the line is selected; one walk over the
    // selection's ranges, however many lines and ranges there are.
    std::vector<bool> SelectedLines() const;
    // The line at row added to the selection.
    void SelectLine(int row);

protected:
    void changeEvent(QEvent* event) override;
    // The keys move as in a report list: Home and End go to the first and
    // the last line, Page Up a page above the current line's top, Left and
    // Right scroll the wide column sideways.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void FitRowHeight();

    ChosenLinesModel* lines_;
};
