/*
 * Serves search hits as rows by storing their positions together with the food list's revision at
 * that moment. data asks FoodPositionAt for the current position, which is translated if the list
 * has changed since, and then reads the name from the list. The list is borrowed, not owned, so it
 * must stay alive while it is set here.
 */
#include "main_window/search_results_model.h"

#include "food_search/food_search.h"
#include "platform/codepage.h"
#include "platform/string_list.h"

#include <utility>

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractListModel(parent) {}

void SearchResultsModel::SetFoodList(const TStringList* foodList)
{
    // Returning here also keeps revision_; stamping it anew for the same list would make old
    // positions pass as current.
    if (foodList == foodList_)
        return;
    beginResetModel();
    foodList_ = foodList;
    revision_ = foodList_ ? foodList_->Revision() : 0;
    endResetModel();
}

void SearchResultsModel::SetPositions(std::vector<int> positions)
{
    beginResetModel();
    positions_ = std::move(positions);
    revision_ = foodList_ ? foodList_->Revision() : 0;
    endResetModel();
}

void SearchResultsModel::Clear()
{
    if (positions_.empty())
        return;
    beginResetModel();
    positions_.clear();
    endResetModel();
}

int SearchResultsModel::FoodPositionAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(positions_.size()))
        return -1;
    const int position = positions_[static_cast<size_t>(row)];
    if (!foodList_ || foodList_->Revision() == revision_)
        return position;
    // positions_ stays as stored, so each translation starts from revision_ and not from an
    // earlier result.
    return foodList_->TranslatePosition(position, revision_);
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(positions_.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    const int position = FoodPositionAt(index.row());
    if (position < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (!foodList_ || position >= foodList_->Count())
            return {};
        return AnsiToQString(food_search::NameOf((*foodList_)[position]));
    case Qt::UserRole:
        return position;
    default:
        return {};
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QStringLiteral("Search Results ...");
    }
    return QAbstractListModel::headerData(section, orientation, role);
}
