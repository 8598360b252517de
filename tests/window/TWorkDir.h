#pragma once
#include <filesystem>

#include "../core/TestFiles.h"

namespace vr::test {

// Runs a test in a fresh working directory, as the program is started in one.
class TWorkDir {
 public:
  TWorkDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir.path()); }
  ~TWorkDir() { std::filesystem::current_path(old_); }
  std::string operator/(const std::string& name) const { return dir / name; }
  TTempDir dir;

 private:
  std::filesystem::path old_;
};

}  // namespace vr::test
