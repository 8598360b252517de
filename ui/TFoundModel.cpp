/*
 * Serves a flat table of two columns over a vector of found locations. SetRows replaces the whole
 * vector inside a model reset, and data formats only the cell that is asked for. Row is the
 * bounds-checked accessor that both data and the search window use.
 */
#include "ui/TFoundModel.h"

#include "ui/QtText.h"

namespace vr {

void TFoundModel::SetRows(std::vector<TFoundLocation> rows) {
  // The reset brackets the swap, so views drop their indexes and selection before the old rows go
  // away.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

const TFoundLocation* TFoundModel::Row(int row) const {
  // For example, row -1 or row rows_.size() gives nullptr.
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
  return &rows_[static_cast<size_t>(row)];
}

int TFoundModel::rowCount(const QModelIndex& parent) const {
  // Valid parents have no children: the model is a plain table.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TFoundModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TFoundModel::data(const QModelIndex& index, int role) const {
  const TFoundLocation* found = Row(index.row());
  if (role != Qt::DisplayRole || found == nullptr) return {};
  // A location at X 5, Y -3 shows as "[5/-3]".
  if (index.column() == 0) return QString("[%1/%2]").arg(found->X).arg(found->Y);
  return Cp1251ToQString(found->ShownLine());
}

QVariant TFoundModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  if (section == 0) return ToQString(u8"Локация");
  // The count is the whole list, for example "(всего 12)" for twelve rows.
  return ToQString(u8"Найденое описание (всего ") + QString::number(rows_.size()) + ")";
}

Qt::ItemFlags TFoundModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace vr
