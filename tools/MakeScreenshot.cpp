// Draws the main window off-screen with a map opened as from the command
// line, and writes it to a PNG file; the README's picture is made this way.
//   make_screenshot MAP OUT.png WIDTH HEIGHT [TOX TOY]
// With TOX TOY, the route command runs from the marker to that location, so
// that the picture shows a route too. Started in an empty folder of its own,
// it reads no config.cfg and leaves none. Any message the window would show
// is printed instead, and the picture is not written.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/Application.h"
#include "ui/CommandLine.h"
#include "ui/TDialogs.h"
#include "ui/TForm1.h"
#include "ui/TForm4.h"

namespace {

// Answers every question as a user who only looks: no, cancel, nothing
// chosen; the route dialog gets the end point.
class TLookingDialogs final : public vr::TDialogs {
 public:
  QStringList messages;
  QString routeToX, routeToY;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& text) override {
    messages << text;
    return false;
  }
  vr::TAnswer Ask(QWidget*, const QString& text) override {
    messages << text;
    return vr::TAnswer::Cancel;
  }
  QStringList OpenFileNames(QWidget*, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  std::optional<QColor> PickColor(QWidget*, const QColor&) override { return std::nullopt; }
  int ShowModal(QDialog& window) override {
    auto* route = qobject_cast<vr::TForm4*>(&window);
    if (route == nullptr) return QDialog::Rejected;
    route->Edit3->setText(routeToX);
    route->Edit4->setText(routeToY);
    route->Edit1Change();
    return route->BitBtn2->isEnabled() ? int{vr::TForm4::kFind} : int{QDialog::Rejected};
  }
};

int Fail(const QString& text) {
  std::fprintf(stderr, "make_screenshot: %s\n", text.toLocal8Bit().constData());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr, "usage: make_screenshot MAP OUT.png WIDTH HEIGHT [TOX TOY]\n");
    return 2;
  }
  const std::string map = vr::StartFilePath(argv[1]);
  const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  QApplication app(argc, argv);
  vr::SetUpApplication();
  QTemporaryDir work;
  if (!work.isValid() || !QDir::setCurrent(work.path())) return Fail("no folder to work in");

  TLookingDialogs dialogs;
  vr::TForm1 form(dialogs, vr::LocalFileSystem(), map);
  // One step of the animation, always the same: it draws the marker pin.
  form.Timer1.stop();
  form.resize(width, height);
  form.show();
  QApplication::processEvents();
  if (argc == 7) {
    dialogs.routeToX = argv[5];
    dialogs.routeToY = argv[6];
    form.bLogisticClick();
  }
  form.Timer1Timer();
  QApplication::processEvents();
  if (!dialogs.messages.isEmpty()) return Fail(dialogs.messages.join("\n"));
  if (!form.grab().save(out, "PNG")) return Fail("cannot write " + out);
  return 0;
}
