#include <QApplication>

#include "app/TForm1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vi rer");
  QApplication::setApplicationDisplayName("vi rer");
  vr::TForm1 form;
  form.showMaximized();
  return app.exec();
}
