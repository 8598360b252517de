#include "ui/TDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace vr {

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QApplication::applicationName(), text);
}

bool TQtDialogs::Confirm(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QApplication::applicationName(), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int TQtDialogs::ShowModal(QDialog& window) { return window.exec(); }

}  // namespace vr
