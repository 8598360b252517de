// The map the program opens with.
#include <QSignalBlocker>

#include "core/rules/FileCommands.h"
#include "ui/TForm1.h"

namespace vr {

void TForm1::LoadStartMap() {
  // Everything is drawn once after it.
  const QSignalBlocker quiet(Document_);
  // The file named on the command line takes the place of config.cfg's; one
  // that cannot be read is said so, and config.cfg's map opens instead.
  if (!StartFile_.empty()) {
    if (const auto problem = MapPathProblem(StartFile_)) {
      Report(*problem);
    } else {
      Document_.RemoveSaveLeftovers(StartFile_);
      if (LoadMapFile(StartFile_)) return OfferRecovery();
    }
    if (StartFile_ == Settings.FileName) return;  // said once is enough
  }
  const std::string path = Settings.FileName;
  if (const std::optional<TLoadResult> result = Document_.OpenStartUpMap()) {
    KnownFiles_.Loaded(path, result->recognised, Files_);
    Report(result->message);
  }
  OfferRecovery();
}

bool TForm1::LoadMapFile(const std::string& path) {
  // As the load command: a file this program cannot read, or of a later
  // version, is said so, and its name stays so that a save asks first.
  // `path` is copied: the load changes the current map file's name, which
  // it may be.
  const std::string file = path;
  const TLoadResult result = Document_.LoadWholeMap(file);
  KnownFiles_.Loaded(file, result.recognised, Files_);
  Report(result.message);
  return result.recognised;
}

}  // namespace vr
