#pragma once
// The map the description search is measured on: three notes of 20 to 45
// bytes on every location, 390,963 lines, held as a load from its file
// leaves them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"

namespace vr::bench {

inline uint32_t SearchMix(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x + 1000) * 2654435761u ^ static_cast<uint32_t>(y + 1000) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return h;
}

// Notes of the kind players write, in Windows-1251.
inline Cp1251 SearchNote(uint32_t h, int x, int y) {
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
  return Utf8ToCp1251(reinterpret_cast<const char8_t*>(buf));
}

// Writes the notes to a map file in a temporary folder and hands its path to
// `load`, which reads it; false if the file could not be written or read.
template <class TLoad>
bool LoadSearchBenchMap(TLoad load) {
  TMap filled;
  for (int y = kMinCoord; y <= kMaxCoord; ++y)
    for (int x = kMinCoord; x <= kMaxCoord; ++x)
      for (uint32_t k = 0; k < 3; ++k) filled.AddLine(x, y, SearchNote(SearchMix(x, y) >> (4 * k), x, y));
  std::string dir = (std::filesystem::temp_directory_path() / "vr-search-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return false;
  const std::string path = dir + "/full.rqm";
  bool ok = SaveMapFile(filled, path).Saved;
  ok = ok && load(path);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ok;
}

// The thread's own processor time: the machines that run the benchmarks are
// shared, and the waits for the processor made wall-clock figures vary by a
// factor of two from run to run. Both sides of a ratio are measured this way.
inline double ThreadSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace vr::bench
