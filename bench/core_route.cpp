// Benchmarks of the route search in its worst case, start and end 180 steps
// apart both ways across the wrapping world, on three maps: an open one, one
// with many dangerous locations and one with 1000 teleport links.
//
// Each search is measured beside two yardsticks from the same run:
//  - the sweep: the tests' oracle, one scan of the whole route plane per
//    30 s of travel time (timed three times per map only, it takes long);
//  - the plain pass: every location relaxes its eight neighbours once from
//    its time and step cost, in plane order, on a padded plane without any
//    queue. Any search over the whole world does at least this much.
// The counters carry both and the ratios; a summary is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/map/Coords.h"
#include "core/map/TMap.h"
#include "core/rules/TRouteSearch.h"
#include "tests/core/RouteSweep.h"

namespace {

using vr::TMap;

// The thread's own processor time: the machine may be shared, and the
// search neither sleeps nor waits for anything.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "core_bench: %s\n", what.c_str());
  std::exit(1);
}

constexpr int kFromX = 0, kFromY = 0, kToX = 180, kToY = 180;

// ---- the maps -------------------------------------------------------------------

enum TMapKind { kOpen, kDangerous, kTeleports };
const char* const kMapNames[] = {"open", "dangerous", "teleports"};

void Fill(TMap& map, TMapKind kind) {
  std::mt19937 rng(7 + kind);
  const auto chance = [&rng](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
  const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  if (kind == kOpen) return;
  for (int x = -179; x <= 180; ++x) {
    for (int y = -179; y <= 180; ++y) {
      map.SetUnexplored(x, y, !chance(0.5));
      map.SetRoad(x, y, chance(0.2));
      if (kind == kDangerous) map.SetDanger(x, y, chance(0.4) ? pick(8, 15) : pick(0, 7));
    }
  }
  // 250 portals with four links each to places up to 20 steps away: the
  // links shorten the way without bringing the end close, which would leave
  // little to search.
  if (kind == kTeleports) {
    for (int portals = 0; portals < 250;) {
      const int x = pick(-179, 180), y = pick(-179, 180);
      if (map.HasPortal(x, y)) continue;
      map.SetPortal(x, y, true);
      ++portals;
      for (int k = 0; k < 4; ++k)  // a different quarter each
        map.AddLine(x, y, "[" + std::to_string(x + (k % 2 ? 1 : -1) * pick(1, 20)) + "/" +
                              std::to_string(y + (k / 2 ? 1 : -1) * pick(1, 20)) + "]");
    }
  }
  map.BuildPortalLinks();
  if (kind == kTeleports && map.PortalLinks().size() != 1000) Fail("not 1000 links");
}

TMap& BenchMap(TMapKind kind) {
  static std::unique_ptr<TMap> maps[3];
  if (!maps[kind]) {
    maps[kind] = std::make_unique<TMap>();
    Fill(*maps[kind], kind);
  }
  return *maps[kind];
}

// ---- the plain pass -------------------------------------------------------------

// The 360 x 360 locations with a frame of one location all round, so that
// every location has its eight neighbours at fixed distances. Times and
// costs are held as compactly as the search holds them, in ticks of 30 s.
constexpr int kStride = 362;

struct TPlainPass {
  std::vector<uint16_t> start, time;
  std::vector<uint8_t> cost;

  explicit TPlainPass(const TMap& map) : start(kStride * kStride), cost(kStride * kStride) {
    // Times as an open map settles them: 5 ticks per step of the wrapped
    // distance from the start.
    for (int x = -179; x <= 180; ++x) {
      for (int y = -179; y <= 180; ++y) {
        const int p = Cell(x, y);
        const int d = std::max(std::abs(vr::WrapCoord(x - kFromX)), std::abs(vr::WrapCoord(y - kFromY)));
        start[p] = static_cast<uint16_t>(1 + 5 * d);
        cost[p] = static_cast<uint8_t>(vr::StepCost(map, x, y) / vr::kRouteTick);
      }
    }
  }
  static int Cell(int x, int y) { return (x + 180) * kStride + (y + 180); }

  void Run() {
    static constexpr int kOffsets[] = {-kStride - 1, -1, kStride - 1, -kStride,
                                       kStride,      -kStride + 1, 1, kStride + 1};
    for (int x = -179; x <= 180; ++x) {
      for (int p = Cell(x, -179), last = Cell(x, 180); p <= last; ++p) {
        const uint16_t reached = static_cast<uint16_t>(time[p] + cost[p]);
        for (const int offset : kOffsets)
          if (reached < time[p + offset]) time[p + offset] = reached;
      }
    }
    benchmark::DoNotOptimize(time.data());
  }
};

// ---- what the summary prints ------------------------------------------------------

struct TSummary {
  struct TLine {
    std::string map;
    double search = 0, sweep = 0, plain = 0;
  };
  std::vector<TLine> lines;

  void Set(const TLine& line) {
    for (TLine& l : lines)
      if (l.map == line.map) {
        l = line;
        return;
      }
    lines.push_back(line);
  }

  ~TSummary() {
    if (lines.empty()) return;
    std::printf("\n---- route search summary (start %d/%d, end %d/%d) ----\n", kFromX, kFromY,
                kToX, kToY);
    for (const TLine& l : lines)
      std::printf("%-10s search %7.3f ms   sweep %9.2f ms (%6.1f times the search)   "
                  "plain pass %7.3f ms (search/plain %.2f)\n",
                  l.map.c_str(), 1e3 * l.search, 1e3 * l.sweep, l.sweep / l.search,
                  1e3 * l.plain, l.search / l.plain);
    std::fflush(stdout);
  }
};

TSummary& Summary() {
  static TSummary s;
  return s;
}

// Times the sweep, the best of three runs once per map (a single run of
// tens of milliseconds is easily disturbed), and checks that it leaves the
// plane the search left.
double SweepSeconds(TMapKind kind, const std::vector<int32_t>& searched) {
  static double seconds[3] = {};
  if (seconds[kind] > 0) return seconds[kind];
  TMap& map = BenchMap(kind);
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const double t0 = Now();
    const vr::test::TSweepResult r = vr::test::SweepRoute(map, kFromX, kFromY, kToX, kToY);
    best = std::min(best, Now() - t0);
    if (!r.Found) Fail("the sweep found no route");
  }
  seconds[kind] = best;
  for (int x = -180, i = 0; x <= 180; ++x)
    for (int y = -180; y <= 180; ++y, ++i)
      if (map.Route(x, y) != searched[i]) Fail("the sweep and the search differ");
  return seconds[kind];
}

// ---- benchmarks -----------------------------------------------------------------

void BM_Route(benchmark::State& state, TMapKind kind) {
  TMap& map = BenchMap(kind);
  vr::TRouteSearch search;
  TPlainPass plain(map);
  double searchTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    double t0 = Now();
    const vr::TRouteResult r = search.Find(map, kFromX, kFromY, kToX, kToY);
    const double op = Now() - t0;
    if (!r.Found) Fail("no route");
    plain.time = plain.start;
    t0 = Now();
    plain.Run();
    const double pl = Now() - t0;
    state.SetIterationTime(op);
    searchTotal += op;
    plainTotal += pl;
  }
  const double n = static_cast<double>(state.iterations());
  std::vector<int32_t> searched;
  for (int x = -180; x <= 180; ++x)
    for (int y = -180; y <= 180; ++y) searched.push_back(map.Route(x, y));
  const double sweep = SweepSeconds(kind, searched);
  state.counters["plain_ms"] = 1e3 * plainTotal / n;
  state.counters["sweep_ms"] = 1e3 * sweep;
  state.counters["sweep_x"] = sweep / (searchTotal / n);
  state.counters["plain_ratio"] = searchTotal / plainTotal;
  Summary().Set({kMapNames[kind], searchTotal / n, sweep, plainTotal / n});
}
BENCHMARK_CAPTURE(BM_Route, open, kOpen)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Route, dangerous, kDangerous)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Route, teleports, kTeleports)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
