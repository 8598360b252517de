#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/FileLayer.h"

namespace vr::test {

// A fresh folder, removed with everything in it at the end of the test.
class TTempDir {
 public:
  TTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "virer-test-XXXXXX").string();
    path_ = ::mkdtemp(templ.data());
  }
  ~TTempDir() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  int EntryCount() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(path_),
                                          std::filesystem::directory_iterator()));
  }

 private:
  std::string path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file system where every file exists and none can be written; a test
// gives it the reading it needs.
class TStubFileSystem : public TFileSystem {
 public:
  bool Exists(const std::string&) const override { return true; }
  std::optional<TFileStamp> Stamp(const std::string&) const override { return std::nullopt; }
  std::unique_ptr<TWriteFile> CreateTemp(const std::string&, std::string&, Utf8&) override {
    return nullptr;
  }
  bool Rename(const std::string&, const std::string&, Utf8&) override { return false; }
  void Remove(const std::string&) override {}
  std::unique_ptr<TWriteFile> OpenAppend(const std::string&, bool, Utf8&) override {
    return nullptr;
  }
  bool Link(const std::string&, const std::string&, Utf8&) override { return false; }
  void SyncFolderOf(const std::string&) override {}
  void RemoveSaveLeftovers(const std::string&) override {}
};

// The machine's file system, except that one chosen step fails: the n-th
// Read or Write call (counted from 1), the flush, the close or the rename.
// Writes are handed down in small pieces so that a map makes many of them;
// reads too, when readPiece is set. Files opened for appending count their
// own writes and have their own failures, so that a journal written beside
// a save does not move the step a test makes fail.
class TFaultyFileSystem final : public TFileSystem {
 public:
  int failWriteAt = 0;
  bool failFlush = false, failClose = false, failRename = false;
  int writes = 0;
  bool failLink = false;
  bool failOpenAppend = false;
  int failAppendAt = 0;  // the n-th Write to a file opened for appending
  bool failAppendFlush = false;
  int appends = 0;
  int failReadAt = 0;
  size_t readPiece = 0;  // the most bytes one Read gives; 0: as asked
  int reads = 0;

  // Counting from now, the at-th Read fails (0: none) and each gives at
  // most `piece` bytes (0: as asked).
  void FailRead(int at, size_t piece = 0) {
    reads = 0;
    failReadAt = at;
    readPiece = piece;
  }

  bool Exists(const std::string& path) const override { return LocalFileSystem().Exists(path); }
  std::optional<TFileStamp> Stamp(const std::string& path) const override {
    return LocalFileSystem().Stamp(path);
  }
  std::unique_ptr<TReadFile> OpenRead(const std::string& path, Utf8& error) override {
    auto inner = LocalFileSystem().OpenRead(path, error);
    if (!inner) return nullptr;
    return std::make_unique<TReader>(*this, std::move(inner));
  }
  std::unique_ptr<TWriteFile> CreateTemp(const std::string& target, std::string& tempPath,
                                         Utf8& error) override {
    auto inner = LocalFileSystem().CreateTemp(target, tempPath, error);
    if (!inner) return nullptr;
    return std::make_unique<TFile>(*this, std::move(inner));
  }
  bool Rename(const std::string& from, const std::string& to, Utf8& error) override {
    if (failRename) {
      error = u8"rename failed";
      return false;
    }
    return LocalFileSystem().Rename(from, to, error);
  }
  void Remove(const std::string& path) override { LocalFileSystem().Remove(path); }
  size_t WriteChunk() const override { return 97; }
  std::unique_ptr<TWriteFile> OpenAppend(const std::string& path, bool create,
                                         Utf8& error) override {
    if (failOpenAppend) {
      error = u8"Cannot open file \"" + PathToUtf8(path) + u8"\". Read-only file system";
      return nullptr;
    }
    auto inner = LocalFileSystem().OpenAppend(path, create, error);
    if (!inner) return nullptr;
    return std::make_unique<TAppendFile>(*this, std::move(inner));
  }
  bool Link(const std::string& from, const std::string& to, Utf8& error) override {
    if (failLink) {
      error = u8"Operation not permitted";
      return false;
    }
    return LocalFileSystem().Link(from, to, error);
  }
  void SyncFolderOf(const std::string& path) override { LocalFileSystem().SyncFolderOf(path); }
  void RemoveSaveLeftovers(const std::string& target) override {
    LocalFileSystem().RemoveSaveLeftovers(target);
  }

 private:
  class TReader final : public TReadFile {
   public:
    TReader(TFaultyFileSystem& fs, std::unique_ptr<TReadFile> inner)
        : fs_(fs), inner_(std::move(inner)) {}
    long Read(char* buf, size_t n, Utf8& error) override {
      if (++fs_.reads == fs_.failReadAt) {
        error = u8"Input/output error";
        return -1;
      }
      return inner_->Read(buf, fs_.readPiece > 0 ? std::min(n, fs_.readPiece) : n, error);
    }

   private:
    TFaultyFileSystem& fs_;
    std::unique_ptr<TReadFile> inner_;
  };

  class TFile final : public TWriteFile {
   public:
    TFile(TFaultyFileSystem& fs, std::unique_ptr<TWriteFile> inner)
        : fs_(fs), inner_(std::move(inner)) {}
    bool Write(const char* buf, size_t n, Utf8& error) override {
      if (++fs_.writes == fs_.failWriteAt) {
        inner_->Write(buf, n / 2, error);  // a part of it reached the disk
        error = u8"No space left on device";
        return false;
      }
      return inner_->Write(buf, n, error);
    }
    bool Flush(Utf8& error) override {
      if (fs_.failFlush) {
        error = u8"flush failed";
        return false;
      }
      return inner_->Flush(error);
    }
    bool Close(Utf8& error) override {
      const bool ok = inner_->Close(error);
      if (fs_.failClose) {
        error = u8"close failed";
        return false;
      }
      return ok;
    }

   private:
    TFaultyFileSystem& fs_;
    std::unique_ptr<TWriteFile> inner_;
  };

  class TAppendFile final : public TWriteFile {
   public:
    TAppendFile(TFaultyFileSystem& fs, std::unique_ptr<TWriteFile> inner)
        : fs_(fs), inner_(std::move(inner)) {}
    bool Write(const char* buf, size_t n, Utf8& error) override {
      if (++fs_.appends == fs_.failAppendAt) {
        inner_->Write(buf, n / 2, error);  // a part of it reached the disk
        error = u8"No space left on device";
        return false;
      }
      return inner_->Write(buf, n, error);
    }
    bool Flush(Utf8& error) override {
      if (fs_.failAppendFlush) {
        error = u8"Input/output error";
        return false;
      }
      return inner_->Flush(error);
    }
    bool Close(Utf8& error) override { return inner_->Close(error); }

   private:
    TFaultyFileSystem& fs_;
    std::unique_ptr<TWriteFile> inner_;
  };
};

}  // namespace vr::test
