#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "TestFiles.h"
#include "core/base/THash64.h"
#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/TMap.h"
#include "core/formats/TMapJournal.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::ReadAll;
using test::TTempDir;
using test::WriteAll;

// A step as the map document makes it: the state of what it changes,
// before and after.
struct TStep {
  TMapPatch Before, After;
  bool WholeMap = false;
};

TStep EditStep(TMap& map, int x, int y, bool lines, bool links, const std::function<void(TMap&)>& edit) {
  TStep step;
  step.Before.TakeCell(map, x, y);
  if (lines) step.Before.TakeLines(map, x, y);
  edit(map);
  step.After.TakeCell(map, x, y);
  if (lines) step.After.TakeLines(map, x, y);
  if (links) map.BuildPortalLinks();
  return step;
}

class MapJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(base);
    ASSERT_TRUE(SaveMapFile(base, mapPath).Saved);
    identity = TFileIdentity::Of(LocalFileSystem(), mapPath);
    ASSERT_TRUE(identity && identity->Exists);
  }

  static void Fill(TMap& m) {
    m.SetUnexplored(10, -20, false);
    m.SetTerrain(10, -20, 2);
    m.SetPortal(10, -20, true);
    m.SetLines(10, -20, {"портал [1/2]", "second"});
    m.SetLines(-5, 7, {"unexplored but described"});
    m.SetLines(180, 180, {"the last cell of the walk"});
    m.BuildPortalLinks();
  }

  // A map as the file gives it.
  std::unique_ptr<TMap> Loaded() {
    TWholeMapLoadResult r = ReadWholeMap(mapPath);
    EXPECT_TRUE(r.Message.empty());
    return r.Map ? std::move(r.Map) : std::make_unique<TMap>();
  }

  // The bytes a save of the map writes.
  std::string SavedBytes(TMap& m) {
    const std::string path = dir / "compare.rqm";
    std::remove(path.c_str());
    EXPECT_TRUE(SaveMapFile(m, path).Saved);
    return ReadAll(path);
  }

  TTempDir dir;
  const std::string mapPath = dir / "map.rqm";
  const std::string journalPath = dir / "map.rqm.journal";
  TMap base;
  std::optional<TFileIdentity> identity;
};

// Every kind of step the map document makes, written to the journal and
// replayed onto the map the file gives: the same map, and the same bytes
// when it is saved. The steps run one after the other, each on what the
// ones before left, as the user makes them.
TEST_F(MapJournalTest, ReplayedStepsGiveTheEditedMap) {
  struct Kind {
    const char* name;
    std::function<TStep(TMap&)> make;
  };
  const Kind kinds[] = {
      {"terrain", [](TMap& m) { return EditStep(m, 3, 4, false, false, [](TMap& t) {
         t.SetUnexplored(3, 4, false); t.SetTerrain(3, 4, 3); t.ApplyDefaultDanger(3, 4); }); }},
      {"unexplored", [](TMap& m) { return EditStep(m, 10, -20, false, false, [](TMap& t) {
         t.SetUnexplored(10, -20, true); }); }},
      {"flags and links", [](TMap& m) { return EditStep(m, -5, 7, false, true, [](TMap& t) {
         t.SetPortal(-5, 7, true); t.SetRoad(-5, 7, true); }); }},
      {"monsters", [](TMap& m) { return EditStep(m, 3, 4, false, false, [](TMap& t) {
         t.SetMonsters(3, 4, 9); }); }},
      {"danger", [](TMap& m) { return EditStep(m, 3, 4, false, false, [](TMap& t) {
         t.SetDanger(3, 4, 15); }); }},
      {"radiation", [](TMap& m) { return EditStep(m, -180, 179, false, false, [](TMap& t) {
         t.SetRadiation(-180, 179, 63); }); }},
      {"mark", [](TMap& m) { return EditStep(m, 3, 4, false, false, [](TMap& t) {
         t.SetMark(3, 4, 1); }); }},
      {"description", [](TMap& m) { return EditStep(m, -5, 7, true, false, [](TMap& t) {
         t.SetLines(-5, 7, {"портал [7/-9]", "", std::string(300, 'x')}); }); }},
      {"description of row 180", [](TMap& m) { return EditStep(m, 180, 180, true, false, [](TMap& t) {
         t.SetLines(180, 180, {"kept apart from -180"}); }); }},
      {"description cleared", [](TMap& m) { return EditStep(m, 10, -20, true, true, [](TMap& t) {
         t.ClearLines(10, -20); }); }},
      {"lines added after those kept", [](TMap& m) {
         TStep step;
         const uint32_t had = static_cast<uint32_t>(m.Lines(-5, 7).size());
         step.Before.AddLines(-5, 7, had, std::vector<std::string_view>());
         m.AddLine(-5, 7, "merged [0/0]");
         step.After.TakeLines(m, -5, 7, had);
         m.BuildPortalLinks();
         return step; }},
      {"undo of the lines added", [](TMap& m) {
         TStep step;
         step.After.AddLines(-5, 7, static_cast<uint32_t>(m.Lines(-5, 7).size()) - 1,
                             std::vector<std::string_view>());
         step.After.ApplyTo(m);
         m.BuildPortalLinks();
         return step; }},
      {"whole map", [](TMap& m) {
         TStep step;
         m.Clear();
         m.SetUnexplored(50, 50, false);
         m.SetLines(50, 50, {"imported"});
         m.BuildPortalLinks();
         step.After = TMapPatch::OfWholeMap(m);
         step.WholeMap = true;
         return step; }},
      {"an edit after it", [](TMap& m) { return EditStep(m, 3, 4, false, false, [](TMap& t) {
         t.SetUnexplored(3, 4, false); t.SetTerrain(3, 4, 1); }); }},
  };
  TMapJournal journal(LocalFileSystem());
  journal.Restart(mapPath, identity);
  std::unique_ptr<TMap> edited = Loaded();
  size_t count = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const TStep step = kind.make(*edited);
    ASSERT_FALSE(journal.Append(step.After, step.WholeMap)) << kind.name;
    ++count;

    const TJournalContents found = ReadMapJournal(LocalFileSystem(), journalPath);
    ASSERT_TRUE(journal.Accepts(found));
    ASSERT_EQ(found.Records.size(), count);
    EXPECT_FALSE(found.DamagedTail);
    std::unique_ptr<TMap> replayed = Loaded();
    ReplayJournal(*replayed, found.Records);
    EXPECT_EQ(SavedBytes(*replayed), SavedBytes(*edited));
    // The links of all its lines, as a load of the edited map builds them.
    edited->BuildPortalLinks();
    EXPECT_EQ(replayed->PortalLinks(), edited->PortalLinks());
  }
}

// The step that replaying makes takes the map back to its file, and forward
// again to the replayed map.
TEST_F(MapJournalTest, ReplayIsOneStepThatUndoesItAll) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "with a whole map" : "edits only");
    std::vector<TJournalRecord> records;
    std::unique_ptr<TMap> edited = Loaded();
    TStep step = EditStep(*edited, 1, 1, true, false, [](TMap& m) {
      m.SetUnexplored(1, 1, false);
      m.SetLines(1, 1, {"one"});
    });
    records.push_back({step.After, false});
    if (whole) {
      edited->SetLines(2, 2, {"two"});
      records.push_back({TMapPatch::OfWholeMap(*edited), true});
    }
    step = EditStep(*edited, 10, -20, true, true, [](TMap& m) { m.SetLines(10, -20, {"edited"}); });
    records.push_back({step.After, false});

    std::unique_ptr<TMap> map = Loaded();
    const std::string original = SavedBytes(*map);
    const TReplayedJournal replayed = ReplayJournal(*map, records);
    const std::string recovered = SavedBytes(*map);
    EXPECT_EQ(recovered, SavedBytes(*edited));
    replayed.Before.ApplyTo(*map);
    EXPECT_EQ(SavedBytes(*map), original);
    replayed.After.ApplyTo(*map);
    EXPECT_EQ(SavedBytes(*map), recovered);
  }
}

// A run that ended in the middle of writing a record, at any of its bytes,
// or a disk that damaged it: the whole records before it are read.
TEST_F(MapJournalTest, JournalCutAtEveryByteOfItsLastRecordKeepsTheWholeOnes) {
  TMapJournal journal(LocalFileSystem());
  journal.Restart(mapPath, identity);
  TMap m;
  m.SetLines(7, 7, {"a line", "another"});
  TMapPatch patch;
  patch.TakeCell(m, 7, 7);
  patch.TakeLines(m, 7, 7);
  ASSERT_FALSE(journal.Append(patch));
  ASSERT_FALSE(journal.Append(patch));
  const size_t twoRecords = ReadAll(journalPath).size();
  ASSERT_FALSE(journal.Append(patch));
  const std::string whole = ReadAll(journalPath);
  ASSERT_GT(whole.size(), twoRecords + 20);
  const std::string cut = dir / "cut.journal";
  for (size_t size = twoRecords; size < whole.size(); ++size) {
    WriteAll(cut, whole.substr(0, size));
    const TJournalContents found = ReadMapJournal(LocalFileSystem(), cut);
    ASSERT_TRUE(journal.Accepts(found)) << size;
    EXPECT_EQ(found.Records.size(), 2u) << size;
    EXPECT_EQ(found.DamagedTail, size > twoRecords) << size;
  }
  for (size_t at = twoRecords; at < whole.size(); ++at) {
    std::string damaged = whole;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    WriteAll(cut, damaged);
    const TJournalContents found = ReadMapJournal(LocalFileSystem(), cut);
    EXPECT_EQ(found.Records.size(), 2u) << at;
    EXPECT_TRUE(found.DamagedTail) << at;
  }
}

// A journal replays only onto the map file content it was written for.
TEST_F(MapJournalTest, JournalOfAnotherMapIsRefused) {
  TMapJournal journal(LocalFileSystem());
  journal.Restart(mapPath, identity);
  TMapPatch patch;
  patch.TakeCell(base, 1, 1);
  ASSERT_FALSE(journal.Append(patch));
  const std::string written = ReadAll(journalPath);
  ASSERT_TRUE(journal.Accepts(ReadMapJournal(LocalFileSystem(), journalPath)));

  struct Case {
    const char* name;
    std::optional<TFileIdentity> map;  // what the map file is now
  };
  const Case cases[] = {
      {"another hash", TFileIdentity{true, identity->Length, identity->Hash ^ 1}},
      {"another length", TFileIdentity{true, identity->Length + 1, identity->Hash}},
      {"no file", TFileIdentity{}},
      {"a file that cannot be read", std::nullopt},
  };
  for (const Case& c : cases) {
    TMapJournal other(LocalFileSystem());
    other.Restart(mapPath, c.map);
    EXPECT_FALSE(other.Accepts(ReadMapJournal(LocalFileSystem(), journalPath))) << c.name;
  }
  // Files that are no journal of this program, or whose beginning is damaged.
  for (const std::string& bytes : {"RQM\x01" + written.substr(4), std::string(written).replace(9, 1, "?"),
                                   std::string(40, 'x')}) {
    WriteAll(journalPath, bytes);
    const TJournalContents found = ReadMapJournal(LocalFileSystem(), journalPath);
    EXPECT_TRUE(found.Found);
    EXPECT_FALSE(found.Base);
    EXPECT_FALSE(found.Unfinished);
    EXPECT_FALSE(journal.Accepts(found));
  }
  // A run stopped in its first write: the beginning cut, or never flushed.
  for (const std::string& bytes : {std::string(), std::string("RQMJ"), written.substr(0, 31),
                                   std::string(written.size(), '\0')}) {
    WriteAll(journalPath, bytes);
    const TJournalContents found = ReadMapJournal(LocalFileSystem(), journalPath);
    EXPECT_TRUE(found.Found);
    EXPECT_TRUE(found.Unfinished) << bytes.size();
    EXPECT_FALSE(journal.Accepts(found));
  }
}

// A record may claim any length: what is read is bounded by the file.
TEST_F(MapJournalTest, DamagedLengthsCostNoMemory) {
  TMapJournal journal(LocalFileSystem());
  journal.Restart(mapPath, identity);
  TMapPatch patch;
  patch.TakeCell(base, 1, 1);
  ASSERT_FALSE(journal.Append(patch));
  const std::string header = ReadAll(journalPath).substr(0, 32);
  // Length 0xFFFFFFFF, then a few bytes.
  WriteAll(journalPath, header + std::string(4, '\xFF') + std::string(8, '\0') + "xyz");
  const TJournalContents found = ReadMapJournal(LocalFileSystem(), journalPath);
  EXPECT_TRUE(found.Records.empty());
  EXPECT_TRUE(found.DamagedTail);
}

// The journal is written only while it works; after a failure nothing more
// goes to it, and the failure is said once. A removal begins anew.
TEST_F(MapJournalTest, WriteFailuresAreSaidOnceAndStopTheJournal) {
  TMapPatch patch;
  patch.TakeCell(base, 1, 1);
  struct Case {
    const char* name;
    std::function<void(test::TFaultyFileSystem&)> fail;
    size_t recordsLeft;  // whole records in the file after the failure
    bool fileLeft;
  };
  const Case cases[] = {
      {"folder not writable", [](test::TFaultyFileSystem& fs) { fs.failOpenAppend = true; }, 0, false},
      {"the first record", [](test::TFaultyFileSystem& fs) { fs.failAppendAt = 1; }, 0, false},
      {"the second record", [](test::TFaultyFileSystem& fs) { fs.failAppendAt = 2; }, 1, true},
      {"the flush", [](test::TFaultyFileSystem& fs) { fs.failAppendFlush = true; }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(journalPath.c_str());
    test::TFaultyFileSystem fs;
    c.fail(fs);
    TMapJournal journal(fs);
    journal.Restart(mapPath, identity);
    int said = 0;
    for (int i = 0; i < 4; ++i)
      if (const std::optional<Utf8> message = journal.Append(patch)) {
        ++said;
        EXPECT_EQ(Bytes(*message).rfind("Журнал изменений не ведётся: ", 0), 0u) << Bytes(*message);
      }
    EXPECT_EQ(said, 1);
    ASSERT_EQ(std::filesystem::exists(journalPath), c.fileLeft);
    if (c.fileLeft) {
      EXPECT_EQ(ReadMapJournal(fs, journalPath).Records.size(), c.recordsLeft);
    }

    // The map is saved, or back as its file: the journal begins anew.
    fs = test::TFaultyFileSystem();
    journal.Remove();
    EXPECT_FALSE(std::filesystem::exists(journalPath));
    EXPECT_FALSE(journal.Append(patch));
    EXPECT_EQ(ReadMapJournal(fs, journalPath).Records.size(), 1u);
    journal.Remove();
  }
}

// A file at the journal's place that this journal did not write is never
// written into nor removed.
TEST_F(MapJournalTest, AFileAtThePlaceIsNeverTouched) {
  WriteAll(journalPath, "someone's");
  TMapJournal journal(LocalFileSystem());
  journal.Restart(mapPath, identity);
  TMapPatch patch;
  patch.TakeCell(base, 1, 1);
  const std::optional<Utf8> said = journal.Append(patch);
  ASSERT_TRUE(said);
  EXPECT_NE(Bytes(*said).find("File exists"), std::string::npos) << Bytes(*said);
  EXPECT_FALSE(journal.Append(patch));
  journal.Remove();
  journal.Restart(dir / "other.rqm", identity);
  EXPECT_EQ(ReadAll(journalPath), "someone's");

  // Left alone on purpose: said at the first step, and kept so through the
  // map becoming clean again.
  journal.Restart(mapPath, identity);
  journal.Leave();
  journal.Remove();
  const std::optional<Utf8> left = journal.Append(patch);
  ASSERT_TRUE(left);
  EXPECT_EQ(Bytes(*left), "Журнал изменений не ведётся: на его месте лежит другой файл " + journalPath);
  EXPECT_EQ(ReadAll(journalPath), "someone's");
}

// Replayed, the journal is replaced as a whole by one record and goes on;
// set aside, it moves to ".old" whole.
TEST_F(MapJournalTest, TakenOverOrSetAside) {
  TMapPatch patch;
  patch.TakeCell(base, 10, -20);
  TMapJournal first(LocalFileSystem());
  first.Restart(mapPath, identity);
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(first.Append(patch));
  const std::string written = ReadAll(journalPath);
  WriteAll(journalPath, written + "half a rec");

  TMapJournal next(LocalFileSystem());
  next.Restart(mapPath, identity);
  const TJournalContents found = ReadMapJournal(LocalFileSystem(), journalPath);
  ASSERT_EQ(found.Records.size(), 3u);
  ASSERT_TRUE(found.DamagedTail);
  ASSERT_FALSE(next.TakeOver(patch));
  ASSERT_FALSE(next.Append(patch));
  const TJournalContents taken = ReadMapJournal(LocalFileSystem(), journalPath);
  EXPECT_EQ(taken.Records.size(), 2u);
  EXPECT_FALSE(taken.DamagedTail);
  EXPECT_EQ(dir.EntryCount(), 2) << "the map and its journal";

  WriteAll(journalPath, written);
  TMapJournal refused(LocalFileSystem());
  refused.Restart(mapPath, identity);
  ASSERT_FALSE(refused.SetAside());
  EXPECT_FALSE(std::filesystem::exists(journalPath));
  EXPECT_EQ(ReadAll(journalPath + ".old"), written);
  ASSERT_FALSE(refused.Append(patch)) << "the place is free for this run's journal";
}

// The hash of a stream does not depend on how it was cut.
TEST(Hash64, PiecesGiveTheValueOfTheWhole) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37 + 11);
  for (const size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{31}, size_t{32}, size_t{33},
                              size_t{100}, size_t{300}}) {
    const uint64_t whole = THash64::Of(bytes.data(), length);
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{8}, size_t{31}, size_t{64}}) {
      THash64 h;
      for (size_t at = 0; at < length; at += piece) h.Add(bytes.data() + at, std::min(piece, length - at));
      EXPECT_EQ(h.Value(), whole) << length << " in pieces of " << piece;
    }
  }
  EXPECT_NE(THash64::Of("a", 1), THash64::Of("b", 1));
  EXPECT_NE(THash64::Of("", 0), THash64::Of(std::string(1, '\0').data(), 1));
}

// ---- the previous file and the temporary files of saves -----------------------

class PreviousFileTest : public ::testing::Test {
 protected:
  void SetUp() override { map.SetUnexplored(1, 1, false); }
  TSaveResult Save(TFileSystem& fs = LocalFileSystem()) {
    return SaveMapFile(map, path, fs);
  }
  TTempDir dir;
  const std::string path = dir / "map.rqm";
  const std::string bak = dir / "map.rqm.bak";
  TMap map;
};

TEST_F(PreviousFileTest, ASaveKeepsTheFileItReplacesAsOneGeneration) {
  ASSERT_TRUE(Save().Saved);
  EXPECT_FALSE(std::filesystem::exists(bak)) << "nothing was replaced";
  const std::string first = ReadAll(path);
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  map.SetTerrain(1, 1, 2);
  ASSERT_TRUE(Save().Saved);
  EXPECT_EQ(ReadAll(bak), first);
  struct stat kept;
  ASSERT_EQ(::stat(bak.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino) << "the same file, not a copy of its bytes";
  const std::string second = ReadAll(path);

  map.SetTerrain(1, 1, 3);
  ASSERT_TRUE(Save().Saved);
  EXPECT_EQ(ReadAll(bak), second) << "one generation";
  EXPECT_EQ(dir.EntryCount(), 2);
}

// Whatever step of a save fails, the map file and its previous file are as
// they were, and nothing is left beside them.
TEST_F(PreviousFileTest, AFailedSaveLeavesBothAsTheyWere) {
  WriteAll(path, "the map");
  WriteAll(bak, "the previous map");
  test::TFaultyFileSystem counter;
  ASSERT_TRUE(Save(counter).Saved);
  const int writes = counter.writes;
  for (int step = 1; step <= writes + 3; ++step) {
    WriteAll(path, "the map");
    WriteAll(bak, "the previous map");
    test::TFaultyFileSystem fs;
    if (step <= writes) fs.failWriteAt = step;
    else if (step == writes + 1) fs.failFlush = true;
    else if (step == writes + 2) fs.failClose = true;
    else fs.failRename = true;
    EXPECT_FALSE(Save(fs).Saved) << step;
    EXPECT_EQ(ReadAll(path), "the map") << step;
    EXPECT_EQ(ReadAll(bak), "the previous map") << step;
    EXPECT_EQ(dir.EntryCount(), 2) << step;
  }
}

// Where the file system has no hard links, the file replaced is renamed.
TEST_F(PreviousFileTest, WithoutHardLinksThePreviousFileIsRenamed) {
  WriteAll(path, "the map");
  test::TFaultyFileSystem fs;
  fs.failLink = true;
  ASSERT_TRUE(Save(fs).Saved);
  EXPECT_EQ(ReadAll(bak), "the map");
  EXPECT_EQ(ReadAll(path).substr(0, 4), "RQM\x01");
  EXPECT_EQ(dir.EntryCount(), 2);
}

// A save's temporary file says whose it is; at start-up the ones of the map
// whose process is gone are removed, and nothing else.
TEST_F(PreviousFileTest, LeftoversOfDeadSavesOfTheMapAreRemovedAndNothingElse) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string own = std::to_string(::getpid());
  const std::string running = std::to_string(::getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"map.rqm.saving-" + dead, true},
      {"map.rqm.saving-" + own, true},  // left by an earlier process with this number
      {"map.rqm.bak.saving-" + dead, true},
      {"map.rqm.saving-" + running, false},
      {"other.rqm.saving-" + dead, false},
      {"map.rqm.saving-0" + dead, false},
      {"map.rqm.saving-" + dead + "x", false},
      {"map.rqm.saving-", false},
      {"xmap.rqm.saving-" + dead, false},
      {".virer-AbC123", false},
      {"map.rqm", false},
      {"map.rqm.bak", false},
  };
  for (const Case& c : cases) WriteAll(dir / c.name, "bytes");
  LocalFileSystem().RemoveSaveLeftovers(path);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;

  // A map file through a link is saved beside the file the link leads to.
  std::filesystem::create_directory(dir / "real");
  std::filesystem::create_symlink("real/linked.rqm", dir / "link.rqm");
  WriteAll(dir / ("real/linked.rqm.saving-" + dead), "bytes");
  LocalFileSystem().RemoveSaveLeftovers(dir / "link.rqm");
  EXPECT_FALSE(std::filesystem::exists(dir / ("real/linked.rqm.saving-" + dead)));
  std::filesystem::remove_all(dir / "real");
  std::filesystem::remove(dir / "link.rqm");
  for (const Case& c : cases) std::filesystem::remove(dir / c.name);

  ASSERT_TRUE(Save().Saved);
  EXPECT_FALSE(std::filesystem::exists(SavingName(path))) << "a save leaves nothing behind";
  EXPECT_EQ(SavingName(path), path + ".saving-" + own);
}

}  // namespace
}  // namespace vr
