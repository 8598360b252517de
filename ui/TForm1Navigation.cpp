// Moving the current location and the views: the mouse, the keys, the
// coordinate boxes, the marker, the mark and the context menu.
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <initializer_list>

#include "core/rules/Navigation.h"
#include "core/view/MinimapGeometry.h"
#include "core/view/TGeometry.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

bool InMainMap(int x, int y) { return x >= kMapPressLeft && y >= kMapPressTop; }

// The arrow key of a key press, or nothing for any other key.
std::optional<TArrowKey> ArrowKeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return TArrowKey::Left;
    case Qt::Key_Up: return TArrowKey::Up;
    case Qt::Key_Right: return TArrowKey::Right;
    case Qt::Key_Down: return TArrowKey::Down;
    default: return std::nullopt;
  }
}

}  // namespace

TGeometry TForm1::Geometry() const { return TGeometry(width(), height(), Settings.Scale, View); }

void TForm1::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseDown(event->button(), p.x(), p.y());
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->buttons() & Qt::LeftButton) FormMouseDrag(p.x(), p.y());
  FormMouseMove(p.x(), p.y());
}

void TForm1::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FormMouseUp(p.x(), p.y());
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is a press too.
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FormDblClick(p.x(), p.y());
  FormMouseDown(event->button(), p.x(), p.y());
}

void TForm1::wheelEvent(QWheelEvent* event) {
  const int notches = TakeWheelNotches(wheelAngle_, event->angleDelta().y());
  if (event->modifiers() & Qt::ControlModifier) {
    const QPoint p = event->position().toPoint();
    if (notches != 0) ZoomView(notches, TPixel{p.x(), p.y()});
  } else if (notches < 0) {
    FormMouseWheelDown(-notches);
  } else if (notches > 0) {
    FormMouseWheelUp(notches);
  }
  event->ignore();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  if (watched == Edit1 || watched == Side.spRadiation) {
    // The key catcher's text means nothing, and the radiation box is a
    // value of the map: there the keys undo the map, not the typing.
    if (type == QEvent::ShortcutOverride && IsHistoryKey(*static_cast<QKeyEvent*>(event)))
      return true;
    if (watched == Side.spRadiation) return QWidget::eventFilter(watched, event);
  }
  if (watched == Description.Memo1) {
    if (type == QEvent::FocusIn) Memo1Enter();
    else if (type == QEvent::FocusOut) Memo1Exit();
  } else if (watched == Edit1) {
    if (type == QEvent::FocusIn) {
      // The map reached by Tab shows that it has the keys.
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      ShowMapFocus(why == Qt::TabFocusReason || why == Qt::BacktabFocusReason);
    } else if (type == QEvent::FocusOut) {
      ShowMapFocus(false);
    } else if (type == QEvent::ShortcutOverride) {
      // Nothing is typed into the key catcher: the window's keys win over a
      // line edit's own, such as Ctrl+E, which is End on X11.
      return true;
    } else if (type == QEvent::KeyPress) {
      if (const auto arrow = ArrowKeyOf(static_cast<QKeyEvent*>(event)->key()))
        Edit1KeyDown(*arrow);
    }
  } else if (watched == Side.Panel1 || watched == Description.Panel2 ||
             watched == Status.StatusBar1) {
    // The panels are controls of their own: what their controls leave of a
    // press must not reach the map under them.
    if (press || type == QEvent::MouseButtonRelease) return true;
  } else if (press) {
    // A control that does not take the focus itself: it acts only after a
    // description being typed has been committed.
    FocusKeyCatcher();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::WatchControls() {
  Description.Memo1->installEventFilter(this);
  Edit1->installEventFilter(this);
  Side.spRadiation->installEventFilter(this);
  // Controls that act on a press without taking the focus (see eventFilter).
  // The check lists take it, as a press on any list does.
  for (QWidget* control : ToolBar.Buttons()) control->installEventFilter(this);
  for (QWidget* control :
       std::initializer_list<QWidget*>{Side.imgEmpty, Side.Ground[0], Side.Ground[1],
                                       Side.Ground[2], Side.Ground[3], Side.cbDanger,
                                       Description.Panel7})
    control->installEventFilter(this);
  // The panels, for what their controls leave of a press.
  for (QWidget* panel :
       std::initializer_list<QWidget*>{Side.Panel1, Description.Panel2, Status.StatusBar1})
    panel->installEventFilter(this);
}

void TForm1::FocusKeyCatcher() {
  // Taking the focus commits a description being edited to the location it
  // was typed for.
  Edit1->clear();
  Edit1->setFocus(Qt::MouseFocusReason);
  ShowMapFocus(false);
}

void TForm1::FormMouseDown(Qt::MouseButton button, int x, int y) {
  FocusKeyCatcher();
  if (InMinimapClickArea(x, y)) {
    const TLocation m = MinimapPixelToLocation(View, x, y);
    View.ViewCenterX = View.CurrentX = m.X;
    View.ViewCenterY = View.CurrentY = m.Y;
    document_.ViewChanged(TChange::View);
    return;
  }
  if (const auto step = MinimapArrowAt(x, y)) {
    ScrollMinimap(View, step->Dx, step->Dy);
    document_.ViewChanged(TChange::MinimapOrigin);
  }
  if (!InMainMap(x, y)) return;
  const TGeometry g = Geometry();
  const TLocation at = g.MapPixelToLocation(x, y);
  if (button == Qt::LeftButton) {
    View.CurrentX = WrapCoord(at.X);
    View.CurrentY = WrapCoord(at.Y);
    mapDrag_ = TLocation{};
    document_.ViewChanged(TChange::CurrentLocation);
  } else if (button == Qt::RightButton) {
    ShowPopupMenu(WrapCoord(at.X), WrapCoord(at.Y));
  }
}

void TForm1::FormMouseMove(int x, int y) {
  if (InMainMap(x, y)) {
    const TLocation at = Geometry().MapPixelToLocation(x, y);
    const int hx = WrapCoord(at.X), hy = WrapCoord(at.Y);
    setWindowTitle(QString("[%1/%2]").arg(hx).arg(hy));
    Status.Panels[1]->setText(QString::number(hx));
    Status.Panels[2]->setText(QString::number(hy));
    QString text;
    for (const std::string_view line : document_.Map().Lines(hx, hy))
      text += " " + Cp1251ToQString(line);
    Status.Panels[0]->setText(text);
  } else if (InMinimapClickArea(x, y)) {
    const TLocation m = MinimapPixelToLocation(View, x, y);
    setWindowTitle(QString("[%1/%2]").arg(m.X).arg(m.Y));
  }
}

void TForm1::FormMouseDrag(int x, int y) {
  if (!mapDrag_) return;
  const TLocation shown{View.ViewCenterX, View.ViewCenterY};
  UndoMapDrag();
  // The release rule, from the view the press left; outside the map a
  // release moves nothing.
  if (InMainMap(x, y)) {
    const TLocation from{View.ViewCenterX, View.ViewCenterY};
    const TLocation at = Geometry().MapPixelToLocation(x, y);
    if (DragMap(View, WrapCoord(at.X), WrapCoord(at.Y)))
      mapDrag_ = TLocation{static_cast<int>(int64_t{from.X} - View.ViewCenterX),
                           static_cast<int>(int64_t{from.Y} - View.ViewCenterY)};
  }
  if (View.ViewCenterX != shown.X || View.ViewCenterY != shown.Y) document_.ViewChanged(TChange::ViewCentre);
}

void TForm1::UndoMapDrag() {
  // Added back rather than remembered, so that the wheel or a zoom during the
  // drag stays.
  View.ViewCenterX = static_cast<int32_t>(int64_t{View.ViewCenterX} + mapDrag_->X);
  View.ViewCenterY = static_cast<int32_t>(int64_t{View.ViewCenterY} + mapDrag_->Y);
  *mapDrag_ = TLocation{};
}

void TForm1::FormMouseUp(int x, int y) {
  // The release decides from the view the press left, as if nothing had been
  // shown meanwhile; the last picture shown is the one it gives.
  bool shifted = false;
  if (mapDrag_) {
    shifted = *mapDrag_ != TLocation{};
    UndoMapDrag();
    mapDrag_.reset();
  }
  bool moved = false;
  if (InMainMap(x, y)) {
    const TLocation at = Geometry().MapPixelToLocation(x, y);
    moved = DragMap(View, WrapCoord(at.X), WrapCoord(at.Y));
  } else if (InMinimapClickArea(x, y)) {
    const TLocation m = MinimapPixelToLocation(View, x, y);
    moved = DragMinimap(View, m.X, m.Y);
  }
  if (moved) document_.ViewChanged(TChange::View);
  else if (shifted) document_.ViewChanged(TChange::ViewCentre);
}

void TForm1::FormDblClick(int x, int y) {
  if (InMainMap(x, y)) {
    View.MarkerX = View.CurrentX;
    View.MarkerY = View.CurrentY;
  }
}

void TForm1::FormMouseWheelDown(int notches) {
  View.ViewCenterY = WrapCoord(int64_t{View.ViewCenterY} - notches);
  document_.ViewChanged(TChange::ViewCentre);
}

void TForm1::FormMouseWheelUp(int notches) {
  View.ViewCenterY = WrapCoord(int64_t{View.ViewCenterY} + notches);
  document_.ViewChanged(TChange::ViewCentre);
}

void TForm1::ZoomView(int steps, std::optional<TPixel> pointer) {
  const TPixel anchor = ZoomAnchor(Geometry(), View, height() - TStatusBar::kHeight, pointer);
  if (Zoom(Settings.Scale, View, width(), height(), steps, anchor)) document_.ViewChanged(TChange::ViewCentre);
}

void TForm1::Edit1KeyDown(TArrowKey key) {
  const TGeometry g = Geometry();
  const int moves = ArrowKey(View, key, g.HalfCols, g.HalfRows);
  // The minimap panel changes only when the view centre moved.
  Redraw(moves > 0 ? TChange::View : TChange::CurrentLocation);
}

void TForm1::eXChange() {
  if (View.Updating) return;
  const auto target = ReadCoordinateBoxes(QStringToCp1251(Side.eX->text()),
                                          QStringToCp1251(Side.eY->text()), View.CurrentX,
                                          View.CurrentY);
  if (!target) return;
  GoToLocation(View, target->first, target->second);
  document_.ViewChanged(TChange::Jump);
}

void TForm1::BitBtn6Click() {
  View.Updating = true;
  Side.eX->setText(QString::number(View.MarkerX));
  Side.eY->setText(QString::number(View.MarkerY));
  View.Updating = false;
  eXChange();
}

void TForm1::Panel7Click() { document_.ToggleMark(View.CurrentX, View.CurrentY); }

void TForm1::bExcelClick() { dialogs_.ShowMessage(this, ToQString(u8"Не в этой версии :)")); }

void TForm1::BuildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  test1 = PopupMenu1->addAction(ToQString(u8"Локация [0/0]"));
  test1->setObjectName("test1");
  work1 = PopupMenu1->addAction(ToQString(u8"Найти короткий путь ..."));
  work1->setObjectName("work1");
  connect(work1, &QAction::triggered, this, &TForm1::work1Click);
  connect(test1, &QAction::triggered, this, [this] { N001Click(test1); });
  for (int i = 0; i < kMaxPortalJumps; ++i) {
    QAction* item = PopupMenu1->addAction(ToQString(u8"Перейти в [0/0]"));
    item->setObjectName(QString("N00%1").arg(i + 1));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, item] { N001Click(item); });
    N00[i] = item;
  }
  fill1 = PopupMenu1->addAction(ToQString(u8"Дополнить карту..."));
  fill1->setObjectName("fill1");
  fill1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  // Also without the menu open.
  addAction(fill1);
  connect(fill1, &QAction::triggered, this, &TForm1::fill1Click);
  image1 = PopupMenu1->addAction(ToQString(u8"Сохранить изображение..."));
  image1->setObjectName("image1");
  image1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  addAction(image1);
  connect(image1, &QAction::triggered, this, &TForm1::image1Click);
  BuildHistoryActions();
}

void TForm1::ShowPopupMenu(int lx, int ly) {
  setWindowTitle(QString::fromStdString(FormatDistance(lx, ly)));
  test1->setText(ToQString(u8"Локация [") + QString("%1/%2]").arg(lx).arg(ly));
  for (QAction* item : N00) item->setVisible(false);
  const std::vector<TPortalLink> jumps = PortalJumps(document_.Map(), lx, ly);
  for (size_t k = 0; k < jumps.size(); ++k) {
    N00[k]->setText(ToQString(u8"Перейти в [") +
                    QString("%1/%2]").arg(jumps[k].ToX).arg(jumps[k].ToY));
    N00[k]->setVisible(true);
  }
  PopupMenu1->popup(QCursor::pos());
}

void TForm1::N001Click(QAction* item) {
  View.Updating = true;
  if (const auto parts = SplitLocationCaption(QStringToCp1251(item->text()))) {
    Side.eX->setText(Cp1251ToQString(parts->first));
    Side.eY->setText(Cp1251ToQString(parts->second));
  }
  View.Updating = false;
  eXChange();
}

}  // namespace vr
