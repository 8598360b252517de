#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "core/map/TMapPatch.h"
#include "document/TChange.h"

namespace vr {

// One user action on the map: the state of what it changed before and after.
struct TMapStep {
  std::string Text;  // UTF-8, for the menu: "местность [12/-7]"
  TMapPatch Before, After;
  TChangeNotice Notice;        // what the screen redraws for it, either way
  bool RebuildsLinks = false;  // the portal links follow the step
  // Consecutive steps with the same key, other than 0, are one step.
  uint64_t MergeKey = 0;

  size_t MemoryBytes() const { return sizeof *this + Text.capacity() + Before.MemoryBytes() + After.MemoryBytes(); }
};

// The steps done on the map, the ones undone that can be redone, and the
// point of the last save or load. Our own rather than QUndoStack: that one
// bounds only the number of steps, and only while it is empty, and a step of
// a whole merged map can take as much memory as the map.
class TMapHistory {
 public:
  // Beyond either bound the oldest steps go; the newest one always stays.
  static constexpr size_t kMaxSteps = 1000;
  static constexpr size_t kMaxBytes = size_t{256} << 20;
  explicit TMapHistory(size_t maxSteps = kMaxSteps, size_t maxBytes = kMaxBytes)
      : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

  // Takes a step already done on the map; the undone steps are gone. A step
  // whose key is that of the step before it, with nothing undone, saved or
  // closed between, becomes part of it.
  void Push(TMapStep step);
  // Ends what a next step could merge with.
  void CloseMerge() { mergeOpen_ = false; }

  const TMapStep* NextUndo() const { return index_ > 0 ? &steps_[index_ - 1] : nullptr; }
  const TMapStep* NextRedo() const { return index_ < steps_.size() ? &steps_[index_] : nullptr; }
  // Moves back or forward one step and returns it; the caller puts its
  // Before or After into the map. Only when there is such a step.
  const TMapStep& Undo();
  const TMapStep& Redo();

  // The map is as it was saved or loaded.
  bool IsClean() const { return clean_ == index_; }
  void SetClean();
  // The map is as no point of the history: an imported map, which no map
  // file holds.
  void LoseClean() { clean_.reset(); }
  // A new map: no steps, and clean.
  void Clear();

  size_t Count() const { return steps_.size(); }
  size_t MemoryBytes() const { return bytes_; }

 private:
  void DropOldest();

  size_t maxSteps_, maxBytes_;
  std::deque<TMapStep> steps_;
  size_t index_ = 0;  // steps_[0 .. index_) are done
  std::optional<size_t> clean_ = 0;
  size_t bytes_ = 0;
  bool mergeOpen_ = false;
};

}  // namespace vr
