#include "core/map/TTextArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace vr {

std::span<char> TTextArena::Room(size_t n) {
  if (!blocks_.empty() && blocks_[current_].Size - used_ >= n)
    return {blocks_[current_].Data.get() + used_, blocks_[current_].Size - used_};
  // The next block: a spare one if it is large enough, else a new one there.
  const size_t next = blocks_.empty() ? 0 : current_ + 1;
  if (next == blocks_.size() || blocks_[next].Size < n)
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(next), NewBlock(n));
  current_ = next;
  used_ = 0;
  return {blocks_[current_].Data.get(), blocks_[current_].Size};
}

std::span<char> TTextArena::MoveToRoom(const char* from, size_t k, size_t n) {
  if (!blocks_.empty() && (blocks_[current_].Size - used_ >= n || used_ == 0)) {
    TBlock& block = blocks_[current_];
    // Over what was left there untaken.
    if (k > 0) std::memmove(block.Data.get() + used_, from, k);
    if (block.Size - used_ < n) {
      char* const grown = static_cast<char*>(std::realloc(block.Data.get(), n));
      if (grown == nullptr) throw std::bad_alloc();
      (void)block.Data.release();  // realloc grew it, or moved it and freed the old one
      block.Data.reset(grown);
      block.Size = n;
    }
    return {block.Data.get() + used_, block.Size - used_};
  }
  const std::span<char> room = Room(n);
  if (k > 0) std::memcpy(room.data(), from, k);
  return room;
}

void TTextArena::FreeUnusedRoom() {
  if (blocks_.empty() || used_ > 0) return;
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(current_));
  if (current_ > 0) {
    --current_;
    used_ = blocks_[current_].Size;  // as full as it was when it was left
  }
}

size_t TTextArena::BytesInUse() const {
  size_t bytes = used_;
  for (size_t i = 0; i < current_; ++i) bytes += blocks_[i].Size;
  return bytes;
}

TTextArena::TBlock TTextArena::NewBlock(size_t size) {
  size = std::max(kBlockBytes, size);
  // Left uninitialised: everything handed out is written before it is read.
  char* const data = static_cast<char*>(std::malloc(size));
  if (data == nullptr) throw std::bad_alloc();
  return TBlock{std::unique_ptr<char, TFree>(data), size};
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
  while (i < blocks_.size() && kept + blocks_[i].Size <= kKeepBytes) kept += blocks_[i++].Size;
  blocks_.resize(i);
  current_ = 0;
  used_ = 0;
}

}  // namespace vr
