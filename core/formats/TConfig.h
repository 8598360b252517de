#pragma once
#include <optional>
#include <string>

#include "core/base/FileLayer.h"
#include "core/base/Text.h"
#include "core/view/Settings.h"
#include "core/view/TViewState.h"

namespace vr {

struct TConfigResult {
  bool Ok = false;  // the file existed and was read to its end
  Utf8 Message;     // to be shown; empty when there is nothing to say
};

// config.cfg: the settings and the four persisted view values.
class TConfig {
 public:
  std::string WorkDir;  // the current directory at start-up
  // config.cfg in the working folder.
  std::string FilePath() const { return WorkDir + "/config.cfg"; }

  TConfigResult LoadFromFile(const std::string& path, TSettings& settings, TViewState& view,
                             TFileSystem& fs = LocalFileSystem()) const;
  // Replaces the file only when all of it was written.
  TSaveResult SaveToFile(const std::string& path, const TSettings& settings,
                         const TViewState& view, TFileSystem& fs = LocalFileSystem()) const;
};

// config.cfg keeps the current map file on one line: a path with a line
// break in it cannot be kept, and the next start would look for another
// file. The message to refuse such a path with, or nothing.
std::optional<Utf8> MapPathProblem(const std::string& path);

}  // namespace vr
