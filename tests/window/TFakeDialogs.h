#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

#include "ui/TDialogs.h"

namespace vr::test {

// Records every message and dialog and answers each from its own queue; an
// empty queue answers No, or cancels. A modal window is shown and handed to
// onModal, which plays the user's part; a window still open after it is
// closed as by its close box.
class TFakeDialogs final : public TDialogs {
 public:
  QStringList messages;
  QStringList questions;  // of Confirm and Ask alike
  std::deque<bool> answers;
  std::deque<TAnswer> choices;
  // File dialogs: the filters shown, the save dialog's preset names.
  QStringList filters;
  QStringList savePresets;
  std::deque<QStringList> openAnswers;
  std::deque<QString> saveAnswers;
  // The colour dialog: the colours it started from.
  QList<QColor> colorsShown;
  std::deque<std::optional<QColor>> colorAnswers;
  QStringList windows;  // the titles of the modal windows shown
  std::function<void(QDialog&)> onModal;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    questions << text;
    return Take(answers, false);
  }
  TAnswer Ask(QWidget*, const QString& text) override {
    questions << text;
    return Take(choices, TAnswer::Cancel);
  }
  QStringList OpenFileNames(QWidget*, const QString& filter) override {
    filters << filter;
    return Take(openAnswers, QStringList());
  }
  QString SaveFileName(QWidget*, const QString& name, const QString& filter) override {
    filters << filter;
    savePresets << name;
    return Take(saveAnswers, QString());
  }
  std::optional<QColor> PickColor(QWidget*, const QColor& color) override {
    colorsShown << color;
    return Take(colorAnswers, std::optional<QColor>());
  }
  int ShowModal(QDialog& window) override {
    windows << window.windowTitle();
    window.show();
    if (onModal) onModal(window);
    if (window.isVisible()) window.reject();
    return window.result();
  }

 private:
  template <class T>
  static T Take(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T a = std::move(queue.front());
    queue.pop_front();
    return a;
  }
};

}  // namespace vr::test
