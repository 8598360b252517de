#pragma once
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/Settings.h"
#include "app/TConfig.h"
#include "app/TDialogs.h"
#include "app/TToolBar.h"
#include "edit/TSidePanel.h"
#include "map/TMap.h"
#include "view/TStatusBar.h"
#include "view/TViewState.h"

namespace vr {

// The off-screen images of the main window.
struct TFormImages {
  QImage Surface;  // the whole client area as shown; paintEvent copies it
  QImage imgPart;  // the main map, the animation restores from it
  QImage imgMini;  // the world, 2 x 2 times
  // Terrain tiles tinted from the template, indexed by terrain; then domes.
  std::array<QImage, 4> TerrainTiles;
  QImage imgSafety;
};

// The main window. Its handlers live with their subsystems: start-up and
// shutdown here, drawing in view/, editing and navigation in edit/.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Runs the start-up sequence in the process's current directory.
  explicit TForm1(TDialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  TMap& Map() { return *Map_; }
  TSettings Settings;
  TViewState View;
  TConfig Config;

  // Start-up and shutdown.
  void FormCreate();
  // False when the window must stay open.
  bool FormClose();
  void RebuildTerrainTiles();

  // Drawing.
  void FormResize();
  void FormPaint();
  void DrawMap();
  void BuildMinimap();
  void DrawMinimapPanel();
  void ScrollMinimap(int dx, int dy);
  void Timer1Timer();

  // Navigation used by start-up.
  void BitBtn6Click();
  void ShowCurrentLocation();

  const TFormImages& Images() const { return Images_; }
  TToolBar ToolBar;
  TSidePanel Side;
  TDescriptionPanel Description;
  TStatusBar Status;
  QLineEdit* Edit1 = nullptr;
  QTimer Timer1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void Report(const Utf8& message);
  QColor ButtonFace() const;
  QColor WindowText() const;

  TDialogs& Dialogs_;
  std::unique_ptr<TMap> Map_;
  TFormImages Images_;
};

}  // namespace vr
