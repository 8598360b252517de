/*
 * Builds the main window and runs its start-up and shutdown. The constructor lays out the controls
 * and wires the tool strip, side panel, keys and context menu. It connects the document's Changed
 * signal to Redraw, then runs FormCreate, which resets the view, loads the configuration and the
 * start map, and starts the animation timer. Settings and View are references into document_, so
 * the handlers and the document share one state. paintEvent only copies the off-screen Surface,
 * and FormClose decides whether the window may close.
 */
#include "ui/TForm1.h"

#include <QCloseEvent>
#include <QPainter>
#include <filesystem>

#include "core/formats/MapFileName.h"
#include "ui/PixelLayout.h"
#include "ui/QtText.h"
#include "ui/TFormSetup.h"
#include "render/pictures/TPictures.h"

namespace vr {

TForm1::TForm1(TDialogs& dialogs, TFileSystem& files, std::string startFile, QWidget* parent)
    : QWidget(parent),
      Settings(document_.Settings),
      View(document_.View),
      dialogs_(dialogs),
      files_(files),
      startFile_(std::move(startFile)),
      document_(files) {
  setObjectName("Form1");
  setWindowTitle("...");
  UsePixelLayoutFont(*this);
  resize(742, 580);
  BuildControls();
  ConnectToolBar();
  ConnectSidePanel();
  WatchControls();
  ConnectKeys();
  BuildPopupMenu();
  // qOverload picks the TChangeNotice overload; Redraw is overloaded, so a plain member pointer
  // would be ambiguous.
  connect(&document_, &TMapDocument::Changed, this,
          qOverload<const TChangeNotice&>(&TForm1::Redraw));
  connect(&document_, &TMapDocument::JournalStopped, this,
          [this](const Utf8& message) { ShowStatusMessage(Status, ToQString(message)); });
  setMouseTracking(true);
  // Timer1Timer runs every 100 ms once FormCreate starts the timer.
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  FormCreate();
}

TForm1::~TForm1() {
  // No commit of the memo while the window is being taken apart.
  Description.Memo1->removeEventFilter(this);
  // Without these, focus changes during teardown would still reach eventFilter and call
  // ShowMapFocus on a window being destroyed.
  Edit1->removeEventFilter(this);
  Side.spRadiation->removeEventFilter(this);
}

void TForm1::BuildControls() {
  images_.Sprites = TMapSprites(Pictures());
  ToolBar = BuildToolBar(this);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(112, 344, 17, 21);
  Side = BuildSidePanel(this);
  Description = BuildDescriptionPanel(this);
  Status = BuildStatusBar(this);
  Side.Panel1->raise();  // hides the key catcher
}

void TForm1::ConnectToolBar() {
  connect(ToolBar.BitBtn2, &QToolButton::clicked, this, &TForm1::BitBtn2Click);
  connect(ToolBar.BitBtn3, &QToolButton::clicked, this, &TForm1::BitBtn3Click);
  connect(ToolBar.BitBtn1, &QToolButton::clicked, this, &TForm1::BitBtn1Click);
  connect(ToolBar.bExcel, &QToolButton::clicked, this, &TForm1::bExcelClick);
  connect(ToolBar.bLogistic, &QToolButton::clicked, this, &TForm1::bLogisticClick);
  connect(ToolBar.BitBtn5, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(ToolBar.BitBtn6, &QToolButton::clicked, this, &TForm1::BitBtn6Click);
  connect(ToolBar.BitBtn7, &QToolButton::clicked, this, &TForm1::BitBtn7Click);
  connect(ToolBar.BitBtn4, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
}

void TForm1::Report(const Utf8& message) {
  if (!message.empty()) dialogs_.ShowMessage(this, ToQString(message));
}

void TForm1::FormCreate() {
  View.ViewCenterX = View.ViewCenterY = 0;
  View.MiniOriginX = View.MiniOriginY = 0;
  View.CurrentX = View.CurrentY = 0;
  View.RouteFromX = View.RouteFromY = View.RouteToX = View.RouteToY = 0;
  View.MarkerX = View.MarkerY = 0;
  std::error_code ec;
  Config.WorkDir = std::filesystem::current_path(ec).string();
  Settings.FileName = DefaultMapFile(Config.WorkDir);
  // While Updating is set, eXChange ignores the coordinate boxes, so boxes filled during loading
  // start no jump.
  View.Updating = true;
  // Defaults are set first; the configuration file then writes over them.
  SetDefaultSettings(Settings);
  Report(Config.LoadFromFile(Config.FilePath(), Settings, View, files_).Message);
  LoadStartMap();
  View.Updating = false;
  // Everything the settings and the map decide: tiles, minimap, layout.
  document_.SettingsChanged();
  // Copies the marker into the coordinate boxes and jumps there, so the window opens at the
  // marker.
  BitBtn6Click();
  View.AnimTick = 0;
  Timer1.start();
}

void TForm1::CommitDescription() {
  // Moving the focus to the key catcher gives the memo a FocusOut, which eventFilter turns into
  // Memo1Exit, the commit; when the memo lacks the focus nothing happens.
  if (Description.Memo1->hasFocus()) Edit1->setFocus(Qt::OtherFocusReason);
}

QString TForm1::SaveQuestion() const {
  return ToQString(u8"Сохранить текущую карту ") + PathToQString(Settings.FileName);
}

bool TForm1::SaveCurrentMap() { return SaveMapTo(Settings.FileName); }

bool TForm1::FormClose() {
  CommitDescription();
  // A map that could not be written stays in memory; the user can save it
  // elsewhere. "Отмена" keeps the program open, as for a user who sees a
  // file name there that is not the one meant.
  if (!SaveBeforeReplacing()) return false;
  document_.DiscardEdits();
  // A configuration that cannot be written is only reported; the window still closes.
  Report(Config.SaveToFile(Config.FilePath(), Settings, View, files_).Message);
  Timer1.stop();
  return true;
}

void TForm1::BitBtn7Click() {
  TFormSetup dialog(dialogs_, this);
  dialog.ShowSettings(Settings);
  // Any answer but kOk leaves the settings as they were.
  if (dialogs_.ShowModal(dialog) != TFormSetup::kOk) return;
  dialog.ReadSettings(Settings);
  View.Updating = false;
  document_.SettingsChanged();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (FormClose()) event->accept();
  else event->ignore();
}

void TForm1::RebuildTerrainTiles() { images_.Tiles = TTerrainTiles(Pictures().Image0, Settings); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redraw(TChange::WindowSize);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only the damaged rectangles are copied from Surface, at the same coordinates, then the focus
  // frame is drawn over them.
  for (const QRect& r : event->region()) painter.drawImage(r, images_.Surface, r);
  PaintMapFocus(painter);
}

QColor TForm1::ButtonFace() const { return palette().color(QPalette::Button); }

TWindowColors TForm1::Colors() const {
  return TWindowColors{ButtonFace().rgb(), palette().color(QPalette::WindowText).rgb()};
}

}  // namespace vr
