/*
 * Implements TDialogs with Qt's static message, file and colour dialogs, each titled with the
 * application name, and runs the program's own windows with exec(). Each call blocks until its box
 * or window closes.
 */
#include "ui/TDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QDialog>
#include <QMessageBox>

namespace vr {

void TQtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QApplication::applicationName(), text);
}

bool TQtDialogs::Confirm(QWidget* parent, const QString& text) {
  // Only Yes gives true, so closing the box counts as No.
  return QMessageBox::question(parent, QApplication::applicationName(), text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TAnswer TQtDialogs::Ask(QWidget* parent, const QString& text) {
  // Closing the box or Escape answer Cancel.
  switch (QMessageBox::question(parent, QApplication::applicationName(), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    default:
      return TAnswer::Cancel;
  }
}

QStringList TQtDialogs::OpenFileNames(QWidget* parent, const QString& filter) {
  // With an empty caption and start folder, Qt chooses both; a cancelled dialog gives an empty
  // list.
  return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
}

QString TQtDialogs::SaveFileName(QWidget* parent, const QString& name, const QString& filter) {
  // DontConfirmOverwrite leaves any question about an existing file to the caller.
  return QFileDialog::getSaveFileName(parent, QString(), name, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

std::optional<QColor> TQtDialogs::PickColor(QWidget* parent, const QColor& color) {
  const QColor chosen = QColorDialog::getColor(color, parent);
  // Cancelling gives an invalid colour, which is turned into nothing here.
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}
// exec() returns the code passed to done(), or Rejected when the window is closed.
int TQtDialogs::ShowModal(QDialog& window) { return window.exec(); }

}  // namespace vr
