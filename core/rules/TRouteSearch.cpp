#include "core/rules/TRouteSearch.h"

#include <algorithm>

#include "core/map/Coords.h"
#include "core/map/TCell.h"

namespace vr {
namespace {

// The search's own plane holds the kWorld x kWorld locations of the world,
// -179..180 in both axes, X outer.
constexpr int kFirst = -179;

int Cell(int x, int y) { return (x - kFirst) * kWorld + (y - kFirst); }
int CellX(int cell) { return cell / kWorld + kFirst; }
int CellY(int cell) { return cell % kWorld + kFirst; }
bool OnEdge(int v) { return v == kFirst || v == kMaxCoord; }
bool InSearchWorld(int64_t v) { return v >= kFirst && v <= kMaxCoord; }

// Away from the edge a neighbour is a fixed distance away in the plane.
constexpr std::array<int, 8> kOffsets = [] {
  std::array<int, 8> offsets{};
  for (size_t k = 0; k < kRouteNeighbours.size(); ++k)
    offsets[k] = kRouteNeighbours[k][0] * kWorld + kRouteNeighbours[k][1];
  return offsets;
}();

int WrappedNeighbour(int cell, const std::array<int, 2>& d) {
  return Cell(WrapCoord(CellX(cell) + d[0]), WrapCoord(CellY(cell) + d[1]));
}

}  // namespace

int StepCost(TCell cell) {
  const int cost = cell.HasRoad() ? 90 : 150;
  return cell.Danger() > kRouteDangerLimit ? 5 * cost : cost;
}

int StepCost(const TMap& map, int x, int y) { return StepCost(TCell::At(map, x, y)); }

bool CanSearchRoute(std::string_view fromX, std::string_view fromY, std::string_view toX,
                    std::string_view toY) {
  int32_t v[4];
  const std::string_view texts[4] = {fromX, fromY, toX, toY};
  for (int i = 0; i < 4; ++i)
    if (!ParseInt32(texts[i], v[i]) || !InWorld(v[i])) return false;
  return v[0] != v[2] || v[1] != v[3];
}

void ClearRoute(TMap& map) {
  for (int x = kMinCoord; x <= kMaxCoord; ++x)
    for (int y = kMinCoord; y <= kMaxCoord; ++y) map.Route(x, y) = 0;
}

TRouteSearch::TRouteSearch() : places_(kWorld * kWorld) {}

TRouteResult TRouteSearch::Find(TMap& map, int fromX, int fromY, int toX, int toY) {
  const int start = Cell(WrapCoord(fromX), WrapCoord(fromY));
  const int end = Cell(WrapCoord(toX), WrapCoord(toY));
  Prepare(map);

  constexpr TTicks kStart = kRouteStartTime / kRouteTick;
  Settle(start, places_[start], kStart);
  // The world is connected and every cost positive, so the end is reached
  // after at most 180 steps of the dearest kind; every location of its time
  // is settled with the bucket that reaches it.
  for (TTicks t = kStart; !IsSettled(end);) SettleBucket(++t);
  for (std::vector<int32_t>& bucket : buckets_) bucket.clear();
  const int arrival = places_[end] * kRouteTick;

  const bool found = WalkBack(map, start, end);
  ClearRoute(map);
  if (!found) return {false, 0, u8"Путь не найден"};
  for (const int cell : route_) map.Route(CellX(cell), CellY(cell)) = -1;
  return {true, (arrival - kRouteStartTime) / 60, {}};
}

void TRouteSearch::Prepare(const TMap& map) {
  const auto ticks = [&map](int ix, int iy) {
    return static_cast<uint8_t>(StepCost(TCell::AtIndex(map, ix, iy)) / kRouteTick);
  };
  for (int x = kFirst; x <= kMaxCoord; ++x) {
    // The attributes of location 180 lie at index -180. A column's costs are
    // read into a small array of its own first, which the compiler fills
    // many at a time.
    const int ix = WrapIndex(x);
    std::array<uint8_t, kWorld> costs;
    for (int y = kFirst; y < kMaxCoord; ++y) costs[y - kFirst] = ticks(ix, y);
    costs[kMaxCoord - kFirst] = ticks(ix, kMinCoord);
    uint16_t* column = &places_[Cell(x, kFirst)];
    for (int i = 0; i < kWorld; ++i) column[i] = kUnsettled | costs[i];
    if (OnEdge(x)) {
      for (int i = 0; i < kWorld; ++i) column[i] |= kWraps;
    } else {
      column[0] |= kWraps;
      column[kWorld - 1] |= kWraps;
    }
  }
  // A link from a location that is no portal (the table is rebuilt only
  // when flags change through the side panel) or from a source outside the
  // world's -179..180 leads nowhere.
  jumps_.clear();
  for (const TPortalLink& link : map.PortalLinks()) {
    if (!InSearchWorld(link.FromX) || !InSearchWorld(link.FromY) ||
        !map.HasPortal(link.FromX, link.FromY))
      continue;
    const int from = Cell(link.FromX, link.FromY);
    jumps_.push_back({from, Cell(link.ToWorldX(), link.ToWorldY())});
    places_[from] |= kJumps;
  }
  arrivals_ = jumps_;
  std::stable_sort(jumps_.begin(), jumps_.end(),
                   [](const TJump& a, const TJump& b) { return a.From < b.From; });
  std::stable_sort(arrivals_.begin(), arrivals_.end(),
                   [](const TJump& a, const TJump& b) { return a.To < b.To; });
}

void TRouteSearch::Settle(int cell, uint16_t step, TTicks time) {
  places_[cell] = time;
  Bucket(time + (step & kCostBits)).push_back(step & kWraps ? cell | kWrapEntry : cell);
  if (step & kJumps) Bucket(time + kJumpCost / kRouteTick).push_back(cell | kJumpEntry);
}

void TRouteSearch::SettleBucket(TTicks time) {
  // Settling adds nothing to its own bucket: every move takes a tick.
  std::vector<int32_t>& bucket = Bucket(time);
  const auto reach = [this, time](int cell) {
    const uint16_t place = places_[cell];
    if (place >= kUnsettled) Settle(cell, place, time);
  };
  for (const int32_t entry : bucket) {
    const int cell = entry & ~(kJumpEntry | kWrapEntry);
    if (entry & kJumpEntry) {
      auto jump = std::lower_bound(jumps_.begin(), jumps_.end(), cell,
                                   [](const TJump& j, int c) { return j.From < c; });
      for (; jump != jumps_.end() && jump->From == cell; ++jump) reach(jump->To);
    } else if (entry & kWrapEntry) {
      for (const auto& d : kRouteNeighbours) reach(WrappedNeighbour(cell, d));
    } else {
      for (const int offset : kOffsets) reach(cell + offset);
    }
  }
  bucket.clear();
}

bool TRouteSearch::WalkBack(const TMap& map, int start, int end) {
  // Candidates are the settled locations; each one looked at is used up,
  // chosen or not, and so is each one put on the route. A location looked
  // at as a neighbour stays a teleport source, though: the route may have
  // jumped from a portal it later passes by (from a start next to the end,
  // say), and without that source the walk would strand or go round about.
  const auto cost = [&map](int cell) {
    return StepCost(map, CellX(cell), CellY(cell)) / kRouteTick;
  };
  constexpr int kJump = kJumpCost / kRouteTick;
  route_.assign(1, end);
  places_[end] = kUnsettled;
  for (int at = end; at != start;) {
    int chosen = -1;
    int best = INT32_MAX;  // the arrival time at `at` through `chosen`
    for (const auto& d : kRouteNeighbours) {
      const int n = WrappedNeighbour(at, d);
      if (places_[n] >= kLooked) continue;
      const int through = places_[n] + cost(n);
      places_[n] |= kLooked;
      if (through < best || (through == best && !map.IsUnexplored(CellX(n), CellY(n)))) {
        chosen = n;
        best = through;
      }
    }
    auto jump = std::lower_bound(arrivals_.begin(), arrivals_.end(), at,
                                 [](const TJump& j, int c) { return j.To < c; });
    for (; jump != arrivals_.end() && jump->To == at; ++jump) {
      if (!IsSettled(jump->From)) continue;
      const int through = (places_[jump->From] & ~kLooked) + kJump;
      places_[jump->From] = kUnsettled;
      if (through < best) {
        chosen = jump->From;
        best = through;
      }
    }
    if (chosen < 0) return false;
    places_[chosen] = kUnsettled;
    route_.push_back(chosen);
    at = chosen;
  }
  return true;
}

}  // namespace vr
