// Benchmark of the description search: one keystroke (splitting the query and
// scanning the whole map) over a map with three description lines on every
// location (SearchBenchMap.h). Beside it, in the same iteration, one plain
// scan of the same lines: a case-sensitive find of the first keyword in each
// line's own bytes, walking the lists in the order they lie in memory. The
// goal is at most 3 times the plain scan.
//
// Two queries: a typical one, two words as they are being typed, and one
// letter that lists nearly every location (the most the result grid is given).
// A summary is printed when the program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SearchBenchMap.h"
#include "core/formats/MapFileReader.h"
#include "core/rules/DescriptionSearch.h"

namespace {

using vr::Cp1251;
using vr::TMap;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "core_bench: %s\n", what.c_str());
  std::exit(1);
}

// The map as the program holds it after loading it from its file.
const TMap& FullMap() {
  static const TMap* const map = [] {
    auto* loaded = new TMap;
    const auto load = [&](const std::string& path) {
      return OverlayMapFile(*loaded, path).Message.empty();
    };
    if (!vr::bench::LoadSearchBenchMap(load)) Fail("cannot write and read the map file");
    return loaded;
  }();
  return *map;
}

size_t PlainScan(const TMap& map, std::string_view word) {
  size_t hits = 0;
  for (int y = vr::kMinCoord; y <= vr::kMaxCoord; ++y)
    for (int x = vr::kMinCoord; x <= vr::kMaxCoord; ++x)
      for (const std::string_view line : map.Lines(x, y)) hits += line.find(word) != line.npos;
  return hits;
}

// The last run of each query, printed at the end.
struct TSummary {
  std::vector<std::pair<std::string, std::string>> lines;
  void Set(const std::string& query, const std::string& line) {
    for (auto& l : lines)
      if (l.first == query) {
        l.second = line;
        return;
      }
    lines.emplace_back(query, line);
  }
  ~TSummary() {
    if (lines.empty()) return;
    std::printf("\n---- description search summary ----\n");
    for (const auto& l : lines) std::printf("%s", l.second.c_str());
    std::fflush(stdout);
  }
};

TSummary& Summary() {
  static TSummary s;
  return s;
}

void Search(benchmark::State& state, const char8_t* typed) {
  const TMap& map = FullMap();
  const Cp1251 query = vr::Utf8ToCp1251(typed);
  double searchTotal = 0, plainTotal = 0;
  size_t rows = 0;
  for (auto _ : state) {
    double t0 = vr::bench::ThreadSeconds();
    const std::vector<vr::TFoundLocation> found = vr::FindDescriptions(map, vr::SplitKeywords(query));
    const double search = vr::bench::ThreadSeconds() - t0;
    t0 = vr::bench::ThreadSeconds();
    benchmark::DoNotOptimize(PlainScan(map, vr::SplitKeywords(query).front()));
    const double plain = vr::bench::ThreadSeconds() - t0;
    rows = found.size();
    state.SetIterationTime(search);
    searchTotal += search;
    plainTotal += plain;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["plain_ms"] = 1e3 * plainTotal / n;
  state.counters["ratio"] = searchTotal / plainTotal;
  char line[160];
  std::snprintf(line, sizeof line,
                "search \"%s\": %zu rows, %.2f ms, plain scan %.2f ms, search/plain ratio: %.2f\n",
                reinterpret_cast<const char*>(typed), rows, 1e3 * searchTotal / n,
                1e3 * plainTotal / n, searchTotal / plainTotal);
  Summary().Set(reinterpret_cast<const char*>(typed), line);
}

void BM_SearchKeystroke(benchmark::State& state) { Search(state, u8"шахта ёж"); }
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_SearchMatchingMost(benchmark::State& state) { Search(state, u8"а"); }
BENCHMARK(BM_SearchMatchingMost)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
