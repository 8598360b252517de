// Benchmarks of the map's history: the full map merged onto an empty map as
// one step, that step undone and redone, each beside the merge itself in the
// same run; and one location's edit with its undo on the full map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFiles.h"
#include "FullBenchMap.h"
#include "core/formats/MapFileWriter.h"
#include "document/TMapDocument.h"

namespace {

using vr::bench::Clock;
using vr::bench::Fail;
using vr::bench::Since;

// The full map's file, in a folder of its own, removed at the end.
struct TFullMapFile {
  vr::bench::TBenchDir dir{"vr-document-bench"};
  std::string path = dir.File("full.rqm");
  size_t lines = 0;
  TFullMapFile() {
    vr::TMap map;
    vr::bench::FillFullMap(map);
    if (!SaveMapFile(map, path).Saved) Fail("cannot save the full map");
    lines = size_t{vr::kCells} * 3;
  }
};

const TFullMapFile& FullMapFile() {
  static TFullMapFile file;
  return file;
}

struct TSummary {
  double merge = 0, undo = 0, redo = 0;
  int merges = 0;
  size_t stepBytes = 0, addedBytes = 0;
  double edit = 0;
  int edits = 0;
  ~TSummary() {
    if (merges == 0 && edits == 0) return;
    std::printf("\n---- document history summary ----\n");
    if (merges > 0) {
      std::printf("merge of the full map %8.2f ms\n", 1e3 * merge / merges);
      std::printf("undo-merge %8.2f ms   undo-merge/merge ratio: %.2f\n", 1e3 * undo / merges,
                  undo / merge);
      std::printf("redo-merge %8.2f ms   redo-merge/merge ratio: %.2f\n", 1e3 * redo / merges,
                  redo / merge);
      std::printf("the merge's step: %.1f MiB; the lines it added to the map: %.1f MiB\n",
                  stepBytes / 1048576.0, addedBytes / 1048576.0);
    }
    if (edits > 0)
      std::printf("one location's edit with its undo: %.4f ms\n", 1e3 * edit / edits);
    std::fflush(stdout);
  }
};

TSummary& Summary() {
  static TSummary s;
  return s;
}

// Each iteration merges the full map onto a fresh empty map, then undoes
// and redoes that one step; the benchmark's own time is the merge.
void BM_MergeUndoRedo(benchmark::State& state) {
  const TFullMapFile& file = FullMapFile();
  double merge = 0, undo = 0, redo = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<vr::TMapDocument>(vr::LocalFileSystem());
    const size_t before = doc->Map().LineBytesInUse();
    auto t0 = Clock::now();
    const vr::TMergeResult merged = doc->Merge({file.path}, vr::TMergeMode::Overlay);
    const double m = Since(t0);
    if (merged.Files != 1 || static_cast<size_t>(merged.Lines) != file.lines) Fail("merge failed");
    Summary().stepBytes = doc->History().MemoryBytes();
    Summary().addedBytes = doc->Map().LineBytesInUse() - before;
    t0 = Clock::now();
    doc->Undo();
    const double u = Since(t0);
    if (!doc->Map().Lines(0, 0).empty() || !doc->Map().IsUnexplored(0, 0)) Fail("undo failed");
    t0 = Clock::now();
    doc->Redo();
    const double r = Since(t0);
    if (doc->Map().Lines(0, 0).size() != 3 || doc->Map().PortalLinks().empty()) Fail("redo failed");
    state.SetIterationTime(m);
    merge += m;
    undo += u;
    redo += r;
  }
  state.counters["undo/merge"] = benchmark::Counter(undo / merge);
  state.counters["redo/merge"] = benchmark::Counter(redo / merge);
  TSummary& s = Summary();
  s.merge = merge;
  s.undo = undo;
  s.redo = redo;
  s.merges = static_cast<int>(state.iterations());
}
BENCHMARK(BM_MergeUndoRedo)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// A terrain click and its undo, on location after location of the full map.
void BM_EditAndUndo(benchmark::State& state) {
  vr::TMapDocument doc(vr::LocalFileSystem());
  if (!doc.LoadWholeMap(FullMapFile().path).Recognised) Fail("load failed");
  int i = 0;
  double total = 0;
  for (auto _ : state) {
    const int x = i % 360 - 179, y = (i / 360) % 360 - 179;
    const auto t0 = Clock::now();
    doc.SetTerrain(x, y, static_cast<int>(doc.Map().GetTerrain(x, y) + 1) & 3);
    doc.Undo();
    total += Since(t0);
    ++i;
  }
  Summary().edit = total;
  Summary().edits = static_cast<int>(state.iterations());
}
BENCHMARK(BM_EditAndUndo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
