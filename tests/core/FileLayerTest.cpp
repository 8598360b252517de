#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "TestFiles.h"
#include "core/formats/GameImport.h"
#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/formats/TConfig.h"
#include "core/map/TMap.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::ReadAll;
using test::TTempDir;
using test::WriteAll;

// A Unix socket bound at `path`, closed at the end of the test.
class TSocketFile {
 public:
  explicit TSocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~TSocketFile() { ::close(fd_); }
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

// Whatever lies where a map or config.cfg should be, reading it neither
// waits nor reads for ever: anything but a regular file is refused like a
// file that cannot be opened.
TEST(FileLayer, OnlyRegularFilesAreOpenedForReading) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder");
  const TSocketFile socket(dir / "socket");
  ASSERT_TRUE(socket.bound());
  WriteAll(dir / "plain", "RQM");
  const std::string notRegular = "\". Not a regular file";
  struct Case {
    std::string path;
    std::string message;  // empty: opened
  };
  const Case cases[] = {
      {dir / "fifo", "Cannot open file \"" + (dir / "fifo") + notRegular},
      {"/dev/zero", "Cannot open file \"/dev/zero" + notRegular},
      {"/dev/null", "Cannot open file \"/dev/null" + notRegular},
      {dir / "folder", "Cannot open file \"" + (dir / "folder") + "\". Is a directory"},
      {dir / "socket", "Cannot open file \"" + (dir / "socket") + "\". No such device or address"},
      {dir / "missing", "Cannot open file \"" + (dir / "missing") + "\". No such file or directory"},
      {dir / "plain", ""},
  };
  for (const Case& c : cases) {
    Utf8 error;
    const std::unique_ptr<TReadFile> file = LocalFileSystem().OpenRead(c.path, error);
    EXPECT_EQ(file != nullptr, c.message.empty()) << c.path;
    EXPECT_EQ(Bytes(error), c.message) << c.path;
  }
}

// Every reader goes the same way: the start-up load, the load and merge
// commands, the game import and config.cfg.
TEST(FileLayer, EveryReaderRefusesAFifoAndADevice) {
  TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  for (const std::string& path : {dir / "fifo", std::string("/dev/zero")}) {
    const std::string message = "Cannot open file \"" + path + "\". Not a regular file";
    TMap map;
    const TMapLoadResult r = OverlayMapFile(map, path);
    EXPECT_FALSE(r.Opened) << path;
    EXPECT_EQ(Bytes(r.Message), message);
    EXPECT_FALSE(r.MapFile);
    const TWholeMapLoadResult whole = ReadWholeMap(path);
    EXPECT_FALSE(whole.Recognised) << path;
    EXPECT_FALSE(whole.Map);
    EXPECT_FALSE(whole.MapFile);
    EXPECT_EQ(Bytes(whole.Message), message);
    EXPECT_EQ(Bytes(ImportGameMap(map, path).Message), message);
    TSettings settings;
    TViewState view;
    const TConfigResult config = TConfig().LoadFromFile(path, settings, view);
    EXPECT_FALSE(config.Ok);
    EXPECT_EQ(Bytes(config.Message), message);
  }
}

// A file system that fails a read without saying why: the load that keeps
// the map must still say something, naming the file.
TEST(FileLayer, AReadErrorWithoutAMessageIsStillReported) {
  struct TSilent final : test::TStubFileSystem {
    struct TFile final : TReadFile {
      long Read(char*, size_t, Utf8&) override { return -1; }
    };
    std::unique_ptr<TReadFile> OpenRead(const std::string&, Utf8&) override {
      return std::make_unique<TFile>();
    }
  } fs;
  const TWholeMapLoadResult r = ReadWholeMap("disk.rqm", fs);
  EXPECT_TRUE(r.ReadFailed);
  EXPECT_EQ(Bytes(r.Message), "Read error on file \"disk.rqm\"");
  EXPECT_FALSE(r.Map) << "no map in place of the current one";
  EXPECT_FALSE(r.MapFile);
}

TEST(FileLayer, StampsTellTheStatesOfAFileApart) {
  TTempDir dir;
  const std::string path = dir / "map.rqm";
  EXPECT_FALSE(LocalFileSystem().Stamp(path));
  WriteAll(path, "first");
  const std::optional<TFileStamp> first = LocalFileSystem().Stamp(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Size, 5);
  EXPECT_EQ(LocalFileSystem().Stamp(path), first) << "nothing happened to it";
  WriteAll(path, "second");
  EXPECT_NE(LocalFileSystem().Stamp(path), first) << "rewritten";
  const std::optional<TFileStamp> second = LocalFileSystem().Stamp(path);
  WriteAll(dir / "other", "second");
  std::filesystem::rename(dir / "other", path);
  EXPECT_NE(LocalFileSystem().Stamp(path), second) << "replaced by another file";
}

// A save through a link writes the file it leads to, also when that file
// does not exist yet; the link stays a link.
TEST(FileLayer, SaveWritesThroughLinks) {
  TTempDir dir;
  std::filesystem::create_directory(dir / "real");
  struct Case {
    const char* name;
    std::string link;
    std::string target;  // where the bytes must land
  };
  std::filesystem::create_symlink("real/dangling.rqm", dir / "relative");
  std::filesystem::create_symlink(dir / "real/absolute.rqm", dir / "absolute");
  std::filesystem::create_symlink("relative2", dir / "chain");
  std::filesystem::create_symlink("real/chained.rqm", dir / "relative2");
  WriteAll(dir / "real/existing.rqm", "old");
  std::filesystem::create_symlink("real/existing.rqm", dir / "existing");
  const Case cases[] = {
      {"a dangling relative link", dir / "relative", dir / "real/dangling.rqm"},
      {"a dangling absolute link", dir / "absolute", dir / "real/absolute.rqm"},
      {"a chain of links", dir / "chain", dir / "real/chained.rqm"},
      {"a link to an existing file", dir / "existing", dir / "real/existing.rqm"},
  };
  TMap map;
  map.SetUnexplored(1, 1, false);
  for (const Case& c : cases) {
    const TMapSaveResult r = SaveMapFile(map, c.link);
    EXPECT_TRUE(r.Saved) << c.name << ": " << Bytes(r.Message);
    EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.name;
    EXPECT_EQ(ReadAll(c.target).substr(0, 4), "RQM\x01") << c.name;
    EXPECT_EQ(r.MapFile, c.link) << c.name << ": the name the user knows";
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"),
                          std::filesystem::directory_iterator()),
            5)
      << "no temporary file is left";
  EXPECT_EQ(ReadAll(dir / "real/existing.rqm.bak"), "old")
      << "the previous file is kept beside the file the link leads to";

  std::filesystem::create_symlink("loop2", dir / "loop1");
  std::filesystem::create_symlink("loop1", dir / "loop2");
  const TMapSaveResult r = SaveMapFile(map, dir / "loop1");
  EXPECT_FALSE(r.Saved);
  EXPECT_NE(Bytes(r.Message).find("Too many levels of symbolic links"), std::string::npos)
      << Bytes(r.Message);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop1"));
  EXPECT_TRUE(r.MapFile.empty());
}

// The rename that replaces a file needs only the folder's permission; a
// file the user may not write is not replaced behind its back.
TEST(FileLayer, SaveDoesNotReplaceAFileTheUserMayNotWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TTempDir dir;
  const std::string path = dir / "map.rqm";
  WriteAll(path, "a map I keep");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  TMap map;
  const TMapSaveResult r = SaveMapFile(map, path);
  EXPECT_FALSE(r.Saved);
  EXPECT_EQ(Bytes(r.Message), "Cannot create file \"" + path + "\". Permission denied");
  EXPECT_EQ(ReadAll(path), "a map I keep");
  EXPECT_TRUE(r.MapFile.empty());
  EXPECT_EQ(dir.EntryCount(), 1);
}

}  // namespace
}  // namespace vr
