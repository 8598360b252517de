#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "core/map/TMap.h"

namespace vr {

// The information window: the program's title and version, a few figures
// of the map and the name of its file, as they were when it opened.
class TForm2 final : public QDialog {
 public:
  explicit TForm2(QWidget* parent);

  void FillStatistics(const TMap& map, const std::string& fileName);

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* StaticText1 = nullptr;   // the title
  QLabel* StaticText2 = nullptr;   // the version
  QLabel* StaticText10 = nullptr;  // explored locations
  QLabel* StaticText11 = nullptr;  // of these, with buildings
  QLabel* StaticText12 = nullptr;  // with a road
  QLabel* StaticText13 = nullptr;  // with a mine
  QLabel* StaticText14 = nullptr;  // with a teleportal
  QLabel* StaticText15 = nullptr;  // the map file
  QPushButton* BitBtn1 = nullptr;
};

}  // namespace vr
