/*
 * Records, for each path, whether its last load failed and the file stamp seen at its last read or
 * write. Before a save, these are compared with the file on disk to decide whether to ask first.
 */
#include "core/rules/TKnownFiles.h"

namespace vr {

void TKnownFiles::Loaded(const std::string& path, bool read, const TFileSystem& fs) {
  // A failed load stores no stamp and marks the file unread, so saving over it asks even when the
  // file is unchanged.
  files_[path] = read ? TKnown{false, fs.Stamp(path)} : TKnown{true, std::nullopt};
}

void TKnownFiles::Saved(const std::string& path, const TFileSystem& fs) {
  files_[path] = TKnown{false, fs.Stamp(path)};
}

std::optional<Utf8> TKnownFiles::QuestionBeforeSaving(const std::string& path,
                                                      const TFileSystem& fs) const {
  const std::optional<TFileStamp> now = fs.Stamp(path);
  if (!now) return std::nullopt;  // nothing there to lose
  const auto known = files_.find(path);
  if (known == files_.end()) return std::nullopt;
  if (known->second.Unread)
    return u8"Файл " + PathToUtf8(path) + u8" не был прочитан. Заменить его?";
  if (known->second.Stamp != now)
    return u8"Файл " + PathToUtf8(path) + u8" изменён другой программой. Заменить его?";
  return std::nullopt;
}

}  // namespace vr
