/*
 * Starts the Qt application, shows the main window maximized with the Qt dialogs, and runs the
 * event loop.
 */
#include <QApplication>

#include "app/TDialogs.h"
#include "app/TForm1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vi rer");
  vr::TQtDialogs dialogs;
  vr::TForm1 form(dialogs);
  form.showMaximized();
  // The event loop's exit code becomes the process's.
  return app.exec();
}
