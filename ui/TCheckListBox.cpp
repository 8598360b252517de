#include "ui/TCheckListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vr {

TCheckListBox::TCheckListBox(const QStringList& items, QWidget* parent)
    : QWidget(parent), texts_(items), checked_(items.size(), false) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

void TCheckListBox::SetChecked(int i, bool on) {
  if (i < 0 || i >= Count() || checked_[i] == on) return;
  checked_[i] = on;
  update();
  emit ClickCheck();
}

int TCheckListBox::ItemAt(QPoint p) const {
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
    box.rect = QRect(1, top + 1, 11, 11);
    box.state |= checked_[i] ? QStyle::State_On : QStyle::State_Off;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(15, top, width() - 15, kItemHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(texts_[i], Qt::ElideNone, width() - 15));
  }
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int i = ItemAt(event->position().toPoint());
  if (i >= 0) SetChecked(i, !checked_[i]);
  emit Clicked();
}

}  // namespace vr
