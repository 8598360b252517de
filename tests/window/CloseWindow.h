#pragma once
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace vr::test {

// Closes a window as its close box does; true when it closed.
inline bool CloseWindow(QWidget& window) {
  QCloseEvent event;
  QCoreApplication::sendEvent(&window, &event);
  return event.isAccepted();
}

}  // namespace vr::test
