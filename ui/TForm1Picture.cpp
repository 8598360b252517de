// "Сохранить изображение...": the main map or the whole world as a PNG file,
// written as safely as a map file.
#include <QBuffer>
#include <QByteArray>
#include <filesystem>

#include "core/view/Animation.h"
#include "render/TMapRenderer.h"
#include "render/WorldPicture.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"
#include "ui/TFormPicture.h"

namespace vr {
namespace {

QString PictureFilter() { return ToQString(u8"Изображения PNG (*.png)"); }

// The dialog's first offer: beside the map file, named after it.
QString PicturePreset(const std::string& mapFile, bool world) {
  std::filesystem::path path(mapFile);
  path.replace_extension();
  path += world ? "-world.png" : ".png";
  return PathToQString(path.string());
}

// What is written is a PNG file whatever name was typed: ".png" is added
// unless the name ends in it, in any case.
QString PictureSaveName(const QString& chosen) {
  return chosen.endsWith(".png", Qt::CaseInsensitive) ? chosen : chosen + ".png";
}

TSaveResult WritePicture(const QImage& picture, const std::string& path, TFileSystem& files) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  TSaveResult result;
  if (picture.isNull() || !picture.save(&buffer, "PNG")) {
    result.Message = u8"Не удалось составить изображение для " + PathToUtf8(path);
    return result;
  }
  TSafeWriter writer(files, path);
  result.Saved = writer.Open(result.Message) &&
                 writer.Put(png.constData(), static_cast<size_t>(png.size()), result.Message) &&
                 writer.Commit(result.Message);
  return result;
}

}  // namespace

void TForm1::image1Click() {
  CommitDescription();
  // The map as it is seen, labels and all, on the window's surface: the
  // status bar covers its last rows. A window with no room for a map offers
  // only the world. Measured again after the dialog, which the window may
  // have been resized behind.
  const auto seen = [this] {
    const QImage& part = images_.imgPart;
    return Geometry().HasMapArea()
               ? QRect(kPanelWidth, 0, part.width(), part.height() - TStatusBar::kHeight)
               : QRect();
  };
  TFormPicture dialog(seen().isEmpty() ? QSize() : seen().size(), this);
  if (dialogs_.ShowModal(dialog) != QDialog::Accepted) return;
  const bool world = dialog.Kind() == TFormPicture::TKind::World || seen().isEmpty();
  QImage picture;
  if (world) {
    picture = WorldPicture(images_.imgMini, dialog.Factor());
  } else {
    // Teleportals, buildings and the marker pin are drawn only by the
    // animation: one step of it, at a tick that draws them all.
    QImage shown = images_.Surface.copy();
    TViewState still = View;
    if (still.AnimTick % 2 != 0) still.AnimTick = NextAnimTick(still.AnimTick);
    MapRenderer().AnimationTick(Geometry(), still, images_.imgPart,
                                TTarget{shown, kMapOrigin});
    picture = shown.copy(seen());
  }
  const QString chosen =
      dialogs_.SaveFileName(this, PicturePreset(Settings.FileName, world), PictureFilter());
  if (chosen.isEmpty()) return;
  const QString name = PictureSaveName(chosen);
  const std::string path = QStringToPath(name);
  if (files_.Exists(path) &&
      !dialogs_.Confirm(this, ToQString(u8"Файл %1 уже существует. Заменить его?").arg(name)))
    return;
  const TSaveResult saved = WritePicture(picture, path, files_);
  Report(saved.Message);
  if (saved.Saved) ShowStatusMessage(Status, ToQString(u8"Изображение сохранено: ") + name);
}

}  // namespace vr
