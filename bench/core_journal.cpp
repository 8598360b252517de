// Benchmarks of the journal of unsaved edits.
//
// One edit's record written and flushed to the disk (TMapJournal::Append:
// the record built, one write, fdatasync), beside one fdatasync of a
// one-byte append to another file in the same folder in the same iteration:
// the least that making anything durable costs there. Goal: at most 1.5
// times.
//
// A start-up's recovery of 10,000 single-location records (the journal read
// and checked, the records put into the map, the portal links rebuilt and
// the one step that undoes it all taken) onto the full benchmark map,
// beside loading that map from its file. Goal: at most 2 times. The map
// file's identity (its bytes hashed), which every start-up takes, is shown
// beside the load too.
//
// The files go to a fresh folder under $VR_BENCH_DIR (default: the system's
// temporary folder), which is removed at the end. A summary is printed when
// the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "FullBenchMap.h"
#include "core/base/FileLayer.h"
#include "core/base/TFileIdentity.h"
#include "core/formats/MapFileWriter.h"
#include "core/formats/TMapJournal.h"
#include "core/map/TMap.h"

namespace {

using vr::TMap;
using vr::bench::Clock;
using vr::bench::Fail;
using vr::bench::Since;
using vr::bench::TBenchDir;

TBenchDir& Dir() {
  static TBenchDir dir("vr-journal-bench");
  return dir;
}

struct TJournalSummary {
  struct TLine {
    std::string name, plain;
    double op = 0, plainTime = 0;
    int n = 0;
  };
  std::vector<TLine> lines;
  void Add(const TLine& line) {
    for (TLine& l : lines)
      if (l.name == line.name) {
        l = line;
        return;
      }
    lines.push_back(line);
  }
  ~TJournalSummary() {
    if (lines.empty()) return;
    std::printf("\n---- journal summary ----\n");
    for (const TLine& l : lines)
      std::printf("%-16s %9.3f ms   %-24s %9.3f ms   ratio: %.2f\n", l.name.c_str(), 1e3 * l.op / l.n,
                  l.plain.c_str(), 1e3 * l.plainTime / l.n, l.op / l.plainTime);
    std::fflush(stdout);
  }
};

TJournalSummary& Summary() {
  static TJournalSummary s;
  return s;
}

void Report(benchmark::State& state, const std::string& name, const std::string& plain,
            double opTotal, double plainTotal) {
  const int n = static_cast<int>(state.iterations());
  state.counters["plain_ms"] = benchmark::Counter(1e3 * plainTotal / n);
  state.counters["ratio"] = benchmark::Counter(opTotal / plainTotal);
  Summary().Add({name, plain, opTotal, plainTotal, n});
}

// The journal of one map file, and its edits: a terrain change at a location
// after another, as clicks make them.
void BM_JournalRecord(benchmark::State& state) {
  const std::string mapPath = Dir().File("edited.rqm");
  const std::string journalPath = vr::JournalName(mapPath);
  std::remove(journalPath.c_str());
  TMap map;
  vr::TMapJournal journal(vr::LocalFileSystem());
  journal.Restart(mapPath, vr::TFileIdentity{});
  const int plainFd = ::open(Dir().File("plain.bin").c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (plainFd < 0) Fail("cannot create the plain file");
  // The journal's beginning, and the folder's sync that a new journal takes,
  // are not an edit's.
  {
    vr::TMapPatch first;
    first.TakeCell(map, 0, 0);
    if (journal.Append(first)) Fail("the journal cannot be written");
  }
  double opTotal = 0, plainTotal = 0;
  int i = 0;
  for (auto _ : state) {
    const int x = i % 300 - 150, y = i / 300 % 300 - 150;
    ++i;
    map.SetUnexplored(x, y, false);
    map.SetTerrain(x, y, i % 4);
    auto t0 = Clock::now();
    vr::TMapPatch patch;
    patch.TakeCell(map, x, y);
    if (journal.Append(patch)) Fail("the journal cannot be written");
    const double op = Since(t0);
    t0 = Clock::now();
    if (::write(plainFd, "x", 1) != 1 || ::fdatasync(plainFd) != 0) Fail("plain append failed");
    const double pl = Since(t0);
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  ::close(plainFd);
  Report(state, "journal-record", "1-byte-append+fdatasync", opTotal, plainTotal);
}
BENCHMARK(BM_JournalRecord)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

constexpr int kRecords = 10000;

// The full map's file, and a journal of kRecords single-location steps on
// it: most change a location's bytes, every tenth its description.
const std::string& FullMapFile() {
  static const std::string path = [] {
    const std::string p = Dir().File("full.rqm");
    TMap map;
    vr::bench::FillFullMap(map);
    if (!SaveMapFile(map, p).Saved) Fail("cannot save the full map");
    const std::optional<vr::TFileIdentity> identity = vr::TFileIdentity::Of(vr::LocalFileSystem(), p);
    vr::TMapJournal journal(vr::LocalFileSystem());
    journal.Restart(p, identity);
    for (int i = 0; i < kRecords; ++i) {
      const int x = static_cast<int>(vr::bench::Mix(i, 7) % 361) - 180;
      const int y = static_cast<int>(vr::bench::Mix(7, i) % 361) - 180;
      vr::TMapPatch patch;
      if (i % 10 == 9) {
        map.SetLines(x, y, {"edited note " + std::to_string(i), "teleport to [3/4]"});
        patch.TakeLines(map, x, y);
      } else {
        map.SetDanger(x, y, i % 16);
        patch.TakeCell(map, x, y);
      }
      if (journal.Append(patch)) Fail("cannot write the journal");
    }
    return p;
  }();
  return path;
}

// Times `op` on the full map just loaded, beside that whole-map load.
template <class Op>
void BesideLoadWhole(benchmark::State& state, const std::string& name, Op op) {
  const std::string& path = FullMapFile();
  auto map = std::make_unique<TMap>();
  double opTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (!vr::bench::LoadWholeMapInPlace(*map, path).Recognised) Fail("cannot load the full map");
    const double load = Since(t0);
    t0 = Clock::now();
    op(*map, path);
    const double took = Since(t0);
    state.SetIterationTime(took);
    opTotal += took;
    plainTotal += load;
  }
  Report(state, name, "load-whole", opTotal, plainTotal);
}

void BM_ReplayJournal(benchmark::State& state) {
  BesideLoadWhole(state, "replay-10000", [](TMap& map, const std::string& path) {
    const vr::TJournalContents found =
        vr::ReadMapJournal(vr::LocalFileSystem(), vr::JournalName(path));
    if (found.Records.size() != kRecords || found.DamagedTail) Fail("the journal is not whole");
    const vr::TReplayedJournal replayed = vr::ReplayJournal(map, found.Records);
    benchmark::DoNotOptimize(replayed.After.Cells().data());
  });
}
BENCHMARK(BM_ReplayJournal)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The identity of the map file that every start-up and save takes.
void BM_IdentifyMapFile(benchmark::State& state) {
  BesideLoadWhole(state, "identify-file", [](TMap&, const std::string& path) {
    benchmark::DoNotOptimize(vr::TFileIdentity::Of(vr::LocalFileSystem(), path));
  });
}
BENCHMARK(BM_IdentifyMapFile)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
