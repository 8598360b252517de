#pragma once
// What every benchmark program that writes files needs: a fresh folder for
// them, the time since a moment, and a way out when a step fails.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace vr::bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Ends the program with what failed; a benchmark of a failed step would
// measure nothing.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

// A fresh folder under $VR_BENCH_DIR (default: the system's temporary
// folder), named after `prefix`, and removed with all it holds at the end.
struct TBenchDir {
  std::filesystem::path dir;
  explicit TBenchDir(const std::string& prefix) {
    const char* base = std::getenv("VR_BENCH_DIR");
    std::string templ = (base && *base ? std::filesystem::path(base)
                                       : std::filesystem::temp_directory_path()) /
                        (prefix + "-XXXXXX");
    if (::mkdtemp(templ.data()) == nullptr) Fail("cannot create a folder for the files");
    dir = templ;
  }
  TBenchDir(const TBenchDir&) = delete;
  TBenchDir& operator=(const TBenchDir&) = delete;
  ~TBenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string File(const char* name) const { return (dir / name).string(); }
};

}  // namespace vr::bench
