#include "ui/TForm4.h"

#include <QLabel>
#include <QShowEvent>

#include "core/rules/TRouteSearch.h"
#include "ui/PixelLayout.h"
#include "ui/QtText.h"

namespace vr {
namespace {

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, 56, 21);
  return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const Utf8& text, QRect rect) {
  auto* b = new QPushButton(ToQString(text), parent);
  b->setObjectName(name);
  b->setGeometry(rect);
  // Enter presses the button that has the focus; from an edit it presses
  // the default, "Найти путь".
  b->setAutoDefault(true);
  return b;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("Form4");
  UsePixelLayoutFont(*this);
  setWindowTitle(ToQString(u8"Поиск пути"));
  setFixedSize(236, 128);
  // Centred on the main window; the toolkit's own placement allows for
  // window frames that may not be there.
  move(parent->geometry().center() - rect().center());

  (new QLabel(ToQString(u8"Стартовая локация"), this))->setGeometry(8, 6, 220, 16);
  Edit1 = Edit(this, "Edit1", 8, 24);
  Edit2 = Edit(this, "Edit2", 72, 24);
  (new QLabel(ToQString(u8"Конечная локация"), this))->setGeometry(8, 52, 220, 16);
  Edit3 = Edit(this, "Edit3", 8, 70);
  Edit4 = Edit(this, "Edit4", 72, 70);
  BitBtn2 = Button(this, "BitBtn2", u8"Найти путь", QRect(136, 22, 92, 25));
  BitBtn2->setDefault(true);
  BitBtn1 = Button(this, "BitBtn1", u8"Очистить карту", QRect(136, 68, 92, 25));

  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
    connect(edit, &QLineEdit::textChanged, this, &TForm4::Edit1Change);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kFind); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(kClear); });
}

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window gets its focus without a Tab, which would select: typing
  // must replace the number offered, not add to it.
  // A window brought back from the task bar keeps what it had.
  if (event->spontaneous()) return;
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm4::Edit1Change() {
  BitBtn2->setEnabled(CanSearchRoute(QStringToCp1251(Edit1->text()), QStringToCp1251(Edit2->text()),
                                     QStringToCp1251(Edit3->text()), QStringToCp1251(Edit4->text())));
}

}  // namespace vr
