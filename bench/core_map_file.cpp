// Benchmarks of the own map file format: saving and loading a fully explored
// map with three description lines of about 40 bytes on every location, each
// measured beside one plain write or read of the same number of bytes in the
// same run, and the resident memory of an empty and of that full map. Two
// files whose size says little about what they hold are loaded too: a map of
// one very long description line, and a map header followed by nothing but
// 0 bytes (what a power cut leaves), with the memory each load takes.
//
// Each save or load iteration also times the plain operation right after it,
// so both see the same disk and page-cache state. The benchmark's own time is
// the save or load; the counters carry the plain time and the ratio, and a
// summary is printed when the program ends.
//
// The files go to a fresh folder under $VR_BENCH_DIR (default: the system's
// temporary folder), which is removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileLayer.h"
#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"
#include "BenchFiles.h"
#include "FullBenchMap.h"

namespace {

using vr::TMap;
using vr::bench::Clock;
using vr::bench::Fail;
using vr::bench::Since;
using vr::bench::TBenchDir;

// ---- the full map -----------------------------------------------------------

TMap& FullMap() {
  static TMap* const map = [] {
    auto* m = new TMap;
    vr::bench::FillFullMap(*m);
    return m;
  }();
  return *map;
}

// ---- files ------------------------------------------------------------------

TBenchDir& Dir() {
  static TBenchDir dir("vr-core-bench");
  return dir;
}

std::string ReadWhole(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) Fail("cannot read " + path);
  std::string bytes;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// The saved file of the full map; its size is what the plain write and read
// move.
const std::string& SavedBytes() {
  static const std::string bytes = [] {
    const std::string path = Dir().File("full.rqm");
    const vr::TSaveResult r = SaveMapFile(FullMap(), path);
    if (!r.Saved) Fail("cannot save the full map");
    return ReadWhole(path);
  }();
  return bytes;
}

// One plain buffered write of the whole buffer; with `durable` it is flushed
// to the disk as the map writer does.
void PlainWrite(const std::string& path, const std::string& bytes, bool durable) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot create " + path);
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) Fail("write failed");
  if (std::fflush(f) != 0) Fail("flush failed");
  if (durable && ::fsync(::fileno(f)) != 0) Fail("fsync failed");
  std::fclose(f);
}

// One plain read of the whole file into a buffer of its size.
void PlainRead(const std::string& path, std::string& buffer) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
  std::fclose(f);
  if (n != buffer.size()) Fail("short read of " + path);
  benchmark::DoNotOptimize(buffer.data());
}

// One plain read of the whole file into memory the process never used, which
// costs a page fault for every page: the least that a load which keeps the
// file's bytes can take. The buffer is returned, to be freed after the time
// is taken.
std::unique_ptr<char[]> PlainReadIntoNewMemory(const std::string& path, size_t bytes) {
  std::unique_ptr<char[]> buffer(new char[bytes]);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) Fail("cannot open " + path);
  const size_t n = std::fread(buffer.get(), 1, bytes, f);
  std::fclose(f);
  if (n != bytes) Fail("short read of " + path);
  benchmark::DoNotOptimize(buffer.get());
  return buffer;
}

// The machine's file system without the fsync of Flush, to see the cost of the
// writer itself beside a plain write that does not wait for the disk either.
class TNoSyncFileSystem final : public vr::TFileSystem {
 public:
  bool Exists(const std::string& path) const override { return local_.Exists(path); }
  std::unique_ptr<vr::TReadFile> OpenRead(const std::string& path, vr::Utf8& error) override {
    return local_.OpenRead(path, error);
  }
  std::optional<vr::TFileStamp> Stamp(const std::string& path) const override {
    return local_.Stamp(path);
  }
  std::unique_ptr<vr::TWriteFile> CreateTemp(const std::string& target, std::string& tempPath,
                                             vr::Utf8& error) override {
    auto file = local_.CreateTemp(target, tempPath, error);
    return file ? std::make_unique<TNoSyncFile>(std::move(file)) : nullptr;
  }
  bool Rename(const std::string& from, const std::string& to, vr::Utf8& error) override {
    return local_.Rename(from, to, error);
  }
  void Remove(const std::string& path) override { local_.Remove(path); }
  std::unique_ptr<vr::TWriteFile> OpenAppend(const std::string& path, bool create,
                                             vr::Utf8& error) override {
    return local_.OpenAppend(path, create, error);
  }
  bool Link(const std::string& from, const std::string& to, vr::Utf8& error) override {
    return local_.Link(from, to, error);
  }
  void SyncFolderOf(const std::string&) override {}
  void RemoveSaveLeftovers(const std::string& target) override { local_.RemoveSaveLeftovers(target); }

 private:
  class TNoSyncFile final : public vr::TWriteFile {
   public:
    explicit TNoSyncFile(std::unique_ptr<vr::TWriteFile> f) : f_(std::move(f)) {}
    bool Write(const char* buf, size_t n, vr::Utf8& error) override {
      return f_->Write(buf, n, error);
    }
    bool Flush(vr::Utf8&) override { return true; }
    bool Close(vr::Utf8& error) override { return f_->Close(error); }

   private:
    std::unique_ptr<vr::TWriteFile> f_;
  };
  vr::TFileSystem& local_ = vr::LocalFileSystem();
};

// ---- resident memory ----------------------------------------------------------

double ResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long size = 0, resident = 0;
  if (!f || std::fscanf(f, "%ld %ld", &size, &resident) != 2) Fail("cannot read /proc/self/statm");
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

// The peak resident memory since the last ResetPeakResident.
double PeakResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) Fail("cannot read /proc/self/status");
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  if (kib < 0) Fail("no VmHWM in /proc/self/status");
  return static_cast<double>(kib) / 1024.0;
}

// Sets the peak back to what is resident now.
void ResetPeakResident() {
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f || std::fputs("5", f) < 0 || std::fclose(f) != 0)
    Fail("cannot reset the peak resident memory");
}

double HeapMiB() {
  const struct mallinfo2 mi = ::mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

// ---- what the summary prints ------------------------------------------------------

struct TSummary {
  struct TPair {
    std::string name, plain;
    double op = 0, plainTime = 0;
    int n = 0;
  };
  // The resident memory around one load of a file, above the process's
  // before the map was made, and the memory that the map's text takes.
  struct TLoadMemory {
    std::string name;
    size_t fileBytes = 0;
    double emptyMap = 0, peak = 0, after = 0, text = 0;
  };
  std::vector<TPair> pairs;
  std::vector<TLoadMemory> loads;
  double rssEmpty = -1, rssFull = -1, heapEmpty = -1, heapFull = -1, rssLoaded = -1;
  size_t fileBytes = 0;

  void AddLoad(const TLoadMemory& m) {
    for (TLoadMemory& l : loads)
      if (l.name == m.name) {
        l = m;
        return;
      }
    loads.push_back(m);
  }

  void Add(const std::string& name, const std::string& plain, double op, double plainTime,
           int n) {
    for (TPair& p : pairs)
      if (p.name == name && p.plain == plain) {
        p = TPair{name, plain, op, plainTime, n};
        return;
      }
    pairs.push_back(TPair{name, plain, op, plainTime, n});
  }

  ~TSummary() {
    if (pairs.empty() && rssEmpty < 0 && loads.empty()) return;
    std::printf("\n---- core map file summary ----\n");
    if (fileBytes) std::printf("full map file: %zu bytes (%.2f MiB)\n", fileBytes, fileBytes / 1048576.0);
    for (const TPair& p : pairs)
      std::printf("%-14s %8.2f ms   %-20s %8.2f ms   %s/%s ratio: %.2f\n", p.name.c_str(),
                  1e3 * p.op / p.n, p.plain.c_str(), 1e3 * p.plainTime / p.n, p.name.c_str(),
                  p.plain.c_str(), p.op / p.plainTime);
    if (rssEmpty >= 0)
      std::printf("resident memory: empty TMap %.1f MiB, full map %.1f MiB "
                  "(heap in use: %.1f MiB, %.1f MiB); full map loaded from its file %.1f MiB\n",
                  rssEmpty, rssFull, heapEmpty, heapFull, rssLoaded);
    for (const TLoadMemory& l : loads)
      std::printf("%s resident memory (file %.1f MiB): empty TMap %.1f MiB, peak of the load "
                  "%.1f MiB, map after it %.1f MiB (its text %.1f MiB)\n",
                  l.name.c_str(), l.fileBytes / 1048576.0, l.emptyMap, l.peak, l.after, l.text);
    std::fflush(stdout);
  }
};

TSummary& Summary() {
  static TSummary s;
  return s;
}

// `bytes`: the size of the file; by default the full map's.
void Report(benchmark::State& state, const std::string& name, const std::string& plain,
            double opTotal, double plainTotal, size_t bytes = 0) {
  const int n = static_cast<int>(state.iterations());
  if (bytes == 0) {
    bytes = SavedBytes().size();
    Summary().fileBytes = bytes;
  }
  state.counters["plain_ms"] = benchmark::Counter(1e3 * plainTotal / n);
  state.counters["ratio"] = benchmark::Counter(opTotal / plainTotal);
  state.counters["MiB"] = benchmark::Counter(bytes / 1048576.0);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * n);
  Summary().Add(name, plain, opTotal, plainTotal, n);
}

// ---- benchmarks -----------------------------------------------------------------

// Runs first, before the other benchmarks have filled the heap.
void BM_MapMemory(benchmark::State& state) {
  for (auto _ : state) {
    ::malloc_trim(0);
    const double rss0 = ResidentMiB(), heap0 = HeapMiB();
    auto map = std::make_unique<TMap>();
    const double rss1 = ResidentMiB(), heap1 = HeapMiB();
    vr::bench::FillFullMap(*map);
    const double rss2 = ResidentMiB(), heap2 = HeapMiB();
    benchmark::DoNotOptimize(map.get());
    map.reset();
    state.counters["empty_map_MiB"] = rss1 - rss0;
    state.counters["full_map_MiB"] = rss2 - rss0;
    state.counters["empty_heap_MiB"] = heap1 - heap0;
    state.counters["full_heap_MiB"] = heap2 - heap0;
    Summary().rssEmpty = rss1 - rss0;
    Summary().rssFull = rss2 - rss0;
    Summary().heapEmpty = heap1 - heap0;
    Summary().heapFull = heap2 - heap0;

    // The same map as a load makes it: its lists stay where the file put them.
    const std::string path = Dir().File("full.rqm");
    SavedBytes();  // writes the file
    ::malloc_trim(0);
    const double rss3 = ResidentMiB();
    auto loaded = std::make_unique<TMap>();
    if (!OverlayMapFile(*loaded, path).Message.empty()) Fail("load failed");
    const double rss4 = ResidentMiB();
    benchmark::DoNotOptimize(loaded.get());
    state.counters["loaded_map_MiB"] = rss4 - rss3;
    Summary().rssLoaded = rss4 - rss3;
  }
}
BENCHMARK(BM_MapMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// SaveMapFile through the machine's file system (temporary file, fsync,
// rename), beside a plain fwrite + fsync of the same bytes.
void BM_SaveMap(benchmark::State& state) {
  TMap& map = FullMap();
  const std::string& bytes = SavedBytes();
  const std::string target = Dir().File("save.rqm"), plain = Dir().File("plain.bin");
  double opTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const vr::TSaveResult r = SaveMapFile(map, target);
    const double op = Since(t0);
    if (!r.Saved) Fail("save failed");
    t0 = Clock::now();
    PlainWrite(plain, bytes, /*durable=*/true);
    const double pl = Since(t0);
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  Report(state, "save", "plain-write+fsync", opTotal, plainTotal);
}
BENCHMARK(BM_SaveMap)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The same without waiting for the disk on either side: the writer's own cost.
void BM_SaveMapNoSync(benchmark::State& state) {
  TMap& map = FullMap();
  const std::string& bytes = SavedBytes();
  const std::string target = Dir().File("save.rqm"), plain = Dir().File("plain.bin");
  TNoSyncFileSystem fs;
  double opTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const vr::TSaveResult r = SaveMapFile(map, target, fs);
    const double op = Since(t0);
    if (!r.Saved) Fail("save failed");
    t0 = Clock::now();
    PlainWrite(plain, bytes, /*durable=*/false);
    const double pl = Since(t0);
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  Report(state, "save-nosync", "plain-write", opTotal, plainTotal);
}
BENCHMARK(BM_SaveMapNoSync)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// OverlayMapFile of the saved full map into a cleared map, which keeps its
// memory for the next fill (the Clear is not timed), beside one fread of the
// whole file.
void BM_LoadMap(benchmark::State& state) {
  const std::string& bytes = SavedBytes();
  const std::string path = Dir().File("full.rqm");
  std::string buffer(bytes.size(), '\0');
  static TMap* const map = new TMap;
  double opTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    map->Clear();
    auto t0 = Clock::now();
    const vr::TLoadResult r = OverlayMapFile(*map, path);
    const double op = Since(t0);
    if (!r.Opened || !r.Message.empty()) Fail("load failed");
    t0 = Clock::now();
    PlainRead(path, buffer);
    const double pl = Since(t0);
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  if (map->Lines(0, 0) != FullMap().Lines(0, 0) ||
      map->GroundByte(7, -3) != FullMap().GroundByte(7, -3) ||
      map->PortalLinks() != FullMap().PortalLinks())
    Fail("the loaded map differs from the saved one");
  Report(state, "load", "plain-read", opTotal, plainTotal);
}
BENCHMARK(BM_LoadMap)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// ReadWholeMap, as the load command reads a map in place of the current one:
// freeing the map it replaces is part of the time.
void BM_LoadWholeMap(benchmark::State& state) {
  const std::string& bytes = SavedBytes();
  const std::string path = Dir().File("full.rqm");
  std::string buffer(bytes.size(), '\0');
  static TMap* const map = new TMap;
  double opTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const vr::TLoadResult r = vr::bench::LoadWholeMapInPlace(*map, path);
    const double op = Since(t0);
    if (!r.Recognised || !r.Message.empty()) Fail("load failed");
    t0 = Clock::now();
    PlainRead(path, buffer);
    const double pl = Since(t0);
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  if (map->Lines(0, 0) != FullMap().Lines(0, 0) || map->PortalLinks() != FullMap().PortalLinks())
    Fail("the loaded map differs from the saved one");
  Report(state, "load-whole", "plain-read", opTotal, plainTotal);
}
BENCHMARK(BM_LoadWholeMap)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// ---- files whose size says little about what they hold -------------------------------

constexpr size_t kLongLineBytes = size_t{100} << 20;
constexpr size_t kZeroPaddedBytes = size_t{1} << 30;

// The skip records of `cells` locations, as the writer makes them.
std::string SkipRecords(int cells) {
  std::string records;
  for (; cells > 0; cells -= 32767) {
    const int run = std::min(cells, 32767);
    records += static_cast<char>(run / 256);
    records += static_cast<char>(run % 256);
  }
  return records;
}

// No explored location, and one description line of kLongLineBytes bytes at
// the first location of the walk.
const std::string& LongLineFile() {
  static const std::string path = [] {
    const std::string p = Dir().File("long-line.rqm");
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) Fail("cannot create " + p);
    const std::string head = std::string("RQM\x01", 4) + SkipRecords(vr::kCells) + "\x80\x01";
    std::string piece(size_t{1} << 20, '\0');
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>('a' + i % 26);
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
    for (size_t left = kLongLineBytes, n = 0; ok && left > 0; left -= n) {
      n = std::min(left, piece.size());
      ok = std::fwrite(piece.data(), 1, n, f) == n;
    }
    const std::string tail = std::string(1, '\0') + SkipRecords(vr::kCells - 1);
    ok = ok && std::fwrite(tail.data(), 1, tail.size(), f) == tail.size();
    if (std::fclose(f) != 0 || !ok) Fail("cannot write " + p);
    return p;
  }();
  return path;
}

// The header of a version 1 map and then 0 bytes up to kZeroPaddedBytes, as
// `truncate` makes it: a sparse file.
const std::string& ZeroPaddedFile() {
  static const std::string path = [] {
    const std::string p = Dir().File("zero-padded.rqm");
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f || std::fwrite("RQM\x01", 1, 4, f) != 4 || std::fclose(f) != 0)
      Fail("cannot write " + p);
    if (::truncate(p.c_str(), static_cast<off_t>(kZeroPaddedBytes)) != 0) Fail("cannot pad " + p);
    return p;
  }();
  return path;
}

// OverlayMapFile of `path` into a new map, as a whole-map load reads it, beside
// one fread of the whole file; and the resident memory around the load. With
// `intoNewMemory`, also beside a plain read into memory never used before.
void LoadOddFile(benchmark::State& state, const std::string& name, const std::string& path,
                 bool intoNewMemory, const std::function<void(TMap&, const vr::TLoadResult&)>& check) {
  const auto bytes = static_cast<size_t>(std::filesystem::file_size(path));
  std::string buffer(bytes, '\0');
  PlainRead(path, buffer);  // the file into the page cache, the buffer into memory
  double opTotal = 0, plainTotal = 0, newMemoryTotal = 0;
  TSummary::TLoadMemory memory;
  for (auto _ : state) {
    ::malloc_trim(0);
    const double rss0 = ResidentMiB();
    auto map = std::make_unique<TMap>();
    const double rss1 = ResidentMiB();
    ResetPeakResident();
    auto t0 = Clock::now();
    const vr::TLoadResult r = OverlayMapFile(*map, path);
    const double op = Since(t0);
    const double peak = PeakResidentMiB();
    // What the map holds, not what the allocator keeps for later: memory
    // the load took and gave back stays resident in the heap once an earlier
    // iteration raised glibc's threshold for giving blocks to the system.
    ::malloc_trim(0);
    memory = {name, bytes, rss1 - rss0, peak - rss0, ResidentMiB() - rss0,
              static_cast<double>(map->TextBytesInUse()) / 1048576.0};
    check(*map, r);
    map.reset();
    t0 = Clock::now();
    PlainRead(path, buffer);
    const double pl = Since(t0);
    if (intoNewMemory) {
      t0 = Clock::now();
      const std::unique_ptr<char[]> read = PlainReadIntoNewMemory(path, bytes);
      newMemoryTotal += Since(t0);
    }
    state.SetIterationTime(op);
    opTotal += op;
    plainTotal += pl;
  }
  state.counters["peak_MiB"] = benchmark::Counter(memory.peak);
  state.counters["after_MiB"] = benchmark::Counter(memory.after);
  Summary().AddLoad(memory);
  Report(state, name, "plain-read", opTotal, plainTotal, bytes);
  if (intoNewMemory) {
    state.counters["new_memory_ratio"] = benchmark::Counter(opTotal / newMemoryTotal);
    Summary().Add(name, "plain-read-new-memory", opTotal, newMemoryTotal,
                  static_cast<int>(state.iterations()));
  }
}

void BM_LoadLongLine(benchmark::State& state) {
  LoadOddFile(state, "load-long-line", LongLineFile(), true, [](TMap& m, const vr::TLoadResult& r) {
    const vr::TLines& lines = m.Lines(vr::kMinCoord, vr::kMinCoord);
    if (!r.Message.empty() || lines.size() != 1 || lines.front().size() != kLongLineBytes)
      Fail("the long line was not read");
  });
}
BENCHMARK(BM_LoadLongLine)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The file ends early: the load says so and keeps nothing.
void BM_LoadZeroPadded(benchmark::State& state) {
  LoadOddFile(state, "load-zero-padded", ZeroPaddedFile(), false, [](TMap& m, const vr::TLoadResult& r) {
    if (r.Message.empty() || r.ReadFailed || !m.IsUnexplored(0, 0) || !m.Lines(0, 0).empty())
      Fail("the zero-padded file was not read as one that ends early");
  });
}
BENCHMARK(BM_LoadZeroPadded)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
