// The map file commands of the tool strip: save the map, load another in its
// place, lay other maps over it.
#include "core/rules/FileCommands.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

// Many map files on this system have no dot in their names: the second entry
// shows every file.
QString MapFilter() { return QString::fromUtf8("Карты (*.rq*);;All files (*)"); }

}  // namespace

void TForm1::BitBtn2Click() {
  CommitDescription();
  const QString chosen =
      Dialogs_.SaveFileName(this, PathToQString(Settings.FileName), MapFilter());
  if (chosen.isEmpty()) return;
  Report(Map_->SaveToFile(MapSaveName(QStringToPath(chosen)), Settings.FileName, Files_).message);
}

bool TForm1::SaveBeforeReplacing() {
  if (!Map_->Modified) return true;
  switch (Dialogs_.Ask(this, SaveQuestion())) {
    case TAnswer::Yes:
      return SaveCurrentMap();
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
      break;
  }
  return false;
}

void TForm1::BitBtn3Click() {
  CommitDescription();
  const QStringList chosen = Dialogs_.OpenFileNames(this, MapFilter());
  if (chosen.isEmpty() || !SaveBeforeReplacing()) return;
  // A file that cannot be read leaves this map, its name, its state, its
  // links and its route as they are.
  const TLoadResult result =
      Map_->LoadWholeMap(QStringToPath(chosen.front()), Settings.FileName, Files_);
  Report(result.message);
  if (!result.recognised) return;
  ShowRouteTime(std::nullopt);  // the new map has no route
  Redraw(TChange::WholeMap);
}

void TForm1::BitBtn1Click() {
  CommitDescription();
  Dialogs_.ShowMessage(this, ToQString(u8"На текущую карту будут наложены новые карты из файлов"));
  const QStringList chosen = Dialogs_.OpenFileNames(this, MapFilter());
  if (chosen.isEmpty()) return;
  // Each own-format file read marks the map unmodified, but the merged map
  // is saved nowhere: edits made before it, and imports, must still be
  // offered for saving at close.
  bool modified = Map_->Modified;
  for (const QString& file : chosen) {
    const TLoadResult result = Map_->LoadFromFile(QStringToPath(file), Settings.FileName, Files_);
    modified = modified || Map_->Modified;
    Report(result.message);
    if (!result.Read()) break;  // the files after it are not read
  }
  Map_->Modified = modified;
  Redraw(TChange::WholeMap);
}

}  // namespace vr
