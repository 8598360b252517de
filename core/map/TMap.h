#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/map/CellLayout.h"
#include "core/map/Coords.h"
#include "core/map/TCell.h"
#include "core/map/TLines.h"
#include "core/map/TTextArena.h"

namespace vr {

// One teleport link read from a portal's description. Destinations are kept
// as written; ToWorldX/Y give the location they name in the wrapping world.
struct TPortalLink {
  int32_t FromX = 0, FromY = 0, ToX = 0, ToY = 0;
  bool operator==(const TPortalLink&) const = default;
  int ToWorldX() const { return WrapCoord(ToX); }
  int ToWorldY() const { return WrapCoord(ToY); }
};

// The world model: packed attribute planes, the route plane, description lines
// and the teleport links derived from them. Attribute operations accept any
// integer coordinates and fold them with WrapIndex.
class TMap {
 public:
  TMap();
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  void Clear();

  // All the attributes of a location at once.
  TCell Cell(int x, int y) const { return CellAtIndex(WrapIndex(x), WrapIndex(y)); }
  // For coordinates already folded with WrapIndex.
  TCell CellAtIndex(int ix, int iy) const {
    const int i = CellIndex(ix, iy);
    return {ground_[i], second_[i], third_[i]};
  }

  bool IsUnexplored(int x, int y) const { return Cell(x, y).IsUnexplored(); }
  bool HasRoad(int x, int y) const { return Cell(x, y).HasRoad(); }
  bool HasBuildings(int x, int y) const { return Cell(x, y).HasBuildings(); }
  bool HasDome(int x, int y) const { return Cell(x, y).HasDome(); }
  bool HasMine(int x, int y) const { return Cell(x, y).HasMine(); }
  bool HasPortal(int x, int y) const { return Cell(x, y).HasPortal(); }
  unsigned GetTerrain(int x, int y) const { return Cell(x, y).Terrain(); }
  unsigned GetMark(int x, int y) const { return Cell(x, y).Mark(); }
  unsigned GetRadiation(int x, int y) const { return Cell(x, y).Radiation(); }
  unsigned GetDanger(int x, int y) const { return Cell(x, y).Danger(); }
  unsigned GetMonsters(int x, int y) const { return Cell(x, y).Monsters(); }

  void SetUnexplored(int x, int y, bool unexplored) { SetBit(ground_, x, y, cell::kExplored, !unexplored); }
  void SetRoad(int x, int y, bool on) { SetBit(ground_, x, y, cell::kRoad, on); }
  void SetBuildings(int x, int y, bool on) { SetBit(ground_, x, y, cell::kBuildings, on); }
  void SetDome(int x, int y, bool on) { SetBit(ground_, x, y, cell::kDome, on); }
  void SetMine(int x, int y, bool on) { SetBit(ground_, x, y, cell::kMine, on); }
  void SetPortal(int x, int y, bool on) { SetBit(ground_, x, y, cell::kPortal, on); }
  void SetTerrain(int x, int y, int t);
  void SetRadiation(int x, int y, int r);
  void SetMark(int x, int y, int m);
  void SetMonsters(int x, int y, int bits);
  void SetDanger(int x, int y, int d);

  // A road or a dome means no danger; any other location without a danger
  // level gets the usual 5.
  void ApplyDefaultDanger(int x, int y);

  // Description lines and route values of an index pair, -180..180 taken as
  // is (row and column 180 are cells of their own here); other values are
  // folded into the world so that nothing outside the planes is reached.
  const TLines& Lines(int x, int y) const { return lines_[LinesIdx(x, y)]; }
  // The text is copied into the map's arena, where it stays until Clear even
  // when the line is replaced later.
  void AddLine(int x, int y, std::string_view line) { Append(lines_[LinesIdx(x, y)], Keep(line)); }
  // Appends a line unless it is empty or already present; true if appended.
  bool AddUniqueLine(int x, int y, std::string_view line);
  void ClearLines(int x, int y);
  // Drops every line of (x, y) after its first `n`.
  void KeepLines(int x, int y, size_t n);
  template <class TRange>
  void SetLines(int x, int y, const TRange& lines) {
    ClearLines(x, y);
    for (const auto& line : lines) AddLine(x, y, line);
  }
  void SetLines(int x, int y, std::initializer_list<std::string_view> lines) {
    SetLines<std::initializer_list<std::string_view>>(x, y, lines);
  }
  int32_t& Route(int x, int y) { return route_[PlaneIdx(x, y)]; }
  int32_t Route(int x, int y) const { return route_[PlaneIdx(x, y)]; }

  void BuildPortalLinks();
  const std::vector<TPortalLink>& PortalLinks() const { return links_; }

  // Exchanges the whole contents of two maps, the links included, without
  // copying any plane or line: a map read elsewhere takes this one's place
  // while references to this one stay good.
  void Swap(TMap& other) noexcept;

  // The memory that the text of the description lines takes, in bytes: what
  // a load or an edit kept, and what the arena could not use any more.
  size_t TextBytesInUse() const { return textArena_.BytesInUse(); }
  // The same with the lists' arrays of views.
  size_t LineBytesInUse() const { return textArena_.BytesInUse() + listArena_.BytesInUse(); }
  // Copies every line into fresh memory, one list after the other, and lets
  // go of the text of lines replaced since: edits and undone steps leave it
  // behind, and it is kept until the map is cleared otherwise.
  void CompactLines();

  // Raw bytes of an in-range index pair, for the file formats and the minimap.
  uint8_t GroundByte(int x, int y) const { return ground_[CellIndex(x, y)]; }
  uint8_t SecondByte(int x, int y) const { return second_[CellIndex(x, y)]; }
  uint8_t ThirdByte(int x, int y) const { return third_[CellIndex(x, y)]; }
  // Puts back the three bytes of an in-range index pair as they were read
  // from it.
  void SetCellBytes(int x, int y, uint8_t ground, uint8_t second, uint8_t third) {
    const int i = CellIndex(x, y);
    ground_[i] = ground;
    second_[i] = second;
    third_[i] = third;
  }

  // The bulk interface of the file formats, which read and write a whole
  // map at a time and would be many times slower through the operations
  // above. Nothing here checks or folds its input.
  //
  // The three attribute planes, indexed by CellIndex.
  std::span<uint8_t> GroundPlane() { return ground_; }
  std::span<uint8_t> SecondPlane() { return second_; }
  std::span<uint8_t> ThirdPlane() { return third_; }
  std::span<const uint8_t> GroundPlane() const { return ground_; }
  std::span<const uint8_t> SecondPlane() const { return second_; }
  std::span<const uint8_t> ThirdPlane() const { return third_; }

  // The lists in the order a map file visits them, Y outer and X inner from
  // -180 (WalkIndex): the list of walk index `walk`.
  static int WalkIndex(int x, int y) { return WalkIdx(x, y); }
  const TLines& LinesAt(int walk) const { return lines_[walk]; }
  // Whether a save must look for lines with a 0 byte, which a map file
  // cannot hold: only lines added since Clear can have one.
  bool MayHoldZeroBytes() const { return zeroBytes_; }
  // Whether any line was added since Clear.
  bool HasAnyLines() const { return anyLines_; }

  // A reader reads straight into the memory of the lines' text, and a line
  // it keeps is a view of where it landed: no copy and no allocation per
  // line. TextRoom gives a free room of at least `n` bytes that begins with
  // the `k` bytes at `from` (bytes of the room last given, not taken yet;
  // none at first); UseTextRoom takes the first `n` bytes of the room last
  // given for good. Every kept line must be followed by its 0 byte there.
  std::span<char> TextRoom(const char* from, size_t k, size_t n) { return textArena_.MoveToRoom(from, k, n); }
  void UseTextRoom(size_t n) { textArena_.Use(n); }
  bool HasTextMemory() const { return textArena_.HasBlocks(); }
  // Gives back the room last given if nothing of it was taken.
  void FreeUnusedTextRoom() { textArena_.FreeUnusedRoom(); }

  // The list of walk index `walk`, which must be empty, becomes the `n`
  // lines at `text` in the text memory, each ended by its 0 byte, one after
  // the other, none of them empty nor a repeat (a packed list).
  void PutPackedLines(int walk, const char* text, uint32_t n) {
    lines_[walk].SetPacked(text, n);
    anyLines_ = true;
  }
  // Appends a line kept in the text memory, which the list does not hold,
  // to the list of walk index `walk`; false (and nothing appended) when the
  // list already holds 4294967295 lines. `atMost`: the lines that may still
  // come to this list, this one included; a list never grows its array
  // past them, since a damaged count in a file can claim 32767 lines.
  bool AppendKeptLine(int walk, std::string_view kept, size_t atMost) {
    TLines& lines = lines_[walk];
    anyLines_ = true;
    if (!lines.HasRoom()) {
      if (lines.size() == UINT32_MAX) return false;
      Grow(lines, lines.size() + std::min(atMost, std::max<size_t>(lines.size(), 64)));
    }
    lines.PushBack(kept);
    return true;
  }

  // The portal flags, one bit per list in walk order (row and column 180
  // share the flags of -180). Read along the planes, which lie the other way
  // round: going down the walk would miss the cache at every location.
  std::vector<uint64_t> PortalsInWalkOrder() const;
  // A load into a map without lines gathers the links of each portal's
  // lines while they are at hand, instead of walking the map after: the
  // links of one portal location's lines, each once, appended to `links`.
  template <class TTexts>
  static void GatherLinks(int x, int y, const TTexts& lines, std::vector<TPortalLink>& links);
  // The links gathered in walk order over all the lines become the map's.
  void SetGatheredLinks(std::vector<TPortalLink> links);

 private:
  static int Idx(int x, int y) { return CellIndex(WrapIndex(x), WrapIndex(y)); }
  static int PlaneIdx(int x, int y) {
    return CellIndex(InWorld(x) ? x : WrapCoord(x), InWorld(y) ? y : WrapCoord(y));
  }
  // The lists are kept in the order the map file visits them (Y outer), so
  // that saving and loading walk through memory instead of jumping.
  static int WalkIdx(int x, int y) { return (y - kMinCoord) * kSide + (x - kMinCoord); }
  static int LinesIdx(int x, int y) {
    return WalkIdx(InWorld(x) ? x : WrapCoord(x), InWorld(y) ? y : WrapCoord(y));
  }
  void SetBit(std::vector<uint8_t>& plane, int x, int y, uint8_t bit, bool on) {
    uint8_t& b = plane[Idx(x, y)];
    b = on ? (b | bit) : (b & ~bit);
  }
  void SetField(std::vector<uint8_t>& plane, int x, int y, cell::TField field, unsigned value) {
    uint8_t& b = plane[Idx(x, y)];
    b = field.Put(b, value);
  }

  std::vector<uint8_t> ground_, second_, third_;
  std::vector<int32_t> route_;
  // Puts links gathered in walk order into table order.
  static void OrderLinks(std::vector<TPortalLink>& links);

  // Every stored line is followed by a 0 byte in the arena, as in the map
  // file, so that the writer puts a line and its end in one go.
  std::string_view Keep(std::string_view line) {
    zeroBytes_ = zeroBytes_ || std::memchr(line.data(), 0, line.size()) != nullptr;
    char* p = static_cast<char*>(textArena_.Allocate(line.size() + 1));
    std::copy(line.begin(), line.end(), p);
    p[line.size()] = '\0';
    return {p, line.size()};
  }
  // Moves the list to an array of `capacity` views (at least its size, at
  // most what 32 bits count); a packed list becomes an array that way. The
  // old array stays in the arena until Clear.
  void Grow(TLines& lines, size_t capacity);
  // False only for a list that already holds 4294967295 lines.
  bool Append(TLines& lines, std::string_view kept);

  // Whether a line was added since Clear: a load into a map without any
  // gathers the links while it reads, instead of a walk over the map after.
  bool anyLines_ = false;
  // Whether a line with a 0 byte (which a map file cannot hold) was added
  // since Clear: only then does a save look for them. A file never gives one.
  bool zeroBytes_ = false;
  TTextArena textArena_;  // the bytes of the lines
  TTextArena listArena_;  // the arrays of the lists
  std::vector<TLines> lines_;
  std::vector<TPortalLink> links_;
};

}  // namespace vr
