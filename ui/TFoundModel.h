#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "core/rules/DescriptionSearch.h"

namespace vr {

// The rows of the search window's grid. They are handed over in one go and
// turned into text only for the cells on the screen, so that a query that
// lists nearly every location does not make each keystroke wait for the grid.
// The cells cannot be edited: every row keeps the location it was found at.
class TFoundModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<TFoundLocation> rows);
  // Nothing for a row number outside the list.
  const TFoundLocation* Row(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::vector<TFoundLocation> rows_;
};

}  // namespace vr
