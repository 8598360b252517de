// The map file commands of the tool strip: save the map, load another in its
// place, lay other maps over it.
#include "core/formats/MapFileName.h"
#include "core/rules/MapMerge.h"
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
      dialogs_.SaveFileName(this, PathToQString(Settings.FileName), MapFilter());
  if (chosen.isEmpty()) return;
  const std::string path = MapSaveName(QStringToPath(chosen));
  if (const auto problem = MapPathProblem(path)) return Report(*problem);
  SaveMapTo(path);
}

bool TForm1::SaveMapTo(const std::string& path) {
  if (const auto question = knownFiles_.QuestionBeforeSaving(path, files_))
    if (!dialogs_.Confirm(this, ToQString(*question))) return false;
  const TSaveResult saved = document_.Save(path);
  Report(saved.Message);
  if (saved.Saved) knownFiles_.Saved(path, files_);
  return saved.Saved;
}

bool TForm1::RefusedPath(const QStringList& chosen) {
  for (const QString& file : chosen) {
    if (const auto problem = MapPathProblem(QStringToPath(file))) {
      Report(*problem);
      return true;
    }
  }
  return false;
}

bool TForm1::SaveBeforeReplacing() {
  if (!document_.Modified()) return true;
  switch (dialogs_.Ask(this, SaveQuestion())) {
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
  const QStringList chosen = dialogs_.OpenFileNames(this, MapFilter());
  if (chosen.isEmpty() || RefusedPath(chosen.mid(0, 1)) || !SaveBeforeReplacing()) return;
  // A file that cannot be read leaves this map, its name, its state, its
  // links and its route as they are.
  const std::string path = QStringToPath(chosen.front());
  const TLoadResult result = document_.LoadWholeMap(path);
  knownFiles_.Loaded(path, result.Recognised, files_);
  Report(result.Message);
  if (!result.Recognised) return;
  ShowRouteTime(std::nullopt);  // the new map has no route
  ShowStatusMessage(Status, QString());
  // An import leaves the map's file as it was, and its journal is this run's.
  if (Settings.FileName == path) OfferRecovery();
}

void TForm1::BitBtn1Click() { MergeCommand(TMergeMode::Overlay); }

void TForm1::fill1Click() { MergeCommand(TMergeMode::Fill); }

void TForm1::MergeCommand(TMergeMode mode) {
  CommitDescription();
  dialogs_.ShowMessage(this, ToQString(u8"На текущую карту будут наложены новые карты из файлов"));
  const QStringList chosen = dialogs_.OpenFileNames(this, MapFilter());
  if (chosen.isEmpty() || RefusedPath(chosen)) return;
  std::vector<std::string> paths;
  for (const QString& file : chosen) paths.push_back(QStringToPath(file));
  // The map stays the file it came from: a merge changes the map, not which
  // file is the player's own.
  const TMergeResult merged = document_.Merge(paths, mode);
  for (size_t i = 0; i < merged.Loads.size(); ++i) {
    const TLoadResult& load = merged.Loads[i];
    knownFiles_.Loaded(paths[i], load.Read() && load.Recognised, files_);
    Report(load.Message);
  }
  const QString done =
      mode == TMergeMode::Overlay
          ? ToQString(u8"Объединено файлов: %1, локаций изменено: %2, строк добавлено: %3")
          : ToQString(u8"Дополнено из файлов: %1, локаций заполнено: %2, строк добавлено: %3");
  ShowStatusMessage(Status, done.arg(merged.Files).arg(merged.Locations).arg(merged.Lines));
}

}  // namespace vr
