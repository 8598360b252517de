#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/FileLayer.h"

namespace vr {

// What a file held at one time: whether it was there, how many bytes and
// their hash. Unlike a stamp, it stays the same when the bytes do: a copy
// of the file, or one moved to another disk, is the same file.
struct TFileIdentity {
  bool Exists = false;
  uint64_t Length = 0;
  uint64_t Hash = 0;
  bool operator==(const TFileIdentity&) const = default;

  // Reads the whole file; nothing when it is there but cannot be read.
  static std::optional<TFileIdentity> Of(TFileSystem& fs, const std::string& path);
};

}  // namespace vr
