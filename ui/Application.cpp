#include "ui/Application.h"

#include <QApplication>
#include <QPixmap>
#include <QSessionManager>

#include "render/AppIcon.h"
#include "ui/ProgramInfo.h"

namespace vr {

QIcon AppIcon() {
  QIcon icon;
  for (const int size : kAppIconSizes) icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
  return icon;
}

void SetUpApplication() {
  QApplication::setApplicationName("vi rer");
  QApplication::setApplicationVersion(kProgramVersion);
  // Wayland compositors find the entry, and with it the icon, by this name.
  QGuiApplication::setDesktopFileName(kDesktopId);
  QApplication::setWindowIcon(AppIcon());
#if QT_CONFIG(sessionmanager)
  // The program keeps its state in config.cfg, and its command line takes
  // none of the toolkit's options: a session manager must not start it again
  // with "-session".
  QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp,
                   [](QSessionManager& manager) {
                     manager.setRestartHint(QSessionManager::RestartNever);
                   });
#endif
}

}  // namespace vr
