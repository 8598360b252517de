#include "ui/TClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vr {

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
  else QLabel::mousePressEvent(event);
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  // A held key presses once, as it does a push button.
  if (press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // Over the picture, dotted as the check lists' frame.
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TClickLabel::focusInEvent(QFocusEvent* event) {
  update();
  QLabel::focusInEvent(event);
}

void TClickLabel::focusOutEvent(QFocusEvent* event) {
  update();
  QLabel::focusOutEvent(event);
}

}  // namespace vr
