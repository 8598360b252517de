#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileLayer.h"
#include "core/base/TFileIdentity.h"
#include "core/map/TMap.h"
#include "core/map/TMapPatch.h"

// The journal of a map's unsaved edits: a file beside the map file that
// begins with what identifies the map file's content, followed by one
// record for each step done on the map since, each the state that the step
// left in the locations it changed. Replaying the records in order onto the
// map that the file gives yields the edited map, whatever ended the program.
namespace vr {

// Beside the map file, named after it.
std::string JournalName(const std::string& mapPath);
// Where a journal that was not replayed is put aside.
std::string SetAsideName(const std::string& journalPath);

// One record as read back.
struct TJournalRecord {
  TMapPatch Patch;
  // The map was replaced as a whole: it is cleared before the patch, which
  // then holds every location that has anything.
  bool WholeMap = false;
};

// What a journal file holds, as far as it could be read.
struct TJournalContents {
  bool Found = false;  // there is a file at the place
  // The file ends before its beginning is whole, or holds only 0 bytes
  // there (what a power cut leaves of a write that was never flushed): a
  // run stopped in its first write, before its first step was shown.
  bool Unfinished = false;
  // The map file content the records belong to; nothing when the file is
  // no journal, or its beginning is damaged, or it could not be read.
  std::optional<TFileIdentity> Base;
  std::vector<TJournalRecord> Records;  // the whole records, in order
  // After them come bytes that are no whole record: the program ended in
  // the middle of a write, or the disk damaged the file.
  bool DamagedTail = false;
};

// Reads the journal at `path`. Any content is safe to read: what cannot be
// a whole record ends the records.
TJournalContents ReadMapJournal(TFileSystem& fs, const std::string& path);

// The records put into the map in order, and its portal links rebuilt from
// all its lines, as a load of the map they give would build them. Returns the state of every location they touched,
// before and after: together one step that undoes or redoes them all.
struct TReplayedJournal {
  TMapPatch Before, After;
};
TReplayedJournal ReplayJournal(TMap& map, const std::vector<TJournalRecord>& records);

// The journal of the map being edited, written step by step. Nothing is
// written before the first step; a file that is already at the place is
// never written into nor removed, unless this journal took it over.
class TMapJournal {
 public:
  explicit TMapJournal(TFileSystem& fs) : fs_(fs) {}
  TMapJournal(const TMapJournal&) = delete;
  TMapJournal& operator=(const TMapJournal&) = delete;

  // From now on the journal of the map file `mapPath` (empty: none), whose
  // content `base` identifies; nothing when it could not be read, and a
  // journal would never be replayed. The journal kept so far is removed:
  // its edits have been saved, or given up.
  void Restart(const std::string& mapPath, std::optional<TFileIdentity> base);
  // The map is as its file holds it: the journal goes. The next step
  // begins a new one.
  void Remove();
  // Whether a journal read from the place belongs to the map file.
  bool Accepts(const TJournalContents& found) const;

  // Writes one step and waits until it is on the disk. When the journal
  // cannot be written, nothing more is written to it until it is removed or
  // restarted (a journal with a step missing would replay to a map that
  // never was), and the reason is returned, this one time.
  std::optional<Utf8> Append(const TMapPatch& patch, bool wholeMap = false);

  // The journal found at the place was replayed: it is replaced, at once
  // and as a whole, by one whose only record is `replayed`, and continued.
  // Returns the reason when it cannot be.
  std::optional<Utf8> TakeOver(const TMapPatch& replayed);
  // The journal found at the place was not replayed: it goes aside, so that
  // nothing is lost by a wrong answer. Returns the reason when it cannot.
  std::optional<Utf8> SetAside();
  // The file at the place is not this map's journal: it is left as it is,
  // and no journal is kept beside this map.
  void Leave();

  const std::string& Path() const { return path_; }

 private:
  enum class TState {
    Idle,     // nothing of this journal on the disk; the next step begins it
    Open,     // steps go to file_
    Stopped,  // nothing is written; the reason was said
    Left,     // another file is at the place: nothing is written until a restart
  };
  std::optional<Utf8> Stop(Utf8 reason);
  // The beginning of the journal: what identifies the map file.
  void PutHeader();
  void PutRecord(const TMapPatch& patch, bool wholeMap);

  TFileSystem& fs_;
  std::string path_;
  std::optional<TFileIdentity> base_;
  TState state_ = TState::Idle;
  bool owned_ = false;  // the file at path_ is this journal's to write and remove
  std::optional<Utf8> unsaid_;  // a reason not said yet
  std::unique_ptr<TWriteFile> file_;
  std::string bytes_;  // what one write puts
};

}  // namespace vr
