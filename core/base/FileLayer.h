#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "core/base/Text.h"

// The thin layer between the file formats and the operating system. Readers
// and writers go through it so that tests can make any single step fail.
namespace vr {

struct TLoadResult {
  bool opened = true;  // false: the file could not be opened, the caller stops
  // The file opened, but a read failed for another reason than its end (a
  // failing disk, a folder on the network that went away): what it holds
  // beyond what was read is unknown. The caller stops like for a file that
  // could not be opened.
  bool readFailed = false;
  // The file's content was taken in: a format and version the reader knows.
  // For a whole-map load: the map was replaced by it.
  bool recognised = false;
  Utf8 message;  // to be shown to the user; empty when all went well

  // Whether a merge goes on with the next file.
  bool Read() const { return opened && !readFailed; }
};

struct TSaveResult {
  bool saved = false;  // false: nothing was replaced, the old file is intact
  Utf8 message;
};

class TReadFile {
 public:
  virtual ~TReadFile() = default;
  // Returns the number of bytes read (0 at the end), or -1 with a message.
  virtual long Read(char* buf, size_t n, Utf8& error) = 0;
};

class TWriteFile {
 public:
  virtual ~TWriteFile() = default;
  virtual bool Write(const char* buf, size_t n, Utf8& error) = 0;
  // Makes the written bytes durable before the file replaces another.
  virtual bool Flush(Utf8& error) = 0;
  virtual bool Close(Utf8& error) = 0;
};

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;
  virtual bool Exists(const std::string& path) const = 0;
  virtual std::unique_ptr<TReadFile> OpenRead(const std::string& path, Utf8& error) = 0;
  // Creates a new, empty file beside `target`; its name is returned in tempPath.
  virtual std::unique_ptr<TWriteFile> CreateTemp(const std::string& target,
                                                 std::string& tempPath, Utf8& error) = 0;
  virtual bool Rename(const std::string& from, const std::string& to, Utf8& error) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Writers collect this many bytes before each Write call.
  virtual size_t WriteChunk() const { return 1 << 16; }
};

// The machine's own file system.
TFileSystem& LocalFileSystem();

inline constexpr const char8_t* kEndOfFile = u8"Read beyond end of file";

// Buffered byte reader over a TReadFile; reports the end of the data as the
// message "Read beyond end of file".
class TByteReader {
 public:
  explicit TByteReader(TReadFile& file) : file_(file) {}
  // Whether a read failed for another reason than the end of the file.
  bool Failed() const { return failed_; }
  // False at the end of the file or on an error; `error` says which.
  bool Get(unsigned char& b, Utf8& error) {
    if (pos_ == len_ && !Fill(error)) return false;
    b = static_cast<unsigned char>(buf_[pos_++]);
    return true;
  }
  // Reads up to `n` bytes into `dst`: what is buffered first, then straight
  // from the file. Returns the number read, 0 with "Read beyond end of file"
  // at the end, or 0 with the error's message.
  size_t GetBlock(char* dst, size_t n, Utf8& error);
  // Reads one text line without its LF or CR LF; false when no bytes remain.
  bool GetLine(std::string& line, Utf8& error);
  // Appends the bytes up to `delim` to `out` and consumes the delimiter;
  // false when the file ends first.
  template <class TString>
  bool GetUntil(char delim, TString& out, Utf8& error) {
    for (;;) {
      if (pos_ == len_ && !Fill(error)) return false;
      const char* start = buf_ + pos_;
      const void* hit = std::memchr(start, delim, len_ - pos_);
      if (hit == nullptr) {
        out.append(start, len_ - pos_);
        pos_ = len_;
        continue;
      }
      const size_t n = static_cast<size_t>(static_cast<const char*>(hit) - start);
      out.append(start, n);
      pos_ += n + 1;
      return true;
    }
  }

 private:
  // One read of the file; 0 at its end or on an error, with the message.
  size_t ReadOnce(char* dst, size_t n, Utf8& error);
  bool Fill(Utf8& error);
  TReadFile& file_;
  bool failed_ = false;
  char buf_[1 << 16];
  size_t pos_ = 0;
  size_t len_ = 0;
};

// Writes a whole file safely: the bytes go to a temporary file beside the
// target, which replaces the target only after everything was written and
// flushed. On any failure the target is left exactly as it was.
class TSafeWriter {
 public:
  TSafeWriter(TFileSystem& fs, std::string target);
  ~TSafeWriter();
  bool Open(Utf8& error);
  bool Put(const char* p, size_t n, Utf8& error) {
    if (n <= buf_.size() - len_) {  // the usual case, a few bytes into the buffer
      std::memcpy(buf_.data() + len_, p, n);
      len_ += n;
      return true;
    }
    return PutAcross(p, n, error);
  }
  // Writes the rest, flushes and renames over the target.
  bool Commit(Utf8& error);

 private:
  bool PutAcross(const char* p, size_t n, Utf8& error);
  bool Drain(Utf8& error);
  TFileSystem& fs_;
  std::string target_;
  std::string temp_;
  std::unique_ptr<TWriteFile> file_;
  std::string buf_;
  size_t len_ = 0;
  bool committed_ = false;
};

}  // namespace vr
