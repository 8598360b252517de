// Replay driver for the builds without libFuzzer: runs the fuzz target once on
// every file in the folders (or files) given on the command line. Names that
// begin with a dot, such as .keep, are skipped.
//
// A reader must never hang on a hostile file, so one input that runs longer
// than VR_REPLAY_TIMEOUT seconds (default 10, 0 for no limit) fails the replay,
// as libFuzzer's -timeout does.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static char g_current[4096];
static unsigned g_timeout = 10;

static void OnAlarm(int) {
  static const char kMsg[] = "replay: TIMEOUT, the input ran longer than VR_REPLAY_TIMEOUT: ";
  (void)!::write(2, kMsg, sizeof kMsg - 1);
  (void)!::write(2, g_current, std::strlen(g_current));
  (void)!::write(2, "\n", 1);
  ::_exit(1);
}

static int RunFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::fprintf(stderr, "replay %s (%zu bytes)\n", path.c_str(), bytes.size());
  std::fflush(stderr);
  // A copy of exactly the file's size, so that reading past it is caught.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
  ::alarm(g_timeout);
  LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
  ::alarm(0);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR_OR_FILE...\n", argv[0]);
    return 2;
  }
  if (const char* t = std::getenv("VR_REPLAY_TIMEOUT")) g_timeout = static_cast<unsigned>(std::atoi(t));
  ::signal(SIGALRM, OnAlarm);
  size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg(argv[i]);
    std::error_code ec;
    if (fs::is_regular_file(arg, ec)) {
      if (RunFile(arg) != 0) return 1;
      ++count;
      continue;
    }
    if (!fs::is_directory(arg, ec)) {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(arg))
      if (e.is_regular_file() && e.path().filename().string().rfind('.', 0) != 0)
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
      if (RunFile(p) != 0) return 1;
      ++count;
    }
  }
  std::printf("replayed %zu inputs, all passed\n", count);
  return 0;
}
