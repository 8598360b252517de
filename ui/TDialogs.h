#pragma once
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace vr {

// Every message box, file dialog and modal window of the program goes
// through this, so that tests can answer them.
class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // An information message with one OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // Shows one of the program's own windows modally until it closes; returns
  // its result code.
  virtual int ShowModal(QDialog& window) = 0;
};

// The platform's own boxes.
class TQtDialogs final : public TDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  int ShowModal(QDialog& window) override;
};

}  // namespace vr
