#pragma once
// A TFileSystem that keeps its files in memory: the fuzz targets feed their
// input through it, and tests can use it to look at written bytes or to make a
// single read or write step fail without touching the disk.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/base/FileLayer.h"

namespace vr {

class TMemoryFileSystem final : public TFileSystem {
 public:
  // Knobs for tests and fuzz targets; the defaults behave like a plain disk.
  size_t ReadChunk = 0;         // most bytes one Read returns; 0: no limit
  long FailReadAfter = -1;      // a Read that would pass this many bytes fails; -1: never
  long FailWriteAfter = -1;     // the same for the bytes written through a file; -1: never
  bool FailFlush = false;
  bool FailRename = false;
  size_t Chunk = 1 << 16;       // what WriteChunk() returns

  std::map<std::string, std::string> Files;

  void Put(const std::string& path, std::string bytes) { Files[path] = std::move(bytes); }
  // The bytes of a file, or nullptr.
  const std::string* Get(const std::string& path) const {
    const auto it = Files.find(path);
    return it == Files.end() ? nullptr : &it->second;
  }

  bool Exists(const std::string& path) const override { return Files.count(path) != 0; }
  // The contents stand for the whole stamp: the fuzz targets never ask.
  std::optional<TFileStamp> Stamp(const std::string& path) const override {
    const std::string* bytes = Get(path);
    if (bytes == nullptr) return std::nullopt;
    return TFileStamp{static_cast<int64_t>(bytes->size()),
                      static_cast<int64_t>(std::hash<std::string>()(*bytes)), 0, 0};
  }

  std::unique_ptr<TReadFile> OpenRead(const std::string& path, Utf8& error) override {
    const auto it = Files.find(path);
    if (it == Files.end()) {
      error = u8"Cannot open file \"" + PathToUtf8(path) + u8"\". No such file or directory";
      return nullptr;
    }
    // The reader keeps its own copy: a later write to the same name must not
    // change what an open file reads, as on a real disk.
    return std::make_unique<TMemReadFile>(*this, it->second);
  }

  std::unique_ptr<TWriteFile> CreateTemp(const std::string& target, std::string& tempPath,
                                         Utf8& error) override {
    (void)error;
    tempPath = target + ".tmp" + std::to_string(++tempCounter_);
    Files[tempPath].clear();
    return std::make_unique<TMemWriteFile>(*this, tempPath);
  }

  bool Rename(const std::string& from, const std::string& to, Utf8& error) override {
    const auto it = Files.find(from);
    if (FailRename || it == Files.end()) {
      error = u8"Cannot create file \"" + PathToUtf8(to) + u8"\". Input/output error";
      return false;
    }
    std::string bytes = std::move(it->second);
    Files.erase(it);
    Files[to] = std::move(bytes);
    return true;
  }

  void Remove(const std::string& path) override { Files.erase(path); }

  std::unique_ptr<TWriteFile> OpenAppend(const std::string& path, bool create,
                                         Utf8& error) override {
    if (create == Exists(path)) {
      error = u8"Cannot open file \"" + PathToUtf8(path) + u8"\". " +
              (create ? u8"File exists" : u8"No such file or directory");
      return nullptr;
    }
    Files[path];
    return std::make_unique<TMemWriteFile>(*this, path);
  }

  // A copy: no file here is ever written in place after it was closed.
  bool Link(const std::string& from, const std::string& to, Utf8& error) override {
    if (!Exists(from) || Exists(to)) {
      error = u8"Cannot create file \"" + PathToUtf8(to) + u8"\". File exists";
      return false;
    }
    Files[to] = Files[from];
    return true;
  }
  void SyncFolderOf(const std::string&) override {}
  void RemoveSaveLeftovers(const std::string&) override {}

  size_t WriteChunk() const override { return Chunk; }

 private:
  class TMemReadFile final : public TReadFile {
   public:
    TMemReadFile(const TMemoryFileSystem& fs, std::string bytes)
        : fs_(fs), bytes_(std::move(bytes)) {}
    long Read(char* buf, size_t n, Utf8& error) override {
      size_t k = std::min(n, bytes_.size() - pos_);
      if (fs_.ReadChunk != 0) k = std::min(k, fs_.ReadChunk);
      if (fs_.FailReadAfter >= 0 && pos_ + k > static_cast<size_t>(fs_.FailReadAfter)) {
        error = u8"Read error on file. Input/output error";
        return -1;
      }
      std::memcpy(buf, bytes_.data() + pos_, k);
      pos_ += k;
      return static_cast<long>(k);
    }

   private:
    const TMemoryFileSystem& fs_;
    std::string bytes_;
    size_t pos_ = 0;
  };

  class TMemWriteFile final : public TWriteFile {
   public:
    TMemWriteFile(TMemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    bool Write(const char* buf, size_t n, Utf8& error) override {
      auto it = fs_.Files.find(path_);
      if (closed_ || it == fs_.Files.end()) {
        error = u8"Write error on file. Bad file descriptor";
        return false;
      }
      if (fs_.FailWriteAfter >= 0 &&
          it->second.size() + n > static_cast<size_t>(fs_.FailWriteAfter)) {
        error = u8"Write error on file. No space left on device";
        return false;
      }
      it->second.append(buf, n);
      return true;
    }
    bool Flush(Utf8& error) override {
      if (fs_.FailFlush) {
        error = u8"Write error on file. Input/output error";
        return false;
      }
      return true;
    }
    bool Close(Utf8& error) override {
      (void)error;
      closed_ = true;
      return true;
    }

   private:
    TMemoryFileSystem& fs_;
    std::string path_;
    bool closed_ = false;
  };

  int tempCounter_ = 0;
};

}  // namespace vr
