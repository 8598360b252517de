#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/Text.h"
#include "core/map/TCell.h"
#include "core/map/TMap.h"

// The quickest route between two locations of the wrapping world.
namespace vr {

// Travel times are whole seconds, and every step and jump costs a multiple
// of this.
inline constexpr int kRouteTick = 30;
// The start's arrival time: not 0, which the route plane reads as "no time".
inline constexpr int kRouteStartTime = 30;
// A jump along a teleport link.
inline constexpr int kJumpCost = 30;
// Leaving a location with more danger than this costs five times as much.
// It is a property of the world, not of the danger display setting.
inline constexpr unsigned kRouteDangerLimit = 7;

// The cost of leaving a location towards any neighbour: 90 on a road, else
// 150, five times that above the danger limit.
int StepCost(TCell cell);
int StepCost(const TMap& map, int x, int y);

// The eight neighbours (dx, dy) in the order the search looks at them; the
// order decides between routes of equal time.
inline constexpr std::array<std::array<int, 2>, 8> kRouteNeighbours{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// Whether the route dialog may search: four integers in -180..180, and the
// start differs from the end as typed.
bool CanSearchRoute(std::string_view fromX, std::string_view fromY, std::string_view toX,
                    std::string_view toY);

// Every value of the route plane becomes 0.
void ClearRoute(TMap& map);

struct TRouteResult {
  bool Found = false;
  int Minutes = 0;  // the route's travel time in whole minutes
  Utf8 Message;     // why there is no route; empty when one was found
};

// Finds the quickest route and leaves it in the map's route plane: -1 on
// every location of the route, start and end included, 0 everywhere else.
// Coordinates are folded into -179..180 (so -180 is 180). Teleport links
// count from portal locations only, and land where their target folds to.
//
// Every cost is a multiple of 30 s, and leaving a location costs the same
// towards each neighbour. So a ring of buckets, one per 30 s, holds each
// settled location once (a portal once more for its jumps), at the time its
// neighbours are reached through it: the first time a location is reached
// is its arrival time, and it is settled there and then. The search
// finishes every location of the end's own arrival time and none beyond
// it; the walk back from the end then picks, at each location, the
// predecessor with the least arrival time through it: among equals the
// last explored neighbour in neighbour order, else the first; a teleport
// source only when strictly better; a location once looked at never again
// as a neighbour, but still as a teleport source. Keep one object to search
// again without allocating.
class TRouteSearch {
 public:
  TRouteSearch();
  TRouteResult Find(TMap& map, int fromX, int fromY, int toX, int toY);

 private:
  // Times count ticks of 30 s. The dearest route there can be, 180 steps of
  // 750 s, ends at tick 4501, so 16 bits hold every time with room for the
  // marks of unsettled locations, and the plane of the world stays in the
  // cache.
  using TTicks = uint16_t;
  static constexpr int kLatestTick = (kRouteStartTime + kWorld / 2 * 750) / kRouteTick;
  // Until a location is settled its place holds kUnsettled and its step:
  // its cost in ticks and two flags. Then it holds the arrival time.
  static constexpr uint16_t kUnsettled = 0xFF00;
  static constexpr uint16_t kCostBits = 0x1F;
  static constexpr uint16_t kWraps = 0x20;  // on the edge: neighbours across it
  static constexpr uint16_t kJumps = 0x40;  // a portal with links
  // In the walk back, beside the time of a location looked at as a
  // neighbour.
  static constexpr uint16_t kLooked = 0x8000;
  static_assert((kLooked | kLatestTick) < kUnsettled);
  // Jumps cost the least and dangerous steps the most: the buckets of the
  // next 25 ticks are in use at most.
  static constexpr int kBuckets = 32;
  // A bucket entry is a cell and one of these: a portal's entry for its
  // jumps, beside its entry for its neighbours; an edge location's entry,
  // whose neighbours lie across the edge.
  static constexpr int32_t kJumpEntry = 1 << 30;
  static constexpr int32_t kWrapEntry = 1 << 29;

  struct TJump {
    int From = 0, To = 0;  // cells
  };

  void Prepare(const TMap& map);
  // Gives a location its arrival time and queues what it reaches.
  void Settle(int cell, uint16_t step, TTicks time);
  bool IsSettled(int cell) const { return places_[cell] < kUnsettled; }
  // Settles, at `time`, every location not yet settled that the bucket's
  // entries reach: neighbours, or the targets of jumps.
  void SettleBucket(TTicks time);
  std::vector<int32_t>& Bucket(TTicks time) { return buckets_[time % kBuckets]; }
  // Fills route_ from the end back to the start; false when it cannot get
  // there.
  bool WalkBack(const TMap& map, int start, int end);

  std::vector<uint16_t> places_;  // a time or kUnsettled and a step
  std::vector<TJump> jumps_;     // by source, in table order
  std::vector<TJump> arrivals_;  // the same by target, in table order
  std::array<std::vector<int32_t>, kBuckets> buckets_;
  std::vector<int> route_;
};

}  // namespace vr
