#pragma once
#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/base/FileLayer.h"
#include "core/base/Text.h"
#include "core/map/TMap.h"
#include "core/formats/TMapJournal.h"
#include "core/rules/MapMerge.h"
#include "core/rules/TRouteSearch.h"
#include "core/view/Settings.h"
#include "core/view/TViewState.h"
#include "document/TChange.h"
#include "document/TMapHistory.h"

namespace vr {

// The map being edited, with its file name (in the settings), its settings,
// its view and the history of its edits. Every change of the map is made
// here, as a step that can be undone, and every change of the map, the view,
// the settings or the route is announced through `Changed`, which the window
// redraws from. The map counts as modified exactly while the history is not
// at the point of the last save or load; meanwhile every step goes to the
// journal beside the map file before it is announced.
class TMapDocument final : public QObject {
  Q_OBJECT

 public:
  // Every map file is read and written through `files`.
  explicit TMapDocument(TFileSystem& files);

  const TMap& Map() const { return *map_; }
  TSettings Settings;  // Settings.FileName is the map's own file
  TViewState View;
  bool Modified() const { return !history_.IsClean(); }
  const TMapHistory& History() const { return history_; }

  // Edits of one location, each one step when it changes anything. The
  // rules are the side panel's.
  // Explored, the terrain, and the default danger.
  void SetTerrain(int x, int y, int terrain);
  void SetUnexplored(int x, int y);
  // Road, dome, mine, portal and buildings; then the default danger, and the
  // portal links follow.
  void SetFlags(int x, int y, const std::array<bool, 5>& flags);
  void SetMonsters(int x, int y, int bits);
  void SetDanger(int x, int y, int danger);
  // Consecutive changes of one location's radiation are one step.
  void SetRadiation(int x, int y, int radiation);
  void ToggleMark(int x, int y);
  void SetDescription(int x, int y, const std::vector<Cp1251>& lines);

  // Other map files laid over this one, as one step.
  TMergeResult Merge(const std::vector<std::string>& files, TMergeMode mode);
  // A whole map in place of this one. A file that was read gives a new
  // history; one that was not leaves everything as it was.
  TLoadResult LoadWholeMap(const std::string& path);
  // The map to `path`, which becomes its file; the saved state is the clean
  // point only when the file was written.
  TSaveResult Save(const std::string& path);

  // At start-up: the map file `path`, after the files that saves of it
  // killed part-way left behind were removed. A file that is not there is
  // read (and said so) only when `named`: a file the user named.
  std::optional<TLoadResult> OpenStartUpMap(const std::string& path, bool named);
  // The journal that a run which ended without saving left beside the map
  // file, and what to do with it: replay it as one step and go on with it,
  // put it aside, or leave it (it is not this map file's).
  TJournalContents FindJournal() const;
  bool JournalBelongsToTheMap(const TJournalContents& found) const;
  // Returns why the journal cannot go on, when it cannot: the start-up,
  // which draws everything once, hears no signal.
  std::optional<Utf8> Recover(const TJournalContents& found);
  std::optional<Utf8> SetJournalAside() { return journal_.SetAside(); }
  void LeaveJournal() { journal_.Leave(); }
  const std::string& JournalPath() const { return journal_.Path(); }
  // The edits are given up (the window closes without saving them).
  void DiscardEdits() { journal_.Remove(); }

  void Undo();
  void Redo();

  // The route is no map data: outside the history.
  TRouteResult FindRoute(int fromX, int fromY, int toX, int toY);
  void ClearRoute();

  // The window changes the settings and the view in place, then says so.
  void SettingsChanged();
  void ViewChanged(TChange what);

 signals:
  void Changed(const vr::TChangeNotice& notice);
  // The journal stopped being written, and why: said once.
  void JournalStopped(const vr::Utf8& message);

 private:
  // Runs `edit` on location (x, y) and keeps it as a step named `what`,
  // unless it changed nothing. `lines`: the edit changes the location's
  // description.
  template <class TEdit>
  void EditLocation(int x, int y, const std::string& what, TChange change, bool lines,
                    uint64_t mergeKey, bool rebuildsLinks, TEdit edit);
  void Announce(const TChangeNotice& notice);
  // The state a step just done left, to the journal; or the journal goes
  // when the step took the map back to its file.
  void Journal(const TMapPatch& state, bool wholeMap = false);
  // Lets go of the text of replaced lines once it is as large as the
  // text in use: an undone merge and its redo leave a map's worth each time.
  void TrimLines();

  TFileSystem& files_;
  std::unique_ptr<TMap> map_;
  TMapHistory history_;
  TMapJournal journal_;
  // What the lines may take before TrimLines copies them; 0 until the map
  // is measured after a load.
  size_t compactAt_ = 0;
};

}  // namespace vr
