/*
 * Keeps the undo list as a deque of steps, with an index that splits done steps from undone ones,
 * a running byte total and an optional clean index. Push drops the undone tail, may fold the step
 * into the one before it by merge key, then trims from the front. Undo, Redo and SetClean end
 * merging.
 */
#include "document/TMapHistory.h"

#include <cassert>
#include <utility>

namespace vr {

void TMapHistory::Push(TMapStep step) {
  // Kept for long: no room to grow in.
  step.Before.ShrinkToFit();
  step.After.ShrinkToFit();
  while (steps_.size() > index_) {
    bytes_ -= steps_.back().MemoryBytes();
    steps_.pop_back();
  }
  // The clean point lay among the dropped undone steps and can no longer be reached, so the map
  // stays modified until the next save.
  if (clean_ && *clean_ > index_) clean_.reset();
  TMapStep* last = steps_.empty() ? nullptr : &steps_.back();
  if (mergeOpen_ && last != nullptr && step.MergeKey != 0 && step.MergeKey == last->MergeKey &&
      clean_ != index_) {
    // A merged step keeps its first Before and takes only the new After, so one undo goes back
    // past every merged edit.
    bytes_ -= last->MemoryBytes();
    last->After = std::move(step.After);
    bytes_ += last->MemoryBytes();
    return;
  }
  bytes_ += step.MemoryBytes();
  steps_.push_back(std::move(step));
  ++index_;
  mergeOpen_ = true;
  DropOldest();
}

void TMapHistory::DropOldest() {
  while (steps_.size() > maxSteps_ || (bytes_ > maxBytes_ && steps_.size() > 1)) {
    bytes_ -= steps_.front().MemoryBytes();
    steps_.pop_front();
    --index_;
    // A clean point at the dropped step's start has no place left, so it is forgotten; a later one
    // shifts down by one.
    if (clean_ == 0u) clean_.reset();
    else if (clean_) --*clean_;
  }
}

const TMapStep& TMapHistory::Undo() {
  assert(index_ > 0);
  mergeOpen_ = false;
  return steps_[--index_];
}

const TMapStep& TMapHistory::Redo() {
  assert(index_ < steps_.size());
  mergeOpen_ = false;
  return steps_[index_++];
}

void TMapHistory::SetClean() {
  clean_ = index_;
  mergeOpen_ = false;
}

void TMapHistory::Clear() {
  steps_.clear();
  index_ = 0;
  clean_ = 0;
  bytes_ = 0;
  mergeOpen_ = false;
}

}  // namespace vr
