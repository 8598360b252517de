#pragma once
// The route search done the slow and obvious way, in the map's own route
// plane: one sweep over the whole world per 30 seconds of travel time. The
// tests hold the fast search against it, and the benchmark measures both.
//
// Plane values while it runs: 0 no time yet, positive a tentative arrival
// time, below -1 minus a settled arrival time, -1 on the route.
#include "core/map/Coords.h"
#include "core/map/TMap.h"
#include "core/rules/TRouteSearch.h"

namespace vr::test {

struct TSweepResult {
  bool Found = false;
  int Minutes = 0;
};

inline TSweepResult SweepRoute(TMap& map, int fromX, int fromY, int toX, int toY) {
  const auto fold = [](int v) { return v == -180 ? 180 : v; };
  const auto wrap = [](int v) { return v > 180 ? -179 : v <= -180 ? 180 : v; };
  const auto all = [&map](auto f) {
    for (int x = -180; x <= 180; ++x)
      for (int y = -180; y <= 180; ++y) f(map.Route(x, y));
  };
  const int sx = fold(fromX), sy = fold(fromY), ex = fold(toX), ey = fold(toY);
  all([](int32_t& v) { v = 0; });
  map.Route(sx, sy) = kRouteStartTime;

  // Sweeps until the end is settled, finishing the sweep that settles it.
  // No route is ever dearer than 180 steps of 750 s.
  int t = kRouteStartTime;
  for (;; t += kRouteTick) {
    for (int x = -179; x <= 180; ++x) {
      for (int y = -179; y <= 180; ++y) {
        if (map.Route(x, y) != t) continue;
        map.Route(x, y) = -t;
        const int c = StepCost(map, x, y);
        for (const auto& d : kRouteNeighbours) {
          int32_t& w = map.Route(wrap(x + d[0]), wrap(y + d[1]));
          if (w == 0 || t + c < w) w = t + c;
        }
        if (!map.HasPortal(x, y)) continue;
        for (const TPortalLink& link : map.PortalLinks()) {
          if (link.FromX != x || link.FromY != y) continue;
          int32_t& w = map.Route(link.ToWorldX(), link.ToWorldY());
          if (w == 0 || t + kJumpCost < w) w = t + kJumpCost;
        }
      }
    }
    if (map.Route(ex, ey) < 0) break;
    if (t > kRouteStartTime + 180 * 750) {
      all([](int32_t& v) { v = 0; });
      return {};
    }
  }
  all([](int32_t& v) { v = v > 0 ? 0 : v; });

  // The walk back. A location looked at as a neighbour is used up as one,
  // but keeps its time for its teleport links: -time - kLooked.
  constexpr int32_t kLooked = 1 << 24;
  map.Route(ex, ey) = -1;
  for (int cx = ex, cy = ey; cx != sx || cy != sy;) {
    int best = -999999999;
    bool chosen = false;
    int bx = 0, by = 0;
    for (const auto& d : kRouteNeighbours) {
      const int nx = wrap(cx + d[0]), ny = wrap(cy + d[1]);
      int32_t& w = map.Route(nx, ny);
      if (w >= -1 || w <= -kLooked) continue;
      const int v = w - StepCost(map, nx, ny);
      w -= kLooked;
      if (v > best || (v == best && !map.IsUnexplored(nx, ny))) {
        chosen = true, bx = nx, by = ny;
        best = v;
      }
    }
    for (const TPortalLink& link : map.PortalLinks()) {
      if (link.ToWorldX() != cx || link.ToWorldY() != cy || !map.HasPortal(link.FromX, link.FromY))
        continue;
      int32_t& w = map.Route(link.FromX, link.FromY);
      if (w >= -1) continue;
      const int v = (w <= -kLooked ? w + kLooked : w) - kJumpCost;
      w = 0;
      if (v > best) {
        chosen = true, bx = link.FromX, by = link.FromY;
        best = v;
      }
    }
    if (!chosen) {
      all([](int32_t& v) { v = 0; });
      return {};
    }
    cx = bx, cy = by;
    map.Route(cx, cy) = -1;
  }
  all([](int32_t& v) { v = v == -1 ? -1 : 0; });
  return {true, (t - kRouteStartTime) / 60};
}

}  // namespace vr::test
