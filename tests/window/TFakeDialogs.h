#pragma once
#include <QStringList>
#include <deque>

#include "ui/TDialogs.h"

namespace vr::test {

// Records every message and answers questions from a queue (No when empty).
class TFakeDialogs final : public TDialogs {
 public:
  QStringList messages;
  QStringList questions;
  std::deque<bool> answers;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    questions << text;
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace vr::test
