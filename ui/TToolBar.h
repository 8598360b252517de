#pragma once
#include <QKeySequence>
#include <QToolButton>
#include <array>
#include <utility>
#include <vector>

namespace vr {

// The tool strip along the top of the side panel.
struct TToolBar {
  QToolButton* BitBtn2 = nullptr;    // save the map
  QToolButton* BitBtn3 = nullptr;    // load a map
  QToolButton* BitBtn1 = nullptr;    // lay other maps over this one
  QToolButton* bExcel = nullptr;
  QToolButton* bLogistic = nullptr;  // route
  QToolButton* BitBtn5 = nullptr;    // description search
  QToolButton* BitBtn6 = nullptr;    // go to the marker
  QToolButton* BitBtn7 = nullptr;    // settings
  QToolButton* BitBtn4 = nullptr;    // information

  std::array<QToolButton*, 9> Buttons() const {
    return {BitBtn2, BitBtn3, BitBtn1, bExcel, bLogistic, BitBtn5, BitBtn6, BitBtn7, BitBtn4};
  }
  // The buttons that a key presses, with the key; their hints name it.
  std::vector<std::pair<QToolButton*, QKeySequence>> Keys;
};

TToolBar BuildToolBar(QWidget* form);

}  // namespace vr
