#pragma once
#include <map>
#include <optional>
#include <string>

#include "core/base/FileLayer.h"
#include "core/base/Text.h"

namespace vr {

// What the program knows of the map files it read or wrote in this run, so
// that a save never replaces, without asking, a file it could not read (its
// content would be lost unseen) or one that another program changed since.
class TKnownFiles {
 public:
  // After a load: whether the file was read, or could not be opened or
  // read, or was of no known format or version.
  void Loaded(const std::string& path, bool read, const TFileSystem& fs);
  void Saved(const std::string& path, const TFileSystem& fs);
  // The question to ask before a save replaces `path`; nothing when the
  // save may go ahead.
  std::optional<Utf8> QuestionBeforeSaving(const std::string& path,
                                           const TFileSystem& fs) const;

 private:
  struct TKnown {
    bool Unread = false;
    std::optional<TFileStamp> Stamp;  // as last read or written
  };
  std::map<std::string, TKnown> files_;
};

}  // namespace vr
