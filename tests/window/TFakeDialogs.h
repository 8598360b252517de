#pragma once
#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

#include "ui/TDialogs.h"

namespace vr::test {

// Records every message and answers questions from a queue (No when empty).
// A modal window is shown and handed to onModal, which plays the user's part;
// a window still open after it is closed as by its close box.
class TFakeDialogs final : public TDialogs {
 public:
  QStringList messages;
  QStringList questions;
  std::deque<bool> answers;
  QStringList windows;  // the titles of the modal windows shown
  std::function<void(QDialog&)> onModal;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    questions << text;
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  int ShowModal(QDialog& window) override {
    windows << window.windowTitle();
    window.show();
    if (onModal) onModal(window);
    if (window.isVisible()) window.reject();
    return window.result();
  }
};

}  // namespace vr::test
