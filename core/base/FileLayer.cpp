#include "core/base/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vr {
namespace {

// What SavingName puts between the target's name and the process number.
constexpr const char* kSavingSuffix = ".saving-";

Utf8 ErrnoText(int err) { return U8(std::strerror(err)); }

Utf8 FileMessage(const char8_t* what, const std::string& path, int err) {
  return Utf8(what) + u8" \"" + PathToUtf8(path) + u8"\". " + ErrnoText(err);
}

Utf8 NotRegularMessage(const char8_t* what, const std::string& path) {
  return Utf8(what) + u8" \"" + PathToUtf8(path) + u8"\". Not a regular file";
}

class TLocalReadFile final : public TReadFile {
 public:
  TLocalReadFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~TLocalReadFile() override { ::close(fd_); }
  long Read(char* buf, size_t n, Utf8& error) override {
    for (;;) {
      const ssize_t r = ::read(fd_, buf, n);
      if (r >= 0) return static_cast<long>(r);
      if (errno == EINTR) continue;
      error = FileMessage(u8"Read error on file", path_, errno);
      return -1;
    }
  }

 private:
  int fd_;
  std::string path_;
};

// Whether Flush waits for everything of the file, or only for what reading
// its bytes back needs.
enum class TSync { All, Data };

class TLocalWriteFile final : public TWriteFile {
 public:
  TLocalWriteFile(int fd, std::string target, TSync sync = TSync::All)
      : fd_(fd), target_(std::move(target)), sync_(sync) {}
  ~TLocalWriteFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Write(const char* buf, size_t n, Utf8& error) override {
    while (n > 0) {
      const ssize_t r = ::write(fd_, buf, n);
      if (r < 0) {
        if (errno == EINTR) continue;
        error = FileMessage(u8"Write error on file", target_, errno);
        return false;
      }
      buf += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  bool Flush(Utf8& error) override {
    const int r = sync_ == TSync::Data ? ::fdatasync(fd_) : ::fsync(fd_);
    if (r != 0 && errno != EINVAL && errno != EROFS) {
      error = FileMessage(u8"Write error on file", target_, errno);
      return false;
    }
    return true;
  }
  bool Close(Utf8& error) override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      error = FileMessage(u8"Write error on file", target_, errno);
      return false;
    }
    return true;
  }

 private:
  int fd_;
  std::string target_;
  TSync sync_;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ResolveLink(std::string path);

class TLocalFileSystem final : public TFileSystem {
 public:
  bool Exists(const std::string& path) const override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  std::unique_ptr<TReadFile> OpenRead(const std::string& path, Utf8& error) override {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error = FileMessage(u8"Cannot open file", path, errno);
      return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      error = FileMessage(u8"Cannot open file", path, errno);
      ::close(fd);
      return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      error = FileMessage(u8"Cannot open file", path, EISDIR);
      return nullptr;
    }
    // A device or a FIFO can give bytes for ever.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      error = NotRegularMessage(u8"Cannot open file", path);
      return nullptr;
    }
    return std::make_unique<TLocalReadFile>(fd, path);
  }

  std::optional<TFileStamp> Stamp(const std::string& path) const override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return TFileStamp{static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }

  std::unique_ptr<TWriteFile> CreateTemp(const std::string& target, std::string& tempPath,
                                         Utf8& error) override {
    mode_t mode = 0;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
      // Replacing a folder or a device by a map file would destroy it.
      if (S_ISDIR(st.st_mode)) {
        error = FileMessage(u8"Cannot create file", target, EISDIR);
        return nullptr;
      }
      if (!S_ISREG(st.st_mode)) {
        error = NotRegularMessage(u8"Cannot create file", target);
        return nullptr;
      }
      // The rename below needs only the folder's permission: a file the
      // user may not write must not be replaced behind its mode.
      const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd < 0) {
        error = FileMessage(u8"Cannot create file", target, errno);
        return nullptr;
      }
      ::close(fd);
      mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {  // a loop of links, a path through a file
      error = FileMessage(u8"Cannot create file", target, errno);
      return nullptr;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    const std::string temp = SavingName(target);
    // A file of that name is what a process with this one's number left:
    // no save of this process runs while another begins.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = FileMessage(u8"Cannot create file", target, errno);
      return nullptr;
    }
    // Created 0600 so that no one reads a half-written map. A file system
    // without modes refuses the change, which costs nothing but the mode.
    ::fchmod(fd, mode);
    tempPath = temp;
    return std::make_unique<TLocalWriteFile>(fd, target);
  }

  bool Rename(const std::string& from, const std::string& to, Utf8& error) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      error = FileMessage(u8"Cannot create file", to, errno);
      return false;
    }
    return true;
  }

  void Remove(const std::string& path) override { ::unlink(path.c_str()); }

  std::unique_ptr<TWriteFile> OpenAppend(const std::string& path, bool create,
                                         Utf8& error) override {
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
      error = FileMessage(u8"Cannot open file", path, errno);
      return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = NotRegularMessage(u8"Cannot open file", path);
      return nullptr;
    }
    return std::make_unique<TLocalWriteFile>(fd, path, TSync::Data);
  }

  bool Link(const std::string& from, const std::string& to, Utf8& error) override {
    if (::link(from.c_str(), to.c_str()) != 0) {
      error = FileMessage(u8"Cannot create file", to, errno);
      return false;
    }
    return true;
  }

  void SyncFolderOf(const std::string& path) override {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  void RemoveSaveLeftovers(const std::string& target) override {
    // A save writes beside the file a link leads to.
    const std::string file = ResolveLink(target);
    DIR* dir = ::opendir(DirectoryOf(file).c_str());
    if (dir == nullptr) return;
    const std::string names[2] = {NameOf(file), NameOf(PreviousFileName(file))};
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view found = entry->d_name;
      for (const std::string& of : names) {
        const std::optional<pid_t> pid = SavingProcess(found, of);
        // This process saves nothing yet: a file with its number was left
        // by an earlier one that had the same.
        if (pid && (*pid == ::getpid() || !ProcessRuns(*pid)))
          ::unlinkat(::dirfd(dir), entry->d_name, 0);
      }
    }
    ::closedir(dir);
  }

 private:
  static std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  // The process whose save of `of` a temporary file named `found` belongs
  // to: `of` followed by the suffix of SavingName and a number.
  static std::optional<pid_t> SavingProcess(std::string_view found, const std::string& of) {
    const std::string prefix = of + kSavingSuffix;
    if (found.size() <= prefix.size() || found.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = found.substr(prefix.size());
    if (digits.size() > 9 || digits.front() == '0') return std::nullopt;
    pid_t pid = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      pid = pid * 10 + (c - '0');
    }
    return pid;
  }

  // A process that runs under another user still runs.
  static bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }
};

// A link is followed so that the file it points to is written, not the link
// replaced; a link to a file that does not exist yet creates that file.
std::string ResolveLink(std::string path) {
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return path;
    const std::string target(buf, static_cast<size_t>(n));
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return path;
}

}  // namespace

std::string SavingName(const std::string& target) {
  return target + kSavingSuffix + std::to_string(::getpid());
}

std::string PreviousFileName(const std::string& target) { return target + ".bak"; }

TFileSystem& LocalFileSystem() {
  static TLocalFileSystem fs;  // stateless
  return fs;
}

Utf8 EndOfFileMessage(const std::string& path) {
  return u8"Read beyond end of file \"" + PathToUtf8(path) + u8"\"";
}

size_t TByteReader::ReadOnce(char* dst, size_t n, Utf8& error) {
  error.clear();
  const long r = file_.Read(dst, n, error);
  if (r <= 0) {
    if (r == 0) {
      error = EndOfFileMessage(path_);
    } else {
      failed_ = true;
      // A failed load keeps the map: it must never do so without a word.
      if (error.empty()) error = u8"Read error on file \"" + PathToUtf8(path_) + u8"\"";
    }
    return 0;
  }
  return static_cast<size_t>(r);
}

bool TByteReader::Fill(Utf8& error) {
  pos_ = 0;
  len_ = ReadOnce(buf_, sizeof buf_, error);
  return len_ > 0;
}

size_t TByteReader::GetBlock(char* dst, size_t n, Utf8& error) {
  if (pos_ < len_) {
    const size_t k = std::min(n, len_ - pos_);
    std::memcpy(dst, buf_ + pos_, k);
    pos_ += k;
    return k;
  }
  return ReadOnce(dst, n, error);
}

bool TByteReader::GetLine(std::string& line, Utf8& error, size_t limit) {
  line.clear();
  const auto tooLong = [&] {
    error = u8"Файл " + PathToUtf8(path_) + u8" повреждён: строка длиннее " +
            U8(std::to_string(limit)) + u8" байт";
    return false;
  };
  // Room for the CR of a CR LF, which is not part of the line.
  const size_t cap = limit == SIZE_MAX ? limit : limit + 1;
  for (;;) {
    if (pos_ == len_ && !Fill(error)) {
      if (failed_) return false;
      error.clear();
      if (line.empty()) return false;  // a last line without its line break still counts
      break;
    }
    const char* start = buf_ + pos_;
    const void* hit = std::memchr(start, '\n', len_ - pos_);
    const size_t n = hit ? static_cast<size_t>(static_cast<const char*>(hit) - start) : len_ - pos_;
    if (n > cap - line.size()) return tooLong();
    line.append(start, n);
    pos_ += n;
    if (hit) {
      ++pos_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() <= limit || tooLong();
}

TSafeWriter::TSafeWriter(TFileSystem& fs, std::string target, TPrevious previous)
    : fs_(fs), target_(ResolveLink(target)), previous_(previous), buf_(fs.WriteChunk(), '\0') {}

TSafeWriter::~TSafeWriter() {
  if (!committed_ && !temp_.empty()) {
    file_.reset();
    fs_.Remove(temp_);
  }
}

bool TSafeWriter::Open(Utf8& error) {
  file_ = fs_.CreateTemp(target_, temp_, error);
  return file_ != nullptr;
}

bool TSafeWriter::PutAcross(const char* p, size_t n, Utf8& error) {
  while (n > 0) {
    if (len_ == buf_.size() && !Drain(error)) return false;
    const size_t k = std::min(n, buf_.size() - len_);
    std::memcpy(buf_.data() + len_, p, k);
    len_ += k;
    p += k;
    n -= k;
  }
  return true;
}

bool TSafeWriter::Drain(Utf8& error) {
  if (len_ == 0) return true;
  if (!file_->Write(buf_.data(), len_, error)) return false;
  len_ = 0;
  return true;
}

bool TSafeWriter::Commit(Utf8& error) {
  if (!Drain(error) || !file_->Flush(error) || !file_->Close(error)) return false;
  file_.reset();
  // The file being replaced gets a second name first, which becomes the
  // previous file only once the new file is in place: a save that fails
  // leaves the previous file as it was, and the bytes of the file replaced
  // are never written again.
  const std::string previous = PreviousFileName(target_);
  std::string held;
  bool renamed = false;  // no hard links here: the file replaced was renamed
  if (previous_ == TPrevious::Keep && fs_.Exists(target_)) {
    held = SavingName(previous);
    fs_.Remove(held);  // left by an earlier process with this one's number
    Utf8 noLink;
    if (!fs_.Link(target_, held, noLink)) {
      held.clear();
      if (!fs_.Rename(target_, previous, error)) return false;
      renamed = true;
    }
  }
  if (!fs_.Rename(temp_, target_, error)) {
    if (!held.empty()) fs_.Remove(held);
    Utf8 ignored;
    if (renamed) fs_.Rename(previous, target_, ignored);
    return false;
  }
  committed_ = true;
  Utf8 ignored;
  // The new file is saved; a previous file that cannot be kept is no reason
  // to say otherwise.
  if (!held.empty() && !fs_.Rename(held, previous, ignored)) fs_.Remove(held);
  // Whatever is done after a save (a journal removed) must not outlive the
  // new file's name in a power cut.
  fs_.SyncFolderOf(target_);
  return true;
}

}  // namespace vr
