/*
 * Identifies a file by streaming its bytes through THash64 in 64 KiB reads while summing their
 * count into Length.
 */
#include "core/base/TFileIdentity.h"

#include <memory>

#include "core/base/THash64.h"

namespace vr {

std::optional<TFileIdentity> TFileIdentity::Of(TFileSystem& fs, const std::string& path) {
  // A missing file is a valid answer: Exists false with zero length and hash, which compares
  // unequal to any file that exists.
  if (!fs.Exists(path)) return TFileIdentity{};
  Utf8 error;
  const std::unique_ptr<TReadFile> file = fs.OpenRead(path, error);
  if (!file) return std::nullopt;
  TFileIdentity identity{true, 0, 0};
  THash64 hash;
  auto buf = std::make_unique<char[]>(1 << 16);
  for (;;) {
    const long n = file->Read(buf.get(), 1 << 16, error);
    // A failed read gives no identity at all rather than one of the bytes seen so far.
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    hash.Add(buf.get(), static_cast<size_t>(n));
    identity.Length += static_cast<uint64_t>(n);
  }
  identity.Hash = hash.Value();
  return identity;
}

}  // namespace vr
