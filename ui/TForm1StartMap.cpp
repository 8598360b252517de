// The map the program opens with.
#include <QSignalBlocker>

#include "ui/TForm1.h"

namespace vr {

void TForm1::LoadStartMap() {
  // Everything is drawn once after it.
  const QSignalBlocker quiet(document_);
  // The file named on the command line takes the place of config.cfg's; one
  // that cannot be read is said so, and config.cfg's map opens instead.
  if (!startFile_.empty()) {
    if (const auto problem = MapPathProblem(startFile_)) Report(*problem);
    else if (OpenStartUpMap(startFile_, true)) return;
    if (startFile_ == Settings.FileName) return;  // said once is enough
  }
  OpenStartUpMap(Settings.FileName, false);
}

bool TForm1::OpenStartUpMap(const std::string& path, bool named) {
  // As the load command: a file this program cannot read, or of a later
  // version, is said so, and its name stays so that a save asks first.
  // `path` is copied: the load changes the current map file's name, which
  // it may be.
  const std::string file = path;
  const std::optional<TLoadResult> result = document_.OpenStartUpMap(file, named);
  if (result) {
    knownFiles_.Loaded(file, result->Recognised, files_);
    Report(result->Message);
  }
  // An import leaves the map's file as it was, and its journal is this run's.
  if (Settings.FileName == file) OfferRecovery();
  return result && result->Recognised;
}

}  // namespace vr
