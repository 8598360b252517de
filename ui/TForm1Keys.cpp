// The keyboard of the main window: the keys of the tool strip's commands and
// of the zoom, the Tab order, and which controls take the wheel.
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>
#include <functional>
#include <initializer_list>
#include <iterator>

#include "ui/TForm1.h"

namespace vr {
namespace {

// An event filter made of a function.
class TEventHook : public QObject {
 public:
  TEventHook(QObject* owner, std::function<bool(QObject*, QEvent*)> filter)
      : QObject(owner), filter_(std::move(filter)) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

 private:
  std::function<bool(QObject*, QEvent*)> filter_;
};

bool CtrlHeld(const QWheelEvent& wheel) { return wheel.modifiers() & Qt::ControlModifier; }

// Left unaccepted and taken from the control, the wheel goes on to the
// control's parents, the panel and then the window, which moves the map.
bool PassOn(QEvent* event) {
  event->ignore();
  return true;
}

}  // namespace

void TForm1::ConnectKeys() {
  for (const auto& [button, key] : ToolBar.Keys) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    // A held key opens one dialog, not one after another.
    shortcut->setAutoRepeat(false);
    // As a press on the button: the description being typed is committed
    // before the command runs.
    connect(shortcut, &QShortcut::activated, this, [this, b = button] {
      FocusKeyCatcher();
      b->click();
    });
  }
  // The keypad's plus and minus come as these keys with the keypad flag,
  // which the shortcuts look past.
  auto* zoomIn = new QShortcut(this);
  zoomIn->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(zoomIn, &QShortcut::activated, this, [this] { ZoomView(1); });
  auto* zoomOut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), this);
  connect(zoomOut, &QShortcut::activated, this, [this] { ZoomView(-1); });

  // The controls that would change a value under a passing wheel take it
  // only while they have the keys, and never with Ctrl, which zooms.
  auto* gate = new TEventHook(this, [](QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    if (static_cast<QWidget*>(watched)->hasFocus() && !CtrlHeld(*static_cast<QWheelEvent*>(event)))
      return false;
    return PassOn(event);
  });
  for (QWidget* control : std::initializer_list<QWidget*>{
           Side.spRadiation, Side.cbDanger, Side.CheckListBox1, Side.CheckListBox2})
    control->installEventFilter(gate);
  // The description scrolls under the wheel; with Ctrl the map zooms.
  auto* ctrlWheel = new TEventHook(this, [](QObject*, QEvent* event) {
    return event->type() == QEvent::Wheel && CtrlHeld(*static_cast<QWheelEvent*>(event)) &&
           PassOn(event);
  });
  Description.Memo1->installEventFilter(ctrlWheel);
  Description.Memo1->viewport()->installEventFilter(ctrlWheel);

  // Tab goes round the map and the panel's controls in the order they are
  // seen. The key catcher stands for the map there: while Tab has given it
  // the keys, the map shows a frame.
  QWidget* const order[] = {Edit1,          Side.CheckListBox1, Side.spRadiation,
                            Side.imgEmpty,  Side.Ground[2],     Side.Ground[3],
                            Side.Ground[1], Side.Ground[0],     Side.eX,
                            Side.eY,        Side.CheckListBox2, Side.cbDanger,
                            Description.Panel7};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::ShowMapFocus(bool shown) {
  if (mapFocusShown_ == shown) return;
  mapFocusShown_ = shown;
  update(QRect(kPanelWidth, 0, width() - kPanelWidth, height()));
}

void TForm1::PaintMapFocus(QPainter& painter) const {
  if (!mapFocusShown_) return;
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(kPanelWidth + 1, 1, width() - kPanelWidth - 2,
                         height() - TStatusBar::kHeight - 2));
}

}  // namespace vr
