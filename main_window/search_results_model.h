#pragma once
// The result list's model: one row per hit, showing the entry's NAME and
// keeping its FoodPosition. A position stays attached to its entry when the
// food list grows after the search.
#include <QAbstractListModel>
#include <cstdint>
#include <vector>

class TStringList;

class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SearchResultsModel(QObject* parent = nullptr);

    // The food list the positions point into.
    void SetFoodList(const TStringList* foodList);
    // Replaces the rows with these positions (into the food list as it is now).
    void SetPositions(std::vector<int> positions);
    void Clear();

    // The FoodPosition of a row in the food list as it is now.
    int FoodPositionAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the NAME; Qt::UserRole: FoodPositionAt(row).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TStringList* foodList_ = nullptr;
    std::vector<int> positions_;
    std::uint64_t revision_ = 0;
};
