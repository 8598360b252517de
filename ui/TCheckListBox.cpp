/*
 * Draws and drives a list of check boxes in fixed 13-pixel rows. Painting lays the items out by
 * index, and ItemAt maps a point back to an index. Clicks, the space bar and outside callers all
 * change state through SetChecked, which repaints and emits ClickCheck. current_ marks the row
 * with the focus frame and is shared by painting, clicks and keys.
 */
#include "ui/TCheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace vr {

TCheckListBox::TCheckListBox(const QStringList& items, QWidget* parent)
    : QWidget(parent), texts_(items), checked_(items.size(), false) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setFocusPolicy(Qt::StrongFocus);
}

void TCheckListBox::SetChecked(int i, bool on) {
  // An index out of range or an unchanged state does nothing and emits nothing, so setting the
  // same state twice signals only once.
  if (i < 0 || i >= Count() || checked_[i] == on) return;
  checked_[i] = on;
  update();
  emit ClickCheck();
}

int TCheckListBox::ItemAt(QPoint p) const {
  // Example: y = 30 gives 30 / 13 = 2, the third item. Division truncates, so y = -5 would give 0
  // without the p.y() >= 0 test.
  const int i = p.y() / kItemHeight;
  return p.y() >= 0 && i < Count() ? i : -1;
}

void TCheckListBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics fm = fontMetrics();
  for (int i = 0; i < Count(); ++i) {
    const int top = i * kItemHeight;
    QStyleOptionButton box;
    box.initFrom(this);
    // The 11-pixel box sits one pixel inside its 13-pixel row, and the text starts at x = 15.
    box.rect = QRect(1, top + 1, 11, 11);
    box.state |= checked_[i] ? QStyle::State_On : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(15, top, width() - 15, kItemHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(texts_[i], Qt::ElideNone, width() - 15));
  }
  // In an empty list current_ 0 is not below Count() 0, so no frame is drawn.
  if (hasFocus() && current_ < Count()) {
    // A dotted frame round the text: not every style draws a focus frame.
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The frame starts at x = 14, just left of the text, and is one pixel shorter than the row.
    painter.drawRect(QRect(14, current_ * kItemHeight, width() - 15, kItemHeight - 1));
  }
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // A click below the last item toggles nothing, but Clicked is still emitted.
  const int i = ItemAt(event->position().toPoint());
  if (i >= 0) {
    current_ = i;
    // The new state always differs from the old one here, so every click on an item emits
    // ClickCheck.
    SetChecked(i, !checked_[i]);
    update();
  }
  emit Clicked();
}

void TCheckListBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      // Up or Left at the first item stays at 0.
      current_ = std::max(current_ - 1, 0);
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      current_ = std::min(current_ + 1, Count() - 1);
      break;
    case Qt::Key_Home:
      current_ = 0;
      break;
    case Qt::Key_End:
      current_ = Count() - 1;
      break;
    case Qt::Key_Space:
      // The space bar toggles through SetChecked, so it emits ClickCheck just as a click does.
      if (current_ >= 0 && current_ < Count()) SetChecked(current_, !Checked(current_));
      break;
    default:
      // Other keys go to QWidget and skip the repaint below.
      QWidget::keyPressEvent(event);
      return;
  }
  update();
}

void TCheckListBox::focusInEvent(QFocusEvent* event) {
  // Repaints so that the focus frame appears or vanishes with the focus.
  update();
  QWidget::focusInEvent(event);
}

void TCheckListBox::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace vr
