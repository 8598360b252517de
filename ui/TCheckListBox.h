#pragma once
#include <QStringList>
#include <QWidget>
#include <vector>

namespace vr {

// A compact list of check boxes, 13 pixels an item, as narrow as the side
// panel needs; the toolkit's own list leaves too little room for the text.
// A press takes the focus; then the arrow keys move between the items and
// the space bar toggles the one in the focus frame.
class TCheckListBox : public QWidget {
  Q_OBJECT

 public:
  TCheckListBox(const QStringList& items, QWidget* parent);

  int Count() const { return static_cast<int>(texts_.size()); }
  QString Text(int i) const { return texts_[i]; }
  bool Checked(int i) const { return checked_[i]; }
  // Emits ClickCheck when the state changes, as a click would.
  void SetChecked(int i, bool on);
  // The item whose box a click at this point toggles, or -1.
  int ItemAt(QPoint p) const;

  static constexpr int kItemHeight = 13;

 signals:
  void ClickCheck();  // a box was toggled, by a click, a key or SetChecked
  void Clicked();     // the list was clicked, after any toggle

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QStringList texts_;
  std::vector<bool> checked_;
  int current_ = 0;
};

}  // namespace vr
