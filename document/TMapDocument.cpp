/*
 * Holds the map, its undo history and its journal file, and runs map changes through one sequence.
 * An edit snapshots the affected state before and after, pushes a step unless nothing changed,
 * trims line storage, journals the new state and announces a TChangeNotice, in that order. Undo
 * and redo apply a step's stored side and replay its notice with FromHistory set. Loading, saving
 * and recovery restart, remove or hand over the journal. Route and view calls push no step and
 * only announce.
 */
#include "document/TMapDocument.h"

#include <algorithm>
#include <utility>

#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "core/map/Coords.h"

namespace vr {
namespace {

// Builds a step's caption, e.g. what with x 3 and y -2 gives what followed by " [3/-2]".
std::string AtLocation(const std::string& what, int x, int y) {
  return what + " [" + std::to_string(x) + "/" + std::to_string(y) + "]";
}

// The captions of the flag list, for the name of a step that changed one.
constexpr const char* kFlagNames[5] = {"дорога", "купол", "шахта", "портал", "здания"};

// Radiation steps of one location merge; the key tells locations apart.
uint64_t RadiationKey(int x, int y) {
  // Bit 40 keeps every radiation key apart from 0, the key every other edit here passes. The
  // wrapped column's offset sits from bit 16 up and the row's in the low bits.
  return (uint64_t{1} << 40) |
         (uint64_t{static_cast<uint32_t>(WrapIndex(x) - kMinCoord)} << 16) |
         static_cast<uint32_t>(WrapIndex(y) - kMinCoord);
}

}  // namespace

TMapDocument::TMapDocument(TFileSystem& files)
    : files_(files), map_(std::make_unique<TMap>()), journal_(files) {
  // Sets the first compaction threshold from the lines the new map holds.
  TrimLines();
}

// The only place that emits Changed.
void TMapDocument::Announce(const TChangeNotice& notice) { emit Changed(notice); }

void TMapDocument::Journal(const TMapPatch& state, bool wholeMap) {
  // An unmodified map needs nothing replayed, so the journal file goes instead of growing. A
  // message from Append means journalling stopped, and it is passed on as JournalStopped.
  if (!Modified()) return journal_.Remove();
  if (const std::optional<Utf8> stopped = journal_.Append(state, wholeMap))
    emit JournalStopped(*stopped);
}

void TMapDocument::TrimLines() {
  // Rarely: each copy at least doubles what the lines may take before the
  // next, so copying costs no more than the edits that made the garbage.
  constexpr size_t kSlack = size_t{64} << 20;
  if (map_->LineBytesInUse() < compactAt_) return;
  if (compactAt_ != 0) map_->CompactLines();
  // Example: 10 MiB in use sets the next compaction at 20 MiB plus the 64 MiB slack, 84 MiB.
  compactAt_ = 2 * map_->LineBytesInUse() + kSlack;
}

template <class TEdit>
void TMapDocument::EditLocation(int x, int y, const std::string& what, TChange change,
                                bool lines, uint64_t mergeKey, bool rebuildsLinks, TEdit edit) {
  TMapStep step;
  // Lines are snapshotted only when the edit can change them, to keep steps small.
  step.Before.TakeCell(*map_, x, y);
  if (lines) step.Before.TakeLines(*map_, x, y);
  edit(*map_);
  step.After.TakeCell(*map_, x, y);
  if (lines) step.After.TakeLines(*map_, x, y);
  // Rebuilt before the comparison, so the links follow the map even when no step is kept.
  if (rebuildsLinks) map_->BuildPortalLinks();
  // An action that changed nothing is nothing to undo, and leaves a saved
  // map saved.
  if (step.After == step.Before) return;
  step.Text = AtLocation(what, x, y);
  // The notice is stored with the step so that undo and redo can announce the same change.
  step.Notice = TChangeNotice{change, TLocation{x, y}, false};
  step.RebuildsLinks = rebuildsLinks;
  step.MergeKey = mergeKey;
  // Copied because the step is moved into the history on the next line.
  const TChangeNotice notice = step.Notice;
  history_.Push(std::move(step));
  TrimLines();
  // NextUndo is now the step just pushed, and its After is the state the journal must hold.
  Journal(history_.NextUndo()->After);
  Announce(notice);
}

void TMapDocument::SetTerrain(int x, int y, int terrain) {
  // Setting a terrain also marks the location explored and resets its danger to the default.
  EditLocation(x, y, "местность", TChange::LocationTerrain, false, 0, false, [&](TMap& map) {
    map.SetUnexplored(x, y, false);
    map.SetTerrain(x, y, terrain);
    map.ApplyDefaultDanger(x, y);
  });
}

void TMapDocument::SetUnexplored(int x, int y) {
  EditLocation(x, y, "неразведанная локация", TChange::LocationTerrain, false, 0, false,
               [&](TMap& map) { map.SetUnexplored(x, y, true); });
}

void TMapDocument::SetFlags(int x, int y, const std::array<bool, 5>& flags) {
  // The flags before the edit, used only to name the step.
  const bool was[5] = {map_->HasRoad(x, y), map_->HasDome(x, y), map_->HasMine(x, y),
                       map_->HasPortal(x, y), map_->HasBuildings(x, y)};
  int changed = 0;
  std::string what = "признаки";
  for (int i = 0; i < 5; ++i) {
    if (flags[i] == was[i]) continue;
    what = kFlagNames[i];
    ++changed;
  }
  // Example: only the third flag toggled names the step after it. Two or more toggled, or none,
  // keep the general caption; with none, EditLocation drops the step anyway.
  if (changed > 1) what = "признаки";
  // Links are rebuilt because the portal flag may change.
  EditLocation(x, y, what, TChange::LocationFlags, false, 0, true, [&](TMap& map) {
    map.SetRoad(x, y, flags[0]);
    map.SetDome(x, y, flags[1]);
    map.SetMine(x, y, flags[2]);
    map.SetPortal(x, y, flags[3]);
    map.SetBuildings(x, y, flags[4]);
    map.ApplyDefaultDanger(x, y);
  });
}

void TMapDocument::SetMonsters(int x, int y, int bits) {
  EditLocation(x, y, "монстры", TChange::LocationHidden, false, 0, false,
               [&](TMap& map) { map.SetMonsters(x, y, bits); });
}

void TMapDocument::SetDanger(int x, int y, int danger) {
  EditLocation(x, y, "сила", TChange::LocationDetail, false, 0, false,
               [&](TMap& map) { map.SetDanger(x, y, danger); });
}

void TMapDocument::SetRadiation(int x, int y, int radiation) {
  EditLocation(x, y, "радиация", TChange::LocationDetail, false, RadiationKey(x, y), false,
               [&](TMap& map) { map.SetRadiation(x, y, radiation); });
}

void TMapDocument::ToggleMark(int x, int y) {
  EditLocation(x, y, "отметка", TChange::LocationDetail, false, 0, false, [&](TMap& map) {
    // A mark of 0 becomes 1 and 1 becomes 0.
    map.SetMark(x, y, 1 - static_cast<int>(map.GetMark(x, y)));
  });
}

void TMapDocument::SetDescription(int x, int y, const std::vector<Cp1251>& lines) {
  // The only edit here that snapshots description lines.
  EditLocation(x, y, "описание", TChange::LocationHidden, true, 0, false,
               [&](TMap& map) { map.SetLines(x, y, lines); });
}

TMergeResult TMapDocument::Merge(const std::vector<std::string>& files, TMergeMode mode) {
  // Closing before and after the push keeps the merge from joining an earlier step or a later one.
  history_.CloseMerge();
  // Every location's bytes and line count before, to keep only what changed.
  std::vector<TMapPatch::TCellState> cells;
  std::vector<uint32_t> counts;
  // One entry per location, in the same column-major order the comparison loop walks.
  cells.reserve(kCells);
  counts.reserve(kCells);
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      cells.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), map_->GroundByte(x, y),
                       map_->SecondByte(x, y), map_->ThirdByte(x, y)});
      counts.push_back(static_cast<uint32_t>(map_->Lines(x, y).size()));
    }
  }
  TMergeResult result = MergeFiles(*map_, files, mode, files_);
  TMapStep step;
  size_t i = 0;
  for (int x = kMinCoord; x <= kMaxCoord; ++x) {
    // i indexes both snapshots in step with x and y.
    for (int y = kMinCoord; y <= kMaxCoord; ++y, ++i) {
      const TMapPatch::TCellState now{cells[i].X, cells[i].Y, map_->GroundByte(x, y),
                                      map_->SecondByte(x, y), map_->ThirdByte(x, y)};
      if (!(now == cells[i])) {
        step.Before.AddCell(cells[i]);
        step.After.AddCell(now);
      }
      // A merge only adds lines, after those a location had.
      if (map_->Lines(x, y).size() != counts[i]) {
        // Both sides start at the old count. Before holds no lines from there, and After holds the
        // lines added from there.
        step.Before.AddLines(x, y, counts[i], std::vector<std::string_view>());
        step.After.TakeLines(*map_, x, y, counts[i]);
      }
    }
  }
  // An unchanged map adds no step and no journal record, but the merge's result is still returned.
  if (step.After.Empty()) return result;
  step.Text = mode == TMergeMode::Overlay ? "объединение карт" : "дополнение карты";
  step.Notice = TChangeNotice{TChange::WholeMap, std::nullopt, false};
  // Undo and redo of a merge rebuild the portal links.
  step.RebuildsLinks = true;
  history_.Push(std::move(step));
  history_.CloseMerge();
  TrimLines();
  Journal(history_.NextUndo()->After);
  Announce(TChangeNotice{TChange::WholeMap, std::nullopt, false});
  return result;
}

TLoadResult TMapDocument::LoadWholeMap(const std::string& path) {
  TWholeMapLoadResult result = ReadWholeMap(path, files_);
  if (!result.Recognised) return result;
  map_->Swap(*result.Map);  // in place: references to the map stay good
  result.Map.reset();
  if (result.MapFile) Settings.FileName = *result.MapFile;
  // A loaded map starts a new history, so earlier steps cannot be undone into it.
  history_.Clear();
  // An unsaved result leaves no step at which the map counts as saved.
  if (result.Unsaved) history_.LoseClean();
  // Zero makes TrimLines skip compaction and only set a fresh threshold from the loaded lines.
  compactAt_ = 0;
  TrimLines();
  if (Settings.FileName == path) {
    // The map is what its file gives: the journal begins anew from it.
    journal_.Restart(path, TFileIdentity::Of(files_, path));
  } else {
    // An import, which no file holds: the journal of the map's file takes it
    // as a whole.
    journal_.Remove();
    // Journal removes the file instead when the map is unmodified.
    Journal(TMapPatch::OfWholeMap(*map_), /*wholeMap=*/true);
  }
  Announce(TChangeNotice{TChange::WholeMap, std::nullopt, false});
  return result;
}

TSaveResult TMapDocument::Save(const std::string& path) {
  const TMapSaveResult saved = SaveMapFile(*map_, path, files_);
  if (!saved.Saved) return saved;  // the journal keeps the edits
  Settings.FileName = saved.MapFile;
  // The current step now counts as saved, and the journal restarts from the file just written.
  history_.SetClean();
  journal_.Restart(path, TFileIdentity::Of(files_, path));
  return saved;
}

std::optional<TLoadResult> TMapDocument::OpenStartUpMap(const std::string& path, bool named) {
  // An empty path opens nothing and returns no result.
  if (path.empty()) return std::nullopt;
  // Leftovers of an interrupted save of the map or its journal are removed before either is read.
  files_.RemoveSaveLeftovers(path);
  files_.RemoveSaveLeftovers(JournalName(path));
  std::optional<TLoadResult> result;
  // A named path is loaded even when it does not exist, so a failed load is reported. An unnamed
  // missing file gives no result.
  if (named || files_.Exists(path)) {
    result = LoadWholeMap(path);
    // An unrecognised load falls through, keeping its result for the caller.
    if (result->Recognised) return result;
  }
  // The map is empty, and a start with the same file gives the same.
  journal_.Restart(path, TFileIdentity::Of(files_, path));
  return result;
}

TJournalContents TMapDocument::FindJournal() const {
  // Without a journal path there is nothing to read.
  if (journal_.Path().empty()) return TJournalContents{};
  return ReadMapJournal(files_, journal_.Path());
}

bool TMapDocument::JournalBelongsToTheMap(const TJournalContents& found) const {
  return journal_.Accepts(found);
}

std::optional<Utf8> TMapDocument::Recover(const TJournalContents& found) {
  TMapStep step;
  // Replaying changes the map and returns both sides, so the whole recovery is one undo step.
  TReplayedJournal replayed = ReplayJournal(*map_, found.Records);
  step.Before = std::move(replayed.Before);
  step.After = std::move(replayed.After);
  step.Text = "восстановление изменений";
  step.Notice = TChangeNotice{TChange::WholeMap, std::nullopt, false};
  step.RebuildsLinks = true;
  history_.Push(std::move(step));
  history_.CloseMerge();
  TrimLines();
  // The journal takes the recovered state. Its stop message is returned to the caller rather than
  // emitted.
  std::optional<Utf8> stopped = journal_.TakeOver(history_.NextUndo()->After);
  Announce(TChangeNotice{TChange::WholeMap, std::nullopt, false});
  return stopped;
}

void TMapDocument::Undo() {
  // With no step to undo, nothing changes and nothing is announced.
  if (history_.NextUndo() == nullptr) return;
  const TMapStep& step = history_.Undo();
  step.Before.ApplyTo(*map_);
  if (step.RebuildsLinks) map_->BuildPortalLinks();
  TrimLines();
  // Undoing back to the saved state lets Journal remove the journal file.
  Journal(step.Before);
  TChangeNotice notice = step.Notice;
  // FromHistory makes the side panel show the map as stored.
  notice.FromHistory = true;
  Announce(notice);
}

void TMapDocument::Redo() {
  // With no step to redo, nothing changes and nothing is announced.
  if (history_.NextRedo() == nullptr) return;
  const TMapStep& step = history_.Redo();
  step.After.ApplyTo(*map_);
  if (step.RebuildsLinks) map_->BuildPortalLinks();
  TrimLines();
  Journal(step.After);
  TChangeNotice notice = step.Notice;
  notice.FromHistory = true;
  Announce(notice);
}

TRouteResult TMapDocument::FindRoute(int fromX, int fromY, int toX, int toY) {
  // Route search adds no history step.
  const TRouteResult found = TRouteSearch().Find(*map_, fromX, fromY, toX, toY);
  Announce(TChangeNotice{TChange::Route, std::nullopt, false});
  return found;
}

void TMapDocument::ClearRoute() {
  // Qualified so that it calls the free function, not this member.
  vr::ClearRoute(*map_);
  Announce(TChangeNotice{TChange::Route, std::nullopt, false});
}

void TMapDocument::SettingsChanged() { Announce(TChangeNotice{TChange::Settings, std::nullopt, false}); }

void TMapDocument::ViewChanged(TChange what) {
  // A step after the view moved is a step of its own.
  history_.CloseMerge();
  Announce(TChangeNotice{what, std::nullopt, false});
}

}  // namespace vr
