#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/base/Text.h"

namespace vr {

// What the command line asks for:
//   virer [--data-folder] [FILE]    virer --help    virer --version
// The toolkit takes none of its own options from it.
struct TCommandLine {
  enum class TAction { Run, Help, Version, Refuse };
  TAction Action = TAction::Run;
  // The map to open instead of config.cfg's, as given; empty for none.
  std::string File;
  // Work in the program's folder under the user's data folder instead of the
  // current folder: what the desktop entry asks for.
  bool DataFolder = false;
  // For Refuse: what is wrong, and where to read more; ends with a newline.
  Utf8 Error;
};

// The arguments after the program's name; the first that settles the answer
// (--help, --version or a mistake) wins.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

Utf8 HelpText();
Utf8 VersionText();

// FILE made absolute against the current folder, so that it still names the
// same file after the program has moved to its data folder. Empty stays
// empty; a path that cannot be made absolute stays as given.
std::string StartFilePath(const std::string& file);

// The program's folder under the user's data folder: $XDG_DATA_HOME/virer,
// or ~/.local/share/virer when XDG_DATA_HOME is unset, empty or relative.
// Nothing when HOME is needed and unset or not absolute either.
std::optional<std::string> DataFolder(const char* xdgDataHome, const char* home);

// Creates that folder if need be and makes it the current folder; the
// message to show when it cannot, the current folder then left as it was.
std::optional<Utf8> EnterDataFolder(const char* xdgDataHome, const char* home);

}  // namespace vr
