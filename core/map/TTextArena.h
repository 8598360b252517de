#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace vr {

// Bump allocation of many small pieces that all live until the next Reset.
// Reset keeps the blocks for the next fill (up to kKeepBytes), since a map is
// usually cleared only to be filled again at once, and fresh memory costs a
// page fault per page.
class TTextArena {
 public:
  static constexpr size_t kBlockBytes = size_t{1} << 20;
  static constexpr size_t kKeepBytes = size_t{64} << 20;

  TTextArena() = default;
  TTextArena(const TTextArena&) = delete;
  TTextArena& operator=(const TTextArena&) = delete;
  // The blocks change hands; what was handed out stays where it is.
  void Swap(TTextArena& other) noexcept {
    blocks_.swap(other.blocks_);
    std::swap(current_, other.current_);
    std::swap(used_, other.used_);
  }

  // `n` bytes aligned to `align` (a power of two).
  void* Allocate(size_t n, size_t align = 1) {
    if (!blocks_.empty()) {
      char* block = blocks_[current_].Data.get();
      const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + used_ + align - 1) & ~(align - 1);
      const size_t offset = static_cast<size_t>(start - reinterpret_cast<uintptr_t>(block));
      if (offset + n <= blocks_[current_].Size) {
        used_ = offset + n;
        return block + offset;
      }
    }
    return AllocateInNewBlock(n, align);
  }

  // A free room of at least `n` bytes that begins with the `k` bytes at
  // `from`, which lie in the room last returned and are not taken (none at
  // first): the rest of the current block when it is large enough, else a
  // block of its own. A block of which nothing is taken grows instead of
  // being left behind with a copy of those bytes in it. Nothing of the room
  // is taken until Use.
  std::span<char> MoveToRoom(const char* from, size_t k, size_t n);
  // Takes the first `n` bytes of the room last returned.
  void Use(size_t n) { used_ += n; }
  // Frees the current block if nothing of it is taken.
  void FreeUnusedRoom();
  bool HasBlocks() const { return !blocks_.empty(); }

  // The bytes taken, and those left untaken at the end of blocks that were
  // filled.
  size_t BytesInUse() const;

  void Reset();

 private:
  // The free room left in the current block, at least `n` bytes: a block of
  // its own when the current one has less.
  std::span<char> Room(size_t n);
  void* AllocateInNewBlock(size_t n, size_t align);

  // malloc'd, so that a block can grow with realloc: a large one can then
  // grow by remapping its pages (glibc does), without copying what it holds.
  struct TFree {
    void operator()(char* p) const { std::free(p); }
  };
  struct TBlock {
    std::unique_ptr<char, TFree> Data;
    size_t Size = 0;
  };
  static TBlock NewBlock(size_t size);
  std::vector<TBlock> blocks_;
  size_t current_ = 0;  // the block being filled; blocks after it are spare
  size_t used_ = 0;     // bytes taken in blocks_[current_]
};

}  // namespace vr
