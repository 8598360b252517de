// Writes the program's icon into an icon theme folder, one PNG per size:
//   make_icons FOLDER NAME  ->  FOLDER/16x16/apps/NAME.png ...
#include <QDir>
#include <QString>
#include <cstdio>

#include "render/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icons FOLDER NAME\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]), name = QString::fromLocal8Bit(argv[2]);
  for (const int size : vr::kAppIconSizes) {
    const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = dir + "/" + name + ".png";
    if (!QDir().mkpath(dir) || !vr::DrawAppIcon(size).save(file, "PNG")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", file.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
