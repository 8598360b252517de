// Reads the own map file format (see MapFileLayout.h) in large pieces, with
// the 0 bytes that end the lines found 64 bytes at a time.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "core/formats/GameImport.h"
#include "core/formats/MapFileLayout.h"
#include "core/formats/MapFileReader.h"
#include "core/map/TLineSieve.h"

namespace vr {
namespace {

using mapfile::kLineBlock;

// Bit i set: byte p[i] is 0.
uint64_t ZeroBits64(const char* p) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto Mask = [&](const char* q) {
    return static_cast<uint64_t>(static_cast<uint16_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), zero))));
  };
  return Mask(p) | Mask(p + 16) << 16 | Mask(p + 32) << 32 | Mask(p + 48) << 48;
#else
  uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= static_cast<uint64_t>(p[i] == 0) << i;
  return bits;
#endif
}

// How many bytes from `p` on, up to `end`, are skip records of count 0:
// pairs of 0 bytes, which advance nothing. A power cut can leave a file
// padded with 0 bytes to its end, gigabytes of them: they are passed 64
// bytes at a time.
size_t EmptySkipBytes(const char* p, const char* end) {
  const char* q = p;
  while (end - q >= 64 && ZeroBits64(q) == ~uint64_t{0}) q += 64;
  while (end - q >= 2 && q[0] == 0 && q[1] == 0) q += 2;
  return static_cast<size_t>(q - p);
}

class TMapFileReader {
 public:
  // With gatherLinks (for a map without lines), the portal links of every
  // list read are collected, in walk order, for TakeLinks.
  TMapFileReader(TMap& map, TByteReader& in, bool gatherLinks)
      : map_(map), in_(in), gatherLinks_(gatherLinks) {}

  std::vector<TPortalLink> TakeLinks() { return std::move(links_); }

  // Each byte is stored as it is read, so that a file cut inside a record
  // keeps what it holds of it.
  bool ReadVersion0(Utf8& error) {
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        const int i = CellIndex(x, y);
        for (const std::span<uint8_t> plane : {map_.GroundPlane(), map_.SecondPlane(), map_.ThirdPlane()}) {
          unsigned char c;
          if (!in_.Get(c, error)) return false;
          plane[i] = c;
        }
      }
    }
    return true;
  }

  // Version 1 is read in large pieces straight into the map's text arena,
  // and a description line that is kept is a view of the bytes where they
  // landed: no copy and no allocation per line.
  bool ReadVersion1(Utf8& error) {
    // A map without memory for text (a new one) gets none from a file that
    // gives it no line; a cleared one keeps its memory for the next fill.
    const bool hadMemory = map_.HasTextMemory();
    const bool ok = ReadCells(error) && ReadDescriptions(error);
    if (base_ != nullptr) map_.UseTextRoom(static_cast<size_t>(keep_ - base_));
    if (!hadMemory) map_.FreeUnusedTextRoom();
    return ok;
  }

 private:
  bool ReadCells(Utf8& error) {
    uint8_t* const ground = map_.GroundPlane().data();
    uint8_t* const second = map_.SecondPlane().data();
    uint8_t* const third = map_.ThirdPlane().data();
    int pos = 0;
    while (pos < kCells) {
      if (!Need(2, error)) return KeepPartialCell(pos);
      if (!(cur_[0] & cell::kExplored)) {
        const auto hi = static_cast<unsigned char>(cur_[0]), lo = static_cast<unsigned char>(cur_[1]);
        pos += hi * 256 + lo;
        cur_ += hi == 0 && lo == 0 ? EmptySkipBytes(cur_, fill_) : 2;
        continue;
      }
      if (!Need(3, error)) return KeepPartialCell(pos);
      // A run of stored cells, taken while whole records are in the room.
      // The pointers are locals: the plane bytes written could alias members.
      int column = pos % kSide, row = pos / kSide;
      const char* p = cur_;
      const char* const filled = fill_;
      do {
        const int i = column * kSide + row;
        ground[i] = static_cast<uint8_t>(p[0]);
        second[i] = static_cast<uint8_t>(p[1]);
        third[i] = static_cast<uint8_t>(p[2]);
        p += 3;
        ++pos;
        if (++column == kSide) {
          column = 0;
          ++row;
        }
      } while (pos < kCells && filled - p >= 3 && (*p & cell::kExplored));
      cur_ += p - cur_;
    }
    // The cell bytes are not needed any more: the unread bytes move over
    // them, so that the arena holds only description text.
    if (base_ != nullptr) DropRead();
    return true;
  }

  // Moves the unread bytes over the ones read but not kept.
  void DropRead() {
    const auto unread = static_cast<size_t>(fill_ - cur_);
    std::memmove(keep_, cur_, unread);
    cur_ = keep_;
    fill_ = keep_ + unread;
    SeekZeros(cur_);
  }

  // A line that is not kept would stay in memory under the lines kept after
  // it: the unread bytes move over it once a read's worth was dropped (a long
  // repeated line). They are at most a read's worth, so the moves cost no
  // more than the reading of the bytes dropped.
  void DropLine() {
    if (static_cast<size_t>(cur_ - keep_) >= kChunk) DropRead();
  }

  // The file ended (or failed) inside the record at `pos`: the ground byte
  // of a cell record, and its second byte, are stored if they were read.
  bool KeepPartialCell(int pos) {
    const auto have = static_cast<size_t>(fill_ - cur_);
    if (have == 0 || !(cur_[0] & cell::kExplored)) return false;
    const int i = CellIndex(pos % kSide + kMinCoord, pos / kSide + kMinCoord);
    map_.GroundPlane()[i] = static_cast<uint8_t>(cur_[0]);
    if (have > 1) map_.SecondPlane()[i] = static_cast<uint8_t>(cur_[1]);
    return false;
  }

  bool ReadDescriptions(Utf8& error) {
    if (gatherLinks_) portals_ = map_.PortalsInWalkOrder();
    int pos = 0;
    while (pos < kCells) {
      ReadPlainRecords(pos);
      if (pos >= kCells) break;
      // One record of any kind.
      if (!Need(2, error)) return false;
      const auto hi = static_cast<unsigned char>(cur_[0]), lo = static_cast<unsigned char>(cur_[1]);
      cur_ += 2;
      if (!(hi & kLineBlock)) {
        pos += hi * 256 + lo;
        continue;
      }
      SkipZerosBefore(cur_);  // the count's bytes may be 0 bytes
      const bool ok = ReadBlock(pos, static_cast<int>(hi - kLineBlock) * 256 + lo, error);
      GatherLinks(pos, map_.LinesAt(pos));
      if (!ok) return false;
      ++pos;
    }
    return true;
  }

  // The lines are still in the cache: their links are read now.
  void GatherLinks(int pos, const TLines& lines) {
    if (IsPortal(pos)) TMap::GatherLinks(pos % kSide + kMinCoord, pos / kSide + kMinCoord, lines, links_);
  }
  bool IsPortal(int pos) const { return gatherLinks_ && (portals_[pos / 64] >> (pos % 64) & 1); }

  // Reads records while they are of the usual kind, which is nearly all of
  // them: skips, and blocks of a few lines for a location without lines, all
  // already read and all kept, so that the list stays packed. The cursor
  // lives in locals meanwhile; a record out of the ordinary is left
  // untouched for the general reading.
  void ReadPlainRecords(int& pos) {
    char* cur = cur_;
    char* kept = keep_;
    char* window = winBase_;
    uint64_t bits = winBits_;  // may lag behind cur after skips; caught up before lines
    const char* const filled = fill_;
    size_t lengths[kSmallBlock];
    while (pos < kCells && filled - cur >= 2) {
      const auto hi = static_cast<unsigned char>(cur[0]), lo = static_cast<unsigned char>(cur[1]);
      if (!(hi & kLineBlock)) {
        pos += hi * 256 + lo;
        cur += hi == 0 && lo == 0 ? EmptySkipBytes(cur, filled) : 2;
        continue;
      }
      const int n = static_cast<int>(hi - kLineBlock) * 256 + lo;
      if (n == 0 || n > kSmallBlock || !map_.LinesAt(pos).empty()) break;
      // The cursor moves past the count's bytes, on a copy until the block
      // turns out plain.
      char* p = cur + 2;
      char* w = window;
      uint64_t b = bits;
      if (!MeasurePlainLines(n, filled, p, w, b, lengths)) break;
      map_.PutPackedLines(pos, cur + 2, static_cast<uint32_t>(n));
      if (IsPortal(pos)) GatherPackedLinks(pos, cur + 2, n, lengths);
      ++pos;
      cur = p;
      kept = p;
      window = w;
      bits = b;
    }
    cur_ = cur;
    keep_ = kept;
    winBase_ = window;
    winBits_ = bits;
  }

  // Finds the ends of the `n` lines from `p` on with the 0-byte window `w`
  // and its mask `b`, which may lag behind `p`, and moves all three past
  // them. False when a line is not whole in the room read up to `filled`,
  // is empty or repeats one before it: the block is then no plain one.
  [[gnu::always_inline]] bool MeasurePlainLines(int n, const char* filled, char*& p, char*& w,
                                                uint64_t& b, size_t* lengths) const {
    const auto offset = static_cast<size_t>(p - w);
    if (offset < 64) {
      b &= ~uint64_t{0} << offset;
    } else {
      const auto inRoom = static_cast<size_t>(p - base_);
      w = base_ + (inRoom & ~size_t{63});
      if (filled - w < 64) return false;
      b = ZeroBits64(w) & (~uint64_t{0} << (inRoom & 63));
    }
    TLineSieve sieve;
    for (int k = 0; k < n; ++k) {
      while (b == 0) {
        if (filled - w < 128) return false;  // the next window is not whole
        w += 64;
        b = ZeroBits64(w);
      }
      char* const zero = w + std::countr_zero(b);
      b &= b - 1;
      const auto length = static_cast<size_t>(zero - p);
      if (!sieve.Admit(std::string_view(p, length))) return false;
      lengths[k] = length;
      p = zero + 1;
    }
    return true;
  }

  // The links of a portal's packed block of `n` lines from `text`: the
  // lengths are known, so the lines are not measured again.
  void GatherPackedLinks(int pos, const char* text, int n, const size_t* lengths) {
    std::string_view views[kSmallBlock];
    for (int k = 0; k < n; ++k) {
      views[k] = std::string_view(text, lengths[k]);
      text += lengths[k] + 1;
    }
    TMap::GatherLinks(pos % kSide + kMinCoord, pos / kSide + kMinCoord, std::span(views, n), links_);
  }

  // The `n` lines of one location, laid over what the location already has.
  bool ReadBlock(int pos, int n, Utf8& error) {
    if (map_.LinesAt(pos).empty() && n <= kSmallBlock) return ReadNewList(pos, n, error);
    TLineSieve sieve(map_.LinesAt(pos));
    for (int k = 0; k < n; ++k) {
      const char* text = NextLine(error);
      if (text == nullptr) return false;
      const size_t length = static_cast<size_t>(cur_ - text) - 1;
      if (!sieve.Admit(std::string_view(text, length))) {
        DropLine();
        continue;
      }
      keep_ = cur_;
      map_.AppendKeptLine(pos, std::string_view(text, length), static_cast<size_t>(n - k));
    }
    return true;
  }

  // The usual block: a few lines for a location that has none yet. When all
  // that are kept lie one after the other in the room, the list is left
  // packed where it is; otherwise it gets an array of the size it needs.
  static constexpr int kSmallBlock = 16;
  bool ReadNewList(int pos, int n, Utf8& error) {
    const char* texts[kSmallBlock];
    size_t lengths[kSmallBlock];
    TLineSieve sieve;
    int count = 0;
    bool packed = true;  // every line kept so far follows the one before
    const char* next = nullptr;
    bool ok = true;
    for (int k = 0; k < n; ++k) {
      const char* text = NextLine(error);
      if (text == nullptr) {
        ok = false;  // what was read before the end is kept
        break;
      }
      const size_t length = static_cast<size_t>(cur_ - text) - 1;
      if (!sieve.Admit(std::string_view(text, length))) {
        DropLine();
        continue;
      }
      keep_ = cur_;
      packed = packed && (count == 0 || text == next);
      next = cur_;
      texts[count] = text;
      lengths[count] = length;
      ++count;
    }
    if (count == 0) return ok;
    if (packed) {
      map_.PutPackedLines(pos, texts[0], static_cast<uint32_t>(count));
    } else {
      for (int j = 0; j < count; ++j)
        map_.AppendKeptLine(pos, std::string_view(texts[j], lengths[j]), static_cast<size_t>(count - j));
    }
    return ok;
  }

  // Finds the end of the line at cur_ and moves past its 0 byte; returns
  // where the line begins, or nullptr when the file ends first or cannot be
  // read.
  const char* NextLine(Utf8& error) {
    for (;;) {
      if (char* zero = NextZero()) {
        const char* text = cur_;
        cur_ = zero + 1;
        return text;
      }
      // The line has no 0 byte up to fill_: after the read, the search goes
      // on from there, wherever the line has moved. Searching it from its
      // start after every read made a long line take time growing with its
      // square.
      const auto searched = static_cast<size_t>(fill_ - cur_);
      if (!More(error)) return nullptr;
      SeekZeros(cur_ + searched);
    }
  }

  // The 0 bytes are found 64 bytes at a time, and the ones of the current
  // window are taken from a mask bit by bit: a search per line, each starting
  // where the last one ended, took twice as long as reading the file. The
  // windows lie at whole multiples of 64 from the room's start; the mask
  // holds the window's 0 bytes from cur_ on, as far as the room was filled
  // when it was made. After every read the cursor is set up anew at cur_;
  // NextLine then moves it on past the bytes it has searched.

  // Where the next 0 byte at or after cur_ is, or nullptr when there is none
  // among the bytes read. Takes that 0 byte from the mask.
  char* NextZero() {
    while (winBits_ == 0) {
      if (fill_ - winBase_ <= 64) return nullptr;  // the next window holds nothing read yet
      winBase_ += 64;
      winBits_ = WindowZeros(winBase_);
    }
    char* const zero = winBase_ + std::countr_zero(winBits_);
    winBits_ &= winBits_ - 1;
    return zero;
  }

  // Drops the 0 bytes before `p`, which must not lie before the cursor.
  void SkipZerosBefore(const char* p) {
    const auto offset = static_cast<size_t>(p - winBase_);
    if (offset < 64) {
      winBits_ &= ~uint64_t{0} << offset;
    } else {
      SeekZeros(p);
    }
  }

  // Sets the cursor up at `p`, which must not lie before cur_.
  void SeekZeros(const char* p) {
    const auto offset = static_cast<size_t>(p - base_);
    winBase_ = base_ + (offset & ~size_t{63});
    winBits_ = WindowZeros(winBase_) & (~uint64_t{0} << (offset & 63));
  }

  // The 0 bytes of the window at `w`, among the bytes read.
  uint64_t WindowZeros(const char* w) const {
    if (fill_ - w >= 64) return ZeroBits64(w);
    uint64_t bits = 0;
    for (ptrdiff_t i = 0; i < fill_ - w; ++i) bits |= static_cast<uint64_t>(w[i] == 0) << i;
    return bits;
  }

  bool Need(size_t k, Utf8& error) {
    while (static_cast<size_t>(fill_ - cur_) < k)
      if (!More(error)) return false;
    return true;
  }

  // Reads more bytes after the unread ones. When the room is full, the
  // arena takes the kept lines of it, and the unread bytes move over the
  // ones read but not kept, or to a new room when too little is left: bytes
  // of lines already kept never move, and the memory follows what is kept,
  // not what was read.
  bool More(Utf8& error) {
    if (fill_ == end_) {
      const size_t unread = static_cast<size_t>(fill_ - cur_);
      if (base_ != nullptr) map_.UseTextRoom(static_cast<size_t>(keep_ - base_));
      const std::span<char> room = map_.TextRoom(cur_, unread, std::max(kChunk, 2 * unread));
      base_ = cur_ = keep_ = room.data();
      fill_ = base_ + unread;
      end_ = base_ + room.size();
    }
    // Read in pieces that stay in the cache until they are parsed.
    const size_t got = in_.GetBlock(fill_, std::min(kChunk, static_cast<size_t>(end_ - fill_)), error);
    fill_ += got;
    SeekZeros(cur_);
    return got > 0;
  }

  static constexpr size_t kChunk = size_t{1} << 16;

  TMap& map_;
  TByteReader& in_;
  const bool gatherLinks_;
  std::vector<TPortalLink> links_;
  std::vector<uint64_t> portals_;  // the portal flags, one bit per list in walk order
  // The room being read into: taken bytes before base_, kept lines up to
  // keep_, bytes read but not kept (records, dropped lines) up to cur_,
  // unread bytes up to fill_, free space up to end_.
  char* base_ = nullptr;
  char* keep_ = nullptr;
  char* cur_ = nullptr;
  char* fill_ = nullptr;
  char* end_ = nullptr;
  char* winBase_ = nullptr;  // the window of the 0-byte cursor
  uint64_t winBits_ = 0;     // its 0 bytes not taken yet
};


// The two loads differ only where a file cannot be taken whole: an overlay
// keeps what it read, a whole-map load gives no map rather than part of one.
enum class TLoadKind { Overlay, WholeMap };

// The records of a map file of `version` (0 or 1, or later: nothing read)
// after its header, into the map. Error messages go to `error`.
void ReadRecords(TMap& map, TByteReader& in, int version, Utf8& error) {
  if (version == 0) {
    TMapFileReader(map, in, /*gatherLinks=*/false).ReadVersion0(error);
  } else if (version == 1) {
    // A map without lines takes all its lines from this file: the links are
    // read with them.
    const bool gatherLinks = !map.HasAnyLines();
    TMapFileReader reader(map, in, gatherLinks);
    reader.ReadVersion1(error);
    if (gatherLinks) {
      map.SetGatheredLinks(reader.TakeLinks());
      return;
    }
  } else {
    error.clear();  // a later version: nothing here is understood, silently
  }
  map.BuildPortalLinks();
}

TMapLoadResult Load(TMap& map, const std::string& name, TFileSystem& fs, TLoadKind kind) {
  const bool whole = kind == TLoadKind::WholeMap;
  TMapLoadResult result;
  std::unique_ptr<TReadFile> file = fs.OpenRead(name, result.Message);
  if (!file) {
    result.Opened = false;
    return result;
  }
  // On the stack: a large heap block here would make the allocator merge
  // every small block a previous Clear freed, instead of reusing them.
  TByteReader in(*file, name);
  unsigned char head[4] = {0, 0, 0, 0};
  int got = 0;
  Utf8 error;
  while (got < 4 && in.Get(head[got], error)) ++got;
  if (in.Failed()) {  // nothing was taken in
    result.ReadFailed = true;
    result.Message = error;
    return result;
  }
  const Utf8 unknown = u8"Файл " + PathToUtf8(name) + u8" непонятного формата";
  if (got < 4) {
    // Too short for the magic and the version. An overlay takes it for a
    // cut-off map file, whatever its first bytes are; an empty map must not
    // take the place of the current one for it.
    if (whole) {
      result.Message = error;
      return result;
    }
  } else if (!(head[0] == 'R' && head[1] == 'Q' && head[2] == 'M')) {
    file.reset();  // closed before the import opens it again
    if (!(head[0] == '#' && head[1] == 'B' && head[2] == 'E')) {
      result.Message = unknown;
      return result;
    }
    result = ImportGameMap(map, name, fs);
    if (whole && result.ReadFailed) result.Recognised = false;
    return result;
  }
  const int version = got == 4 ? head[3] : -1;  // -1: the file ended before it
  // What this reader cannot read must not cost the map it replaces.
  if (whole && version > 1) {
    result.Message = unknown;
    return result;
  }
  result.Recognised = version <= 1;
  if (got == 4) ReadRecords(map, in, version, error);
  else map.BuildPortalLinks();
  result.Message = error;
  if (!in.Failed()) {
    result.MapFile = name;
    return result;
  }
  // The file may hold more than was read: it must never become the current
  // map, or the next save would cut it short.
  result.ReadFailed = true;
  if (whole) result.Recognised = false;
  // An overlay keeps what it read, in a map that now differs from its file.
  else result.Unsaved = true;
  return result;
}

}  // namespace

TMapLoadResult OverlayMapFile(TMap& map, const std::string& name, TFileSystem& fs) {
  return Load(map, name, fs, TLoadKind::Overlay);
}

TWholeMapLoadResult ReadWholeMap(const std::string& name, TFileSystem& fs) {
  // Read into a map of its own: whatever goes wrong with the file, the
  // caller's map, its links, its route and its file name stay as they were.
  auto map = std::make_unique<TMap>();
  TWholeMapLoadResult result;
  static_cast<TMapLoadResult&>(result) = Load(*map, name, fs, TLoadKind::WholeMap);
  if (result.Recognised) result.Map = std::move(map);
  return result;
}

}  // namespace vr
