/*
 * Tests TRouteSearch::Find on hand-made cases and on generated maps. The route is read back from
 * the map's Route plane, where -1 marks each location on the route and 0 marks all others. Each
 * result is checked against test::SweepRoute and against QuickestTime, a plain Dijkstra defined
 * here. The checks compare the minutes, the exact set of route cells, and whether the marked cells
 * alone still allow a quickest route. The dialog and menu helpers that feed the search are also
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RouteSweep.h"
#include "core/map/TMap.h"
#include "core/rules/Navigation.h"
#include "core/rules/TRouteSearch.h"

namespace vr {
namespace {

using TCells = std::set<std::pair<int, int>>;

// The whole Route plane in X-major order. Comparing two snapshots shows whether a later search
// wrote anything different.
std::vector<int32_t> RoutePlane(const TMap& map) {
  std::vector<int32_t> plane;
  plane.reserve(kCells);
  for (int x = kMinCoord; x <= kMaxCoord; ++x)
    for (int y = kMinCoord; y <= kMaxCoord; ++y) plane.push_back(map.Route(x, y));
  return plane;
}

// The locations that hold -1; fails on any value other than -1 and 0.
TCells RouteCells(const TMap& map) {
  TCells cells;
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      const int32_t v = map.Route(x, y);
      // Only -1 and 0 are allowed, so a value left over from before the search makes the test
      // fail.
      if (v == -1) cells.insert({x, y});
      else EXPECT_EQ(v, 0) << "at " << x << "/" << y;
    }
  }
  return cells;
}

// The links are rebuilt after each line is added, so the table holds every line added so far. A
// flag changed after this call leaves the table as it was.
void Portal(TMap& map, int x, int y, const std::string& line) {
  map.SetPortal(x, y, true);
  map.AddLine(x, y, line);
  map.BuildPortalLinks();
}

void Explore(TMap& map, std::initializer_list<std::pair<int, int>> cells) {
  for (const auto& [x, y] : cells) map.SetUnexplored(x, y, false);
}

// The route field is the exact set of locations that must hold -1, and minutes is the expected
// travel time of Find.
struct TRouteCase {
  const char* name;
  std::function<void(TMap&)> setup;
  int fromX, fromY, toX, toY;
  TCells route;
  int minutes;
};

// From (0, 0) to (2, 0) the three locations (1, -1), (1, 0) and (1, 1)
// tie at 330 s unless a case changes them.
const TRouteCase kRouteCases[] = {
    {"two adjacent locations", [](TMap&) {}, 0, 0, 1, 0, {{0, 0}, {1, 0}}, 2},
    {"one step across the edge", [](TMap&) {}, 180, 5, -179, 5, {{180, 5}, {-179, 5}}, 2},
    {"-180 is 180", [](TMap&) {}, -180, 5, -179, 5, {{180, 5}, {-179, 5}}, 2},
    {"one step across the corner", [](TMap&) {}, -179, -179, 180, -180,
     {{-179, -179}, {180, 180}}, 2},
    {"start and end the same location", [](TMap&) {}, -180, 0, 180, 0, {{180, 0}}, 0},
    {"the road through (1, 1)",
     [](TMap& m) {
       // A step costs according to the location it leaves, as in QuickestTime. With roads at 0/0
       // and 1/1, both steps through 1/1 are cheap: 3 minutes instead of 5.
       m.SetRoad(0, 0, true);
       m.SetRoad(1, 1, true);
     },
     0, 0, 2, 0, {{0, 0}, {1, 1}, {2, 0}}, 3},
    {"tie, none explored: the first", [](TMap&) {}, 0, 0, 2, 0, {{0, 0}, {1, -1}, {2, 0}}, 5},
    {"tie, (1, 0) explored", [](TMap& m) { Explore(m, {{1, 0}}); }, 0, 0, 2, 0,
     {{0, 0}, {1, 0}, {2, 0}}, 5},
    {"tie, (1, 1) explored", [](TMap& m) { Explore(m, {{1, 1}}); }, 0, 0, 2, 0,
     {{0, 0}, {1, 1}, {2, 0}}, 5},
    {"tie, the last explored", [](TMap& m) { Explore(m, {{1, -1}, {1, 0}}); }, 0, 0, 2, 0,
     {{0, 0}, {1, 0}, {2, 0}}, 5},
    {"tie, the first explored alone", [](TMap& m) { Explore(m, {{1, -1}}); }, 0, 0, 2, 0,
     {{0, 0}, {1, -1}, {2, 0}}, 5},
    // The neighbours ahead of (0, 2) in table order: (-1, 1), (0, 1), (1, 1).
    {"vertical tie, the last explored in table order",
     [](TMap& m) { Explore(m, {{0, 1}, {1, 1}}); }, 0, 0, 0, 2, {{0, 0}, {1, 1}, {0, 2}}, 5},
    {"leaving danger 8 costs five steps", [](TMap& m) { m.SetDanger(0, 0, 8); }, 0, 0, 1, 0,
     {{0, 0}, {1, 0}}, 12},
    {"leaving danger 8 on a road costs five road steps",
     [](TMap& m) {
       // The road also cheapens a step out of danger 8: 7 minutes here against 12 without it.
       m.SetDanger(0, 0, 8);
       m.SetRoad(0, 0, true);
     },
     0, 0, 1, 0, {{0, 0}, {1, 0}}, 7},
    {"danger 7 costs as danger 0",
     [](TMap& m) {
       // With danger 7 at 1/1, the explored 1/1 still wins the tie at 5 minutes.
       Explore(m, {{1, 1}});
       m.SetDanger(1, 1, 7);
     },
     0, 0, 2, 0, {{0, 0}, {1, 1}, {2, 0}}, 5},
    {"danger 8 is avoided",
     [](TMap& m) {
       // Danger 8 makes the explored 1/1 dearer to leave, so the route takes 1/-1 instead.
       Explore(m, {{1, 1}});
       m.SetDanger(1, 1, 8);
     },
     0, 0, 2, 0, {{0, 0}, {1, -1}, {2, 0}}, 5},
    {"danger 15 is avoided",
     [](TMap& m) {
       Explore(m, {{1, 1}});
       m.SetDanger(1, 1, 15);
     },
     0, 0, 2, 0, {{0, 0}, {1, -1}, {2, 0}}, 5},
    {"a wall of danger 7 is crossed",
     [](TMap& m) {
       // A wall at danger 7 costs nothing extra, so the tie breaks as on an empty map.
       for (int y = -1; y <= 1; ++y) m.SetDanger(1, y, 7);
     },
     0, 0, 2, 0, {{0, 0}, {1, -1}, {2, 0}}, 5},
    // The end has its first time (930 s, through the wall) long before it
    // is settled (630 s, round the wall): stopping at the first time would
    // cross the wall.
    {"a wall of danger 8 is walked round",
     [](TMap& m) {
       for (int y = -1; y <= 1; ++y) m.SetDanger(1, y, 8);
     },
     0, 0, 2, 0, {{0, 0}, {0, -1}, {1, -2}, {2, -1}, {2, 0}}, 10},
    {"a teleport jump", [](TMap& m) { Portal(m, 10, 10, "to [50/50]"); }, 10, 10, 51, 50,
     {{10, 10}, {50, 50}, {51, 50}}, 3},
    {"a teleport target beyond the world is folded",
     [](TMap& m) { Portal(m, 100, 0, "[-340/0]"); }, 100, 0, 21, 0,
     {{100, 0}, {20, 0}, {21, 0}}, 3},
    {"a teleport target of -180 lands on 180", [](TMap& m) { Portal(m, 0, 0, "[-180/7]"); }, 0,
     0, 179, 7, {{0, 0}, {180, 7}, {179, 7}}, 3},
    {"no jump from a location that lost its portal flag",
     [](TMap& m) {
       // The link table still holds 10/10 to 12/10, but the flag is gone. No jump is taken, and
       // the route walks two steps in 5 minutes.
       Portal(m, 10, 10, "[12/10]");
       m.SetPortal(10, 10, false);
     },
     10, 10, 12, 10, {{10, 10}, {11, 9}, {12, 10}}, 5},
    // (3, 0) at 360 s both along the road and by the jump from (-2, 0).
    {"a neighbour wins a tie with a teleport source",
     [](TMap& m) {
       m.SetRoad(1, 0, true);
       m.SetRoad(2, 0, true);
       Portal(m, -2, 0, "[3/0]");
     },
     0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 5},
    // Looking back from the end uses the start up as a neighbour, but the
    // route left the start by a jump: it must stay a teleport source.
    {"a start next to the end, left by a jump",
     [](TMap& m) {
       // Leaving 0/0 on foot costs 12 minutes at danger 8, so jumping to 2/0 and stepping back to
       // 1/0 is quicker, at 3 minutes.
       m.SetDanger(0, 0, 8);
       Portal(m, 0, 0, "[2/0]");
     },
     0, 0, 1, 0, {{0, 0}, {2, 0}, {1, 0}}, 3},
    {"a strictly quicker teleport source wins",
     [](TMap& m) {
       // The road at -1/0 brings -2/0 forward, so the jump to 3/0 arrives strictly sooner and
       // takes 4 minutes.
       m.SetRoad(1, 0, true);
       m.SetRoad(2, 0, true);
       m.SetRoad(-1, 0, true);
       Portal(m, -2, 0, "[3/0]");
     },
     0, 0, 3, 0, {{0, 0}, {-1, 0}, {-2, 0}, {3, 0}}, 4},
};

TEST(RouteSearch, Examples) {
  auto map = std::make_unique<TMap>();
  TRouteSearch search;
  for (const TRouteCase& c : kRouteCases) {
    SCOPED_TRACE(c.name);
    // The map is cleared and the links are rebuilt, so no portal or link from an earlier case
    // carries over.
    map->Clear();
    map->BuildPortalLinks();
    // Every location is filled with 7 beforehand; RouteCells fails unless Find writes 0 or -1 over
    // each one.
    for (int x = kMinCoord; x <= kMaxCoord; ++x)
      for (int y = kMinCoord; y <= kMaxCoord; ++y) map->Route(x, y) = 7;  // left from before
    c.setup(*map);
    const TRouteResult r = search.Find(*map, c.fromX, c.fromY, c.toX, c.toY);
    EXPECT_TRUE(r.Found);
    EXPECT_TRUE(r.Message.empty());
    EXPECT_EQ(r.Minutes, c.minutes);
    EXPECT_EQ(RouteCells(*map), c.route);

    // The sweep must reach the same time and leave the same marked cells as the fast search.
    const test::TSweepResult s = test::SweepRoute(*map, c.fromX, c.fromY, c.toX, c.toY);
    EXPECT_TRUE(s.Found);
    EXPECT_EQ(s.Minutes, c.minutes);
    EXPECT_EQ(RouteCells(*map), c.route);
  }
}

// 180 steps of 750 s: no limit on the number of steps or on the times
// stops a route across the whole world.
TEST(RouteSearch, AcrossTheWholeWorldThroughDangerEverywhere) {
  // Danger 15 is set on every location, so every step is expensive. The route still runs the 180
  // diagonal steps to 180/180 and marks 181 locations.
  auto map = std::make_unique<TMap>();
  for (int x = kMinCoord; x <= kMaxCoord; ++x)
    for (int y = kMinCoord; y <= kMaxCoord; ++y) map->SetDanger(x, y, 15);
  const TRouteResult r = TRouteSearch().Find(*map, 0, 0, 180, 180);
  EXPECT_TRUE(r.Found);
  EXPECT_EQ(r.Minutes, 2250);
  const TCells route = RouteCells(*map);
  EXPECT_EQ(route.size(), 181u);
  EXPECT_TRUE(route.count({0, 0}));
  EXPECT_TRUE(route.count({180, 180}));
}

TEST(RouteSearch, ClearRouteLeavesEveryLocationZero) {
  auto map = std::make_unique<TMap>();
  TRouteSearch().Find(*map, -179, 0, 180, 0);
  // A -1 and a 5 are written by hand on top of a real route, and ClearRoute must still set every
  // location to 0.
  map->Route(-180, -180) = -1;
  map->Route(180, 180) = 5;
  ClearRoute(*map);
  EXPECT_EQ(RoutePlane(*map), std::vector<int32_t>(kCells, 0));
}

TEST(RouteSearch, DialogInput) {
  struct {
    const char* fromX;
    const char* fromY;
    const char* toX;
    const char* toY;
    bool ok;
  } const cases[] = {
      {"0", "0", "1", "0", true},         {"0", "0", "0", "0", false},
      {"5", "-7", "5", "-7", false},      {"5", "-7", "5", "-6", true},
      {"-180", "0", "180", "0", true},    {"-181", "0", "0", "0", false},
      {"0", "0", "181", "0", false},      {"0", "180", "0", "-180", true},
      {"", "0", "1", "0", false},         {"-", "0", "1", "0", false},
      {"0", "x", "1", "0", false},        {"0", "0", "1", " 0", false},
      {"+3", "0", "1", "0", true},        {"0", "0", "99999999999", "0", false},
  };
  // Equal From and To texts are rejected, as are values outside -180..180, empty boxes, a bare
  // sign, letters, a leading space and a number too large to hold. -180/0 to 180/0 and a leading +
  // are accepted.
  for (const auto& c : cases)
    EXPECT_EQ(CanSearchRoute(c.fromX, c.fromY, c.toX, c.toY), c.ok)
        << c.fromX << " " << c.fromY << " " << c.toX << " " << c.toY;
}

TEST(RouteSearch, DestinationFromTheMenuCaption) {
  struct {
    const char* caption;
    int x, y;
  } const cases[] = {
      {"Локация [12/-40]", 12, -40},
      {"Локация [12/y]", 12, 2},      // X is taken before Y fails
      {"Локация [x/-40]", 1, 2},      // X fails first: nothing more
      {"Локация без скобок", 1, 2},
      {"Локация [-179/180]", -179, 180},
  };
  for (const auto& c : cases) {
    // The outputs start at 1/2, so any value left unchanged by a failed read stays visible.
    int32_t x = 1, y = 2;
    ReadRouteDestination(c.caption, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.caption;
  }
}

// The context menu offers a jump where the route search lands it.
TEST(RouteSearch, MenuJumpsAgreeWithTheSearch) {
  auto map = std::make_unique<TMap>();
  // Three links on one line: 541/-900 folds to -179/180, and -180/180 lands on 180/180. The menu
  // must list them in that order.
  Portal(*map, 3, 4, "[541/-900] [-180/180] [12/-7]");
  const std::vector<TPortalLink> jumps = PortalJumps(*map, 3, 4);
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[0], (TPortalLink{3, 4, -179, 180}));
  EXPECT_EQ(jumps[1], (TPortalLink{3, 4, 180, 180}));
  EXPECT_EQ(jumps[2], (TPortalLink{3, 4, 12, -7}));
  TRouteSearch search;
  for (const TPortalLink& j : jumps) {
    ASSERT_TRUE(search.Find(*map, 3, 4, j.ToX, j.ToY).Found);
    // A jump lands directly on its target, so the route is just the portal and that target.
    EXPECT_EQ(RouteCells(*map), (TCells{{3, 4}, {j.ToX, j.ToY}}));
  }
}

// ---- the fast search against the sweeps -------------------------------------

// The least travel time from one location to another, by a plain Dijkstra
// over the world, or over `within` only when it is given; -1 when there is
// no way.
int QuickestTime(const TMap& map, int fromX, int fromY, int toX, int toY,
                 const TCells* within = nullptr) {
  using TPlace = std::pair<int, int>;
  // Both ends are folded first, so -180 and 180 reach the same key.
  const TPlace from{WrapCoord(fromX), WrapCoord(fromY)}, to{WrapCoord(toX), WrapCoord(toY)};
  std::map<TPlace, int> times;
  std::priority_queue<std::pair<int, TPlace>, std::vector<std::pair<int, TPlace>>, std::greater<>>
      queue;
  // A location outside within is never reached, and a time no better than the one already stored
  // is dropped.
  const auto reach = [&](TPlace p, int t) {
    if (within && !within->count(p)) return;
    const auto it = times.find(p);
    if (it != times.end() && it->second <= t) return;
    times[p] = t;
    queue.push({t, p});
  };
  reach(from, kRouteStartTime);
  while (!queue.empty()) {
    const auto [t, p] = queue.top();
    queue.pop();
    // Queue entries left behind by a later improvement are skipped, so each location is expanded
    // only at its best time.
    if (times[p] != t) continue;
    // The first time the end leaves the queue, its time is final.
    if (p == to) return t;
    const auto [x, y] = p;
    for (const auto& d : kRouteNeighbours)
      reach({WrapCoord(x + d[0]), WrapCoord(y + d[1])}, t + StepCost(map, x, y));
    // Jumps are taken only from locations whose portal flag is set, but the links come from the
    // table as last built.
    if (!map.HasPortal(x, y)) continue;
    for (const TPortalLink& link : map.PortalLinks())
      if (link.FromX == x && link.FromY == y)
        reach({link.ToWorldX(), link.ToWorldY()}, t + kJumpCost);
  }
  return -1;
}

// A map around one centre: roads, danger on both sides of 7, explored and
// unexplored ties, and portals with several links each, links beyond the
// world, into the start, onto themselves, from row and column -180, and
// links left behind by portal flags changed afterwards.
struct TGenerated {
  int fromX, fromY, toX, toY;
};

// Builds a random map within R of a chosen centre. The variant, 0..26, picks the density of roads,
// danger and explored locations from its three base-3 digits. Portals get one to three link lines
// each, and the start and end points lie within 6 of the centre.
TGenerated Generate(TMap& map, std::mt19937& rng, int variant) {
  const auto chance = [&rng](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  const double roads[] = {0, 0.15, 0.5};
  const double dangers[] = {0, 0.1, 0.3};
  const double explored[] = {0, 0.5, 1};
  const double road = roads[variant % 3], danger = dangers[variant / 3 % 3],
               seen = explored[variant / 9 % 3];
  static const std::pair<int, int> kCentres[] = {{0, 0},     {180, 180}, {180, -3}, {5, 180},
                                                 {-179, -179}, {100, -50}, {-180, 60}};
  const auto [cx, cy] = kCentres[pick(0, std::size(kCentres) - 1)];
  constexpr int R = 14;

  map.Clear();
  for (int dx = -R; dx <= R; ++dx) {
    for (int dy = -R; dy <= R; ++dy) {
      const int x = cx + dx, y = cy + dy;  // the setters fold
      map.SetRoad(x, y, chance(road));
      // Danger is drawn either from 8..15 or from 0..7, so both sides of the limit between 7 and 8
      // appear.
      map.SetDanger(x, y, chance(danger) ? pick(8, 15) : pick(0, 7));
      map.SetUnexplored(x, y, !chance(seen));
    }
  }
  // Coordinates as a user may type them: -179..180, sometimes -180 for 180.
  const auto typed = [&](int v) {
    const int w = WrapCoord(v);
    return w == 180 && chance(0.5) ? -180 : w;
  };
  const int fromX = typed(cx + pick(-6, 6)), fromY = typed(cy + pick(-6, 6));
  int toX = typed(cx + pick(-6, 6)), toY = typed(cy + pick(-6, 6));
  // The ends are sometimes made equal, so the zero-length route is covered.
  if (chance(0.05)) toX = fromX, toY = fromY;

  const int portals = std::array{0, 12, 400}[pick(0, 2)];
  std::vector<std::pair<int, int>> sources;
  for (int i = 0; i < portals; ++i) {
    // The description lists: -180 and 180 are lists of their own.
    const auto list = [&](int v) {
      const int w = WrapCoord(v);
      return w == 180 && chance(0.3) ? -180 : w;
    };
    const int px = list(cx + pick(-R, R)), py = list(cy + pick(-R, R));
    map.SetPortal(px, py, true);
    sources.push_back({px, py});
    const int links = pick(1, 3);
    for (int k = 0; k < links; ++k) {
      int tx = cx + pick(-R, R), ty = cy + pick(-R, R);  // may lie beyond 180
      // Cases 0 and 1 target the start and the portal itself. Case 2 shifts the target by whole
      // turns of the world. Case 3 picks any location, and cases 4 to 6 land next to the end. Any
      // other case keeps the nearby target.
      switch (pick(0, 8)) {
        case 0: tx = fromX, ty = fromY; break;
        case 1: tx = px, ty = py; break;
        case 2: tx += 360 * pick(-3, 3), ty -= 360 * pick(-3, 3); break;
        case 3: tx = pick(-180, 180), ty = pick(-180, 180); break;
        case 4: case 5: case 6: tx = toX + pick(-1, 1), ty = toY + pick(-1, 1); break;
        default: break;
      }
      // The target is written as typed, so values beyond 180 must be folded when the links are
      // built.
      map.AddLine(px, py, "[" + std::to_string(tx) + "/" + std::to_string(ty) + "]");
    }
  }
  map.BuildPortalLinks();
  // Flags changed after the table was built.
  for (const auto& [px, py] : sources)
    if (chance(0.15)) map.SetPortal(px, py, false);
  // A flag may be set with no line, or with lines added after the table was built.
  if (chance(0.3)) map.SetPortal(cx + pick(-R, R), cy + pick(-R, R), true);
  return {fromX, fromY, toX, toY};
}

TEST(RouteSearch, AgreesWithTheSweepsOnGeneratedMaps) {
  auto map = std::make_unique<TMap>();
  TRouteSearch search;
  // A fixed seed makes every run build the same 150 maps, and i % 27 goes through each variant
  // several times.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 150; ++i) {
    const TGenerated g = Generate(*map, rng, i % 27);
    SCOPED_TRACE(testing::Message() << "map " << i << ": " << g.fromX << "/" << g.fromY << " to "
                                    << g.toX << "/" << g.toY);
    const TRouteResult fast = search.Find(*map, g.fromX, g.fromY, g.toX, g.toY);
    // The plane written by the fast search is saved, so the sweep can be required to write exactly
    // the same one.
    const std::vector<int32_t> plane = RoutePlane(*map);
    const test::TSweepResult sweep = test::SweepRoute(*map, g.fromX, g.fromY, g.toX, g.toY);
    ASSERT_TRUE(sweep.Found);
    EXPECT_TRUE(fast.Found);
    EXPECT_EQ(fast.Minutes, sweep.Minutes);
    ASSERT_EQ(plane, RoutePlane(*map));
    const TCells route = RouteCells(*map);
    EXPECT_TRUE(route.count({WrapCoord(g.fromX), WrapCoord(g.fromY)}));
    EXPECT_TRUE(route.count({WrapCoord(g.toX), WrapCoord(g.toY)}));
    // The route shown is itself a quickest one: no detour, no gap.
    const int quickest = QuickestTime(*map, g.fromX, g.fromY, g.toX, g.toY);
    EXPECT_EQ(QuickestTime(*map, g.fromX, g.fromY, g.toX, g.toY, &route), quickest);
    // QuickestTime counts from kRouteStartTime in seconds, while Minutes counts whole minutes of
    // travel.
    EXPECT_EQ(fast.Minutes, (quickest - kRouteStartTime) / 60);
  }
}

}  // namespace
}  // namespace vr
