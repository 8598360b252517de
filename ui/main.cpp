#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/QtTranslation.h"
#include "ui/TDialogs.h"
#include "ui/TForm1.h"

int main(int argc, char** argv) {
  // Without a display the toolkit would abort with a trace; say it plainly.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "vi rer needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("vi rer");
  // The standard dialogs speak the language of the rest of the window.
  const auto translation = vr::LoadQtTranslation(QLocale::system());
  vr::TQtDialogs dialogs;
  vr::TForm1 form(dialogs);
  form.showMaximized();
  return app.exec();
}
