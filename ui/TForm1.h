#pragma once
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/formats/TConfig.h"
#include "core/map/TMap.h"
#include "core/view/Settings.h"
#include "core/rules/MapMerge.h"
#include "core/rules/Navigation.h"
#include "core/rules/TKnownFiles.h"
#include "core/view/MinimapGeometry.h"
#include "core/view/Settings.h"
#include "core/view/TGeometry.h"
#include "core/view/TViewState.h"
#include "document/TChange.h"
#include "document/TMapDocument.h"
#include "render/TMapRenderer.h"
#include "render/TMapSprites.h"
#include "render/TMinimapRenderer.h"
#include "render/TMinimapRulers.h"
#include "render/TTerrainTiles.h"
#include "render/TWindowColors.h"
#include "ui/TDialogs.h"
#include "ui/TSidePanel.h"
#include "ui/TStatusBar.h"
#include "ui/TToolBar.h"

namespace vr {

// The off-screen images of the main window and what they are drawn from.
struct TFormImages {
  QImage Surface;  // the whole client area as shown; paintEvent copies it
  QImage imgPart;  // the main map, the animation restores from it
  QImage imgMini;  // the world, 2 x 2 times
  TTerrainTiles Tiles;
  TMapSprites Sprites;
  TMinimapRulers Rulers;
};

// The main window. Its handlers live in files of their own: start-up and
// shutdown here, drawing in TForm1View.cpp, editing in TForm1SidePanel.cpp,
// navigation in TForm1Navigation.cpp, the route, the search and the map
// files in TForm1Route.cpp, TForm1Search.cpp and TForm1Files.cpp, the map
// it opens with in TForm1StartMap.cpp, pictures in TForm1Picture.cpp.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Runs the start-up sequence in the process's current directory. Every
  // file is read and written through `files`. A `startFile` is opened in
  // place of config.cfg's current map file.
  explicit TForm1(TDialogs& dialogs, TFileSystem& files = LocalFileSystem(),
                  std::string startFile = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  TMapDocument& Document() { return document_; }
  const TMap& Map() const { return document_.Map(); }
  // The document's, under the names the handlers have always used.
  TSettings& Settings;
  TViewState& View;
  TConfig Config;

  // Start-up and shutdown.
  void FormCreate();
  // False when the window must stay open.
  bool FormClose();
  void BitBtn7Click();  // the settings dialog

  // Map files: save, load in place of this map, lay others over it, or
  // fill only what this map has unexplored from them.
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn1Click();
  void fill1Click();
  // The main map as shown, or the whole world, into a PNG file.
  void image1Click();

  // The one way to bring the screen up to date after a change: runs exactly
  // the redraws that kind of change needs, in the order the window needs.
  // The document's notices come here; so does the window's own resizing.
  void Redraw(const TChangeNotice& notice);
  void Redraw(TChange what) { Redraw(TChangeNotice{what, std::nullopt, false}); }

  // Takes back the last step of the map's history, or does again the last
  // one taken back.
  void UndoClick();
  void RedoClick();
  void Timer1Timer();

  // Editing the current location.
  void GroundClick(int terrain);  // Ground0Click .. Ground3Click
  void imgEmptyClick();
  void CheckListBox1ClickCheck();
  void CheckListBox2Click();
  void cbDangerChange();
  void spRadiationChange();
  void Memo1Enter();
  void Memo1Exit();

  // Mouse and keys; client pixels.
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y);
  void FormDblClick(int x, int y);
  // One location per notch of the wheel.
  void FormMouseWheelDown(int notches);
  void FormMouseWheelUp(int notches);
  void Edit1KeyDown(TArrowKey key);
  // A move with the left button held: a drag begun on the main map shows the
  // view its release would give.
  void FormMouseDrag(int x, int y);
  // The scale `steps` stops in (positive) or out, keeping the location under
  // `pointer` where it is; without the pointer on the map, the current
  // location.
  void ZoomView(int steps, std::optional<TPixel> pointer = std::nullopt);

  // Navigation.
  void eXChange();
  void BitBtn6Click();
  void Panel7Click();
  void bExcelClick();
  void N001Click(QAction* item);

  // The quickest route: the dialog, then the search or the clearing.
  void bLogisticClick();
  // The route dialog with the right-clicked location as the end.
  void work1Click();
  // The last route's time in the status bar; nothing once the route is gone
  // from the map (cleared, not found, or the map replaced).
  void ShowRouteTime(std::optional<int> minutes);

  // The search window and the information window.
  void SpeedButton3Click();
  void SpeedButton1Click();

  // Where the main map's picture lies on the window.
  static constexpr QPoint kMapOrigin{kPanelWidth, 0};

  const TFormImages& Images() const { return images_; }
  TToolBar ToolBar;
  TSidePanel Side;
  TDescriptionPanel Description;
  TStatusBar Status;
  QLineEdit* Edit1 = nullptr;
  QTimer Timer1;
  // The context menu of the main map: the location, the route command and
  // up to five teleport jumps.
  QMenu* PopupMenu1 = nullptr;
  QAction* test1 = nullptr;
  QAction* work1 = nullptr;
  QAction* fill1 = nullptr;  // "Дополнить карту...", after the jumps
  QAction* image1 = nullptr;  // "Сохранить изображение...", after fill1
  QAction* undo1 = nullptr;  // "Отменить: ..."
  QAction* redo1 = nullptr;  // "Повторить: ..."
  std::array<QAction*, kMaxPortalJumps> N00{};  // N001 .. N005

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The redraws that Redraw chooses from.
  void FormResize();
  void FormPaint();
  void DrawMap();
  // Draws the part `area` of the map into imgPart and onto the window, with
  // the window's edge over it.
  void DrawMapArea(const TGeometry& g, QRect area);
  void BuildMinimap();
  void DrawMinimapPanel(QRect area = QRect(0, 0, kMiniPanelSize, kMiniPanelSize));
  // What shows one location: its cells on the main map and, with `minimap`,
  // its pixel on the minimap.
  void RedrawLocation(TLocation where, bool minimap);
  TMapRenderer MapRenderer() const;
  TMinimapRenderer MinimapRenderer() const;
  void ShowCurrentLocation();
  // The tile images in the terrain colours of the settings.
  void RebuildTerrainTiles();
  // The side panel's terrain buttons in the same colours.
  void ColorGroundButtons();
  // A description being typed belongs to the map as it is now; moving the
  // focus away commits it.
  void CommitDescription();
  // "Сохранить текущую карту " and the current map file.
  QString SaveQuestion() const;
  // Saves the map to the current map file; false, with the error shown,
  // when it could not be written or the user would not replace the file.
  bool SaveCurrentMap();
  // Saves the map to `path`, asking first when the file there was not read
  // or was changed by another program; false when nothing was written.
  bool SaveMapTo(const std::string& path);
  // True, with the reason shown, when a chosen file cannot be a map file.
  bool RefusedPath(const QStringList& chosen);
  void MergeCommand(TMergeMode mode);
  // Before the map is replaced or the program closes: asks whether to save
  // a modified map; false when the user cancels, or when saving failed.
  bool SaveBeforeReplacing();
  // A journal of edits that a run which ended without saving left beside
  // the map file: offered back, put aside, or left alone when it belongs to
  // another state of the file.
  void OfferRecovery();

  // The map the window opens with: the start file, else config.cfg's.
  void LoadStartMap();
  // Loads a whole map file as the load command does, and offers back the
  // edits a run that ended without saving it left; false when the map stayed
  // as it was.
  bool OpenStartUpMap(const std::string& path, bool named);

  void BuildControls();
  // Each tool-strip button to its command.
  void ConnectToolBar();
  // The side panel's and the description panel's controls to their handlers.
  void ConnectSidePanel();
  // The controls whose focus, presses and keys eventFilter sees.
  void WatchControls();
  void BuildPopupMenu();
  void ShowPopupMenu(int x, int y);
  // The undo and redo entries of the context menu, and their keys.
  void BuildHistoryActions();
  // The undo and redo entries name the steps they would take.
  void UpdateHistoryActions();
  // The memo or a coordinate box, whose own undo the keys are while it has
  // them.
  bool TextHasTheKeys() const;
  // Ctrl+Z and the redo keys, which the key catcher and the radiation box
  // leave to the window.
  static bool IsHistoryKey(const QKeyEvent& key);
  void FocusKeyCatcher();
  TGeometry Geometry() const;
  void Report(const Utf8& message);
  QColor ButtonFace() const;
  TWindowColors Colors() const;

  // The keyboard: the command and zoom keys, Tab through the side panel, the
  // wheel over its controls.
  void ConnectKeys();
  // The frame round the map while Tab has given it the keys.
  void PaintMapFocus(QPainter& painter) const;
  void ShowMapFocus(bool shown);
  // Puts back the view centre a drag under way has moved.
  void UndoMapDrag();

  int wheelAngle_ = 0;  // the part of a wheel notch turned so far
  std::optional<TLocation> mapDrag_;  // how far a drag under way moved the view centre
  bool mapFocusShown_ = false;
  TDialogs& dialogs_;
  TFileSystem& files_;
  std::string startFile_;
  TKnownFiles knownFiles_;
  TMapDocument document_;
  TFormImages images_;
};

}  // namespace vr
