#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/base/Text.h"

// The thin layer between the file formats and the operating system. Readers
// and writers go through it so that tests can make any single step fail.
namespace vr {

struct TLoadResult {
  bool Opened = true;  // false: the file could not be opened, the caller stops
  // The file opened, but a read failed for another reason than its end (a
  // failing disk, a folder on the network that went away): what it holds
  // beyond what was read is unknown. The caller stops like for a file that
  // could not be opened.
  bool ReadFailed = false;
  // The file's content was taken in: a format and version the reader knows.
  // For a whole-map load: the map was replaced by it.
  bool Recognised = false;
  Utf8 Message;  // to be shown to the user; empty when all went well

  // Whether a merge goes on with the next file.
  bool Read() const { return Opened && !ReadFailed; }
};

struct TSaveResult {
  bool Saved = false;  // false: nothing was replaced, the old file is intact
  Utf8 Message;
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
  // Makes the written bytes durable: before the file replaces another, or
  // before what was appended to it may be relied on.
  virtual bool Flush(Utf8& error) = 0;
  virtual bool Close(Utf8& error) = 0;
};

// What tells one state of a file from another: a file replaced, rewritten or
// touched by another program has another stamp.
struct TFileStamp {
  int64_t Size = 0;
  int64_t ModifiedNs = 0;
  uint64_t Device = 0, Inode = 0;
  bool operator==(const TFileStamp&) const = default;
};

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;
  // Anything but a folder; a special file then fails to open.
  virtual bool Exists(const std::string& path) const = 0;
  // Opens a regular file for reading, without ever waiting for a writer:
  // anything else (FIFO, device, socket, folder) fails with a message.
  virtual std::unique_ptr<TReadFile> OpenRead(const std::string& path, Utf8& error) = 0;
  // The stamp of the file the path leads to; nothing when there is none.
  virtual std::optional<TFileStamp> Stamp(const std::string& path) const = 0;
  // Creates a new, empty file beside `target`, named SavingName(target) on
  // this machine's file system; its name is returned in tempPath. Fails
  // when `target` exists but may not be written: the rename would replace
  // it anyway.
  virtual std::unique_ptr<TWriteFile> CreateTemp(const std::string& target,
                                                 std::string& tempPath, Utf8& error) = 0;
  virtual bool Rename(const std::string& from, const std::string& to, Utf8& error) = 0;
  virtual void Remove(const std::string& path) = 0;
  // Writers collect this many bytes before each Write call.
  virtual size_t WriteChunk() const { return 1 << 16; }

  // Opens a file for adding bytes at its end; its Flush makes only what is
  // needed to read them back durable (fdatasync). With `create` the file
  // must not exist yet: a file that someone else keeps there is never
  // written into. Without it, the file must exist.
  virtual std::unique_ptr<TWriteFile> OpenAppend(const std::string& path, bool create,
                                                 Utf8& error) = 0;
  // A second name `to` for the file `from`; `to` must not exist. Fails
  // where the file system has no hard links.
  virtual bool Link(const std::string& from, const std::string& to, Utf8& error) = 0;
  // Makes the names created, renamed or removed in the folder of `path`
  // durable. A file system that cannot is taken as having done it.
  virtual void SyncFolderOf(const std::string& path) = 0;
  // Removes what saves of `target` killed part-way left behind: the
  // temporary files of `target` and of its previous file (SavingName) whose
  // process no longer runs. Nothing else.
  virtual void RemoveSaveLeftovers(const std::string& target) = 0;
};

// The name of the file a save of `target` by this process writes before it
// takes the target's place: which file and which process it belongs to.
std::string SavingName(const std::string& target);
// Where the previous file of `target` is kept when a save replaces it.
std::string PreviousFileName(const std::string& target);

// The machine's own file system.
TFileSystem& LocalFileSystem();

// "Read beyond end of file" and the file's name: a merge of many files must
// say which one ended early.
Utf8 EndOfFileMessage(const std::string& path);

// Buffered byte reader over a TReadFile; reports the end of the data as
// EndOfFileMessage of `path`.
class TByteReader {
 public:
  explicit TByteReader(TReadFile& file, std::string path = {})
      : file_(file), path_(std::move(path)) {}
  // Whether a read failed for another reason than the end of the file.
  bool Failed() const { return failed_; }
  // False at the end of the file or on an error; `error` says which.
  bool Get(unsigned char& b, Utf8& error) {
    if (pos_ == len_ && !Fill(error)) return false;
    b = static_cast<unsigned char>(buf_[pos_++]);
    return true;
  }
  // Reads up to `n` bytes into `dst`: what is buffered first, then straight
  // from the file. Returns the number read, 0 with the end-of-file message
  // at the end, or 0 with the error's message.
  size_t GetBlock(char* dst, size_t n, Utf8& error);
  // Reads one text line without its LF or CR LF; false when no bytes remain,
  // on a read error, or (with its own message) when the line runs longer
  // than `limit` bytes: a line that never ends must not take all memory.
  bool GetLine(std::string& line, Utf8& error, size_t limit = SIZE_MAX);

 private:
  // One read of the file; 0 at its end or on an error, with the message.
  size_t ReadOnce(char* dst, size_t n, Utf8& error);
  bool Fill(Utf8& error);
  TReadFile& file_;
  std::string path_;
  bool failed_ = false;
  char buf_[1 << 16];
  size_t pos_ = 0;
  size_t len_ = 0;
};

// Whether a save keeps the file it replaces, as PreviousFileName.
enum class TPrevious { Drop, Keep };

// Writes a whole file safely: the bytes go to a temporary file beside the
// target, which replaces the target only after everything was written and
// flushed. On any failure the target, and its previous file, are left
// exactly as they were.
class TSafeWriter {
 public:
  TSafeWriter(TFileSystem& fs, std::string target, TPrevious previous = TPrevious::Drop);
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
  TPrevious previous_;
  std::string temp_;
  std::unique_ptr<TWriteFile> file_;
  std::string buf_;
  size_t len_ = 0;
  bool committed_ = false;
};

}  // namespace vr
