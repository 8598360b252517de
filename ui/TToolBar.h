#pragma once
#include <QToolButton>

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
};

TToolBar BuildToolBar(QWidget* form);

}  // namespace vr
