// Benchmark of the description search: one keystroke (splitting the query and
// scanning the whole map) over a map with three description lines on every
// location, 390,963 lines, as a load from its file leaves them. Beside it, in
// the same iteration, one plain scan of the same lines: a case-sensitive find
// of the first keyword in each line's own bytes, walking the lists in the
// order they lie in memory. The goal is at most 3 times the plain scan.
//
// Two queries: a typical one, two words as they are being typed, and one
// letter that lists nearly every location (the most the result grid is given).
// A summary is printed when the program ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/map/TMap.h"
#include "core/rules/DescriptionSearch.h"

namespace {

using vr::Cp1251;
using vr::TMap;

// The thread's own processor time: the machine that runs this is shared, and
// the waits for the processor made the wall-clock figures vary by a factor of
// two from run to run. Both sides are measured the same way.
double ThreadSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "core_bench: %s\n", what.c_str());
  std::exit(1);
}

uint32_t Mix(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x + 1000) * 2654435761u ^ static_cast<uint32_t>(y + 1000) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// Notes of the kind players write, in Windows-1251, 20 to 45 bytes each.
Cp1251 Note(uint32_t h, int x, int y) {
  static const char8_t* const kNotes[] = {
      u8"заброшенный магазин, пусто",   u8"руины, двое мутантов у дороги",
      u8"тихое место для ночлега",      u8"радиация в северной части",
      u8"Шахта: железо, охрана 3 чел.", u8"склад торговца Ёжикова",
      u8"Bar \"Old Rat\", open at night", u8"телепорт в [%d/%d], 100 монет",
      u8"купол, вход с юга",            u8"ночью студень, днём чисто",
      u8"хомячки стаями по 5-6",        u8"озеро, вода грязная",
      u8"дорога разбита, объезд",       u8"лагерь наёмников",
      u8"Old bunker, locked door",      u8"торговец бывает по средам",
  };
  char buf[128];
  std::snprintf(buf, sizeof buf, reinterpret_cast<const char*>(kNotes[h % 16]), -y, x);
  return vr::Utf8ToCp1251(reinterpret_cast<const char8_t*>(buf));
}

// The map as the program holds it after loading it from its file.
const TMap& FullMap() {
  static const TMap* const map = [] {
    TMap filled;
    for (int y = vr::kMinCoord; y <= vr::kMaxCoord; ++y)
      for (int x = vr::kMinCoord; x <= vr::kMaxCoord; ++x)
        for (uint32_t k = 0; k < 3; ++k) filled.AddLine(x, y, Note(Mix(x, y) >> (4 * k), x, y));
    std::string dir = (std::filesystem::temp_directory_path() / "vr-search-bench-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) Fail("cannot create a folder for the map file");
    const std::string path = dir + "/full.rqm";
    std::string fileName;
    if (!filled.SaveToFile(path, fileName).saved) Fail("cannot save the map");
    auto* loaded = new TMap;
    if (!loaded->LoadFromFile(path, fileName).message.empty()) Fail("cannot load the map");
    std::filesystem::remove_all(dir);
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
    double t0 = ThreadSeconds();
    const std::vector<vr::TFoundLocation> found = vr::FindDescriptions(map, vr::SplitKeywords(query));
    const double search = ThreadSeconds() - t0;
    t0 = ThreadSeconds();
    benchmark::DoNotOptimize(PlainScan(map, vr::SplitKeywords(query).front()));
    const double plain = ThreadSeconds() - t0;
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
