#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace vr {

// The answers of a question that may also be closed unanswered.
enum class TAnswer { Yes, No, Cancel };

// Every message box, file dialog and modal window of the program goes
// through this, so that tests can answer them.
class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // An information message with one OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No that can be closed instead of answered.
  virtual TAnswer Ask(QWidget* parent, const QString& text) = 0;
  // Files to read, one or several; empty when the dialog was cancelled.
  // `filter` is in the toolkit's form, entries separated by ";;".
  virtual QStringList OpenFileNames(QWidget* parent, const QString& filter) = 0;
  // The name to write to, the dialog preset to `name`; empty when cancelled.
  // An existing file is not asked about.
  virtual QString SaveFileName(QWidget* parent, const QString& name, const QString& filter) = 0;
  // The colour chosen, starting from `color`; nothing when cancelled.
  virtual std::optional<QColor> PickColor(QWidget* parent, const QColor& color) = 0;
  // Shows one of the program's own windows modally until it closes; returns
  // its result code.
  virtual int ShowModal(QDialog& window) = 0;
};

// The platform's own boxes.
class TQtDialogs final : public TDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  TAnswer Ask(QWidget* parent, const QString& text) override;
  QStringList OpenFileNames(QWidget* parent, const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& name, const QString& filter) override;
  std::optional<QColor> PickColor(QWidget* parent, const QColor& color) override;
  int ShowModal(QDialog& window) override;
};

}  // namespace vr
