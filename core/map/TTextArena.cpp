#include "core/map/TTextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vr {

std::span<char> TTextArena::Room(size_t n) {
  if (!blocks_.empty() && blocks_[current_].size - used_ >= n)
    return {blocks_[current_].data.get() + used_, blocks_[current_].size - used_};
  // The next block: a spare one if it is large enough, else a new one there.
  const size_t next = blocks_.empty() ? 0 : current_ + 1;
  if (next == blocks_.size() || blocks_[next].size < n) {
    const size_t size = std::max(kBlockBytes, n);
    // Left uninitialised: everything handed out is written before it is read.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(next),
                   TBlock{std::unique_ptr<char[]>(new char[size]), size});
  }
  current_ = next;
  used_ = 0;
  return {blocks_[current_].data.get(), blocks_[current_].size};
}

void* TTextArena::AllocateInNewBlock(size_t n, size_t align) {
  const std::span<char> room = Room(n + align - 1);
  const uintptr_t p = reinterpret_cast<uintptr_t>(room.data());
  const size_t pad = (align - p % align) % align;
  Use(pad + n);
  return room.data() + pad;
}

void TTextArena::Reset() {
  size_t kept = 0, i = 0;
  while (i < blocks_.size() && kept + blocks_[i].size <= kKeepBytes) kept += blocks_[i++].size;
  blocks_.resize(i);
  current_ = 0;
  used_ = 0;
}

}  // namespace vr
