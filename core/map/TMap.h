#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/base/FileLayer.h"
#include "core/base/Text.h"
#include "core/map/CellLayout.h"
#include "core/map/Coords.h"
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

  bool IsUnexplored(int x, int y) const { return !(ground_[Idx(x, y)] & cell::kExplored); }
  bool HasRoad(int x, int y) const { return ground_[Idx(x, y)] & cell::kRoad; }
  bool HasBuildings(int x, int y) const { return ground_[Idx(x, y)] & cell::kBuildings; }
  bool HasDome(int x, int y) const { return ground_[Idx(x, y)] & cell::kDome; }
  bool HasMine(int x, int y) const { return ground_[Idx(x, y)] & cell::kMine; }
  bool HasPortal(int x, int y) const { return ground_[Idx(x, y)] & cell::kPortal; }
  unsigned GetTerrain(int x, int y) const { return cell::kTerrain.Get(ground_[Idx(x, y)]); }
  unsigned GetMark(int x, int y) const { return cell::kMark.Get(second_[Idx(x, y)]); }
  unsigned GetRadiation(int x, int y) const { return cell::kRadiation.Get(second_[Idx(x, y)]); }
  unsigned GetDanger(int x, int y) const { return cell::kDanger.Get(third_[Idx(x, y)]); }
  unsigned GetMonsters(int x, int y) const { return cell::kMonsters.Get(third_[Idx(x, y)]); }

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

  // Own map file format. `fileName` is the current map file setting: it takes
  // the name after a save or a load that read the file. A file that fails
  // to read part-way (not at its end) stays merged as far as it was read;
  // the map is then Modified, since it holds what its own file does not.
  TSaveResult SaveToFile(const std::string& name, std::string& fileName,
                         TFileSystem& fs = LocalFileSystem());
  TLoadResult LoadFromFile(const std::string& name, std::string& fileName,
                           TFileSystem& fs = LocalFileSystem());
  // A whole map in place of this one (the load command): the map is
  // replaced only by a file that was read. A file that cannot be opened or
  // read, is shorter than its header, of no known format or of a later
  // version leaves this map, Modified, the links, the route and `fileName`
  // as they were; one that ends early replaces the map with what it holds.
  TLoadResult LoadWholeMap(const std::string& name, std::string& fileName,
                           TFileSystem& fs = LocalFileSystem());
  // The game's own map text files.
  TLoadResult ImportGameMap(const std::string& name, TFileSystem& fs = LocalFileSystem());

  bool Modified = false;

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
  // from it; Modified is the caller's to decide.
  void SetCellBytes(int x, int y, uint8_t ground, uint8_t second, uint8_t third) {
    const int i = CellIndex(x, y);
    ground_[i] = ground;
    second_[i] = second;
    third_[i] = third;
  }

 private:
  // LoadFromFile, or with `whole` LoadWholeMap.
  TLoadResult Load(const std::string& name, std::string& fileName, TFileSystem& fs, bool whole);
  // Exchanges the whole contents of two maps, Modified and the links
  // included, without copying any plane or line.
  void Swap(TMap& other) noexcept;

  static int Idx(int x, int y) { return CellIndex(WrapIndex(x), WrapIndex(y)); }
  static int PlaneIdx(int x, int y) {
    return CellIndex(InWorld(x) ? x : WrapCoord(x), InWorld(y) ? y : WrapCoord(y));
  }
  // The lists are kept in the order the map file visits them (Y outer), so
  // that saving and loading walk through memory instead of jumping.
  static int WalkIdx(int x, int y) { return (y + 180) * kSide + (x + 180); }
  static int LinesIdx(int x, int y) {
    return WalkIdx(InWorld(x) ? x : WrapCoord(x), InWorld(y) ? y : WrapCoord(y));
  }
  void SetBit(std::vector<uint8_t>& plane, int x, int y, uint8_t bit, bool on) {
    uint8_t& b = plane[Idx(x, y)];
    b = on ? (b | bit) : (b & ~bit);
    Modified = true;
  }
  void SetField(std::vector<uint8_t>& plane, int x, int y, cell::TField field, unsigned value) {
    uint8_t& b = plane[Idx(x, y)];
    b = field.Put(b, value);
    Modified = true;
  }

  std::vector<uint8_t> ground_, second_, third_;
  std::vector<int32_t> route_;
  // Appends the links of one portal location's lines, each once.
  template <class TTexts>
  static void AddLinksOf(int x, int y, const TTexts& lines, std::vector<TPortalLink>& links);
  // Puts links gathered in walk order into table order.
  static void OrderLinks(std::vector<TPortalLink>& links);
  // The portal flags that the lists count with, one bit per list in walk
  // order (row and column 180 share the flags of -180). Read along the
  // planes, which lie the other way round: going down the walk would miss
  // the cache at every location.
  std::vector<uint64_t> PortalsInWalkOrder() const;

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

  friend class TMapFileReader;
  friend class TMapFileWriter;
};

}  // namespace vr
