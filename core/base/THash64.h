#pragma once
#include <cstddef>
#include <cstdint>

namespace vr {

// A 64-bit hash of a stream of bytes, given in pieces of any size: the same
// bytes give the same value however they were cut. Four lanes of 8-byte
// words, so that a file of many megabytes is hashed at memory speed. Tells
// states of a file apart and finds damaged records; no protection against
// someone who wants two inputs to collide.
class THash64 {
 public:
  void Add(const void* data, size_t n);
  uint64_t Value() const;

  static uint64_t Of(const void* data, size_t n) {
    THash64 h;
    h.Add(data, n);
    return h.Value();
  }

 private:
  static constexpr size_t kStripe = 32;
  void AddStripe(const unsigned char* p);

  uint64_t lanes_[4] = {0x60EA27EEADC0B5D6u, 0xC2B2AE3D27D4EB4Fu, 0u, 0x61C8864E7A143579u};
  unsigned char pending_[kStripe] = {};
  size_t pendingLength_ = 0;
  uint64_t total_ = 0;
};

}  // namespace vr
