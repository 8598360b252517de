/*
 * Hashes a byte stream in 32-byte stripes over four 64-bit lanes, keeping a partial stripe in
 * pending_ between Add calls so that any split of the input gives the same value. Value folds the
 * lanes, but only once a whole stripe went in, then mixes in the total length and the pending tail
 * in 8-, 4- and 1-byte steps and scrambles the bits. It leaves the state untouched, so more bytes
 * may still be added after it.
 */
#include "core/base/THash64.h"

#include <bit>
#include <cstring>

namespace vr {
namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5u;

// Words are read as little-endian on every machine, so that a journal
// written on one is understood on another.
uint64_t Load64(const unsigned char* p) {
  uint64_t v = 0;
  // Built from the last byte down, so p[0] lands in the low byte: bytes 01 02 .. 08 give
  // 0x0807060504030201.
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

uint32_t Load32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Round(uint64_t lane, uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

}  // namespace

void THash64::AddStripe(const unsigned char* p) {
  for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Load64(p + 8 * i));
}

void THash64::Add(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  total_ += n;
  if (pendingLength_ > 0) {
    // k is what the stripe still lacks, or all of n if that is less: with 20 bytes pending and n =
    // 50, k is 12, the stripe is hashed, and the loop below takes one more stripe of the remaining
    // 38, leaving 6 pending.
    const size_t k = n < kStripe - pendingLength_ ? n : kStripe - pendingLength_;
    std::memcpy(pending_ + pendingLength_, p, k);
    pendingLength_ += k;
    p += k;
    n -= k;
    // Too few bytes to finish the stripe: they all went to pending_ and n is now 0.
    if (pendingLength_ < kStripe) return;
    AddStripe(pending_);
    pendingLength_ = 0;
  }
  for (; n >= kStripe; p += kStripe, n -= kStripe) AddStripe(p);
  std::memcpy(pending_, p, n);
  pendingLength_ = n;
}

uint64_t THash64::Value() const {
  // Under 32 bytes in all, no stripe was hashed and the lanes still hold their start values, so
  // only lanes_[2] is used and the tail carries the input.
  uint64_t h = total_ >= kStripe ? std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) +
                                       std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18)
                                 : lanes_[2] + kPrime5;
  if (total_ >= kStripe) {
    for (const uint64_t lane : lanes_) h = (h ^ Round(0, lane)) * kPrime1 + kPrime4;
  }
  h += total_;
  const unsigned char* p = pending_;
  size_t n = pendingLength_;
  for (; n >= 8; p += 8, n -= 8) h = std::rotl(h ^ Round(0, Load64(p)), 27) * kPrime1 + kPrime4;
  if (n >= 4) {
    h = std::rotl(h ^ Load32(p) * kPrime1, 23) * kPrime2 + kPrime3;
    p += 4;
    n -= 4;
  }
  for (; n > 0; ++p, --n) h = std::rotl(h ^ *p * kPrime5, 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}

}  // namespace vr
