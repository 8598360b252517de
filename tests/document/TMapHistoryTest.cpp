/*
 * Tests TMapHistory on its own with hand-made steps: how the clean point moves under undo, redo,
 * save and new steps, when steps sharing a MergeKey fold together, and how the count and byte
 * bounds drop the oldest steps. A step's size comes only from the lines put in its After, so its
 * memory grows with the kilobytes argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/TMapHistory.h"

namespace vr {
namespace {

// A step whose memory is about `lines` kilobytes.
TMapStep Step(const std::string& text, uint64_t mergeKey = 0, int kilobytes = 0) {
  TMapStep step;
  step.Text = text;
  step.MergeKey = mergeKey;
  // Adds one 1024-character line per kilobyte at 0/0, so three 40-KiB steps come to about 120 KiB.
  step.After.AddLines(0, 0, 0, std::vector<std::string>(kilobytes, std::string(1024, 'x')));
  return step;
}

// "-" stands for no step, so expectations read as plain text.
std::string UndoText(const TMapHistory& h) { return h.NextUndo() ? h.NextUndo()->Text : "-"; }
std::string RedoText(const TMapHistory& h) { return h.NextRedo() ? h.NextRedo()->Text : "-"; }

TEST(TMapHistory, CleanPointFollowsUndoRedoAndSaves) {
  TMapHistory h;
  EXPECT_TRUE(h.IsClean());
  h.Push(Step("a"));
  h.Push(Step("b"));
  EXPECT_FALSE(h.IsClean());
  h.Undo();
  h.SetClean();  // saved with only "a" done
  EXPECT_EQ(UndoText(h), "a");
  EXPECT_EQ(RedoText(h), "b");
  h.Redo();
  EXPECT_FALSE(h.IsClean()) << "redone past the save";
  h.Undo();
  EXPECT_TRUE(h.IsClean());
  h.Undo();
  EXPECT_FALSE(h.IsClean()) << "undone past the save";
  EXPECT_EQ(UndoText(h), "-");

  // A new step where "a" was: the saved state can never come back.
  h.Push(Step("c"));
  EXPECT_EQ(RedoText(h), "-") << "the undone steps are gone";
  EXPECT_FALSE(h.IsClean());
  h.Undo();
  EXPECT_FALSE(h.IsClean()) << "the map as loaded was not the map as saved";
}

TEST(TMapHistory, StepsWithOneKeyMergeUntilSomethingComesBetween) {
  TMapHistory h;
  h.Push(Step("r1", 7));
  h.Push(Step("r2", 7));
  EXPECT_EQ(h.Count(), 1u);
  // The folded step keeps the first step's text.
  EXPECT_EQ(UndoText(h), "r1");
  h.Push(Step("other place", 8));
  h.Push(Step("r3", 7));
  EXPECT_EQ(h.Count(), 3u);
  h.CloseMerge();
  h.Push(Step("r4", 7));
  EXPECT_EQ(h.Count(), 4u) << "closed";
  h.SetClean();
  h.Push(Step("r5", 7));
  EXPECT_EQ(h.Count(), 5u) << "never across a save";
  h.Undo();
  h.Redo();
  h.Push(Step("r6", 7));
  EXPECT_EQ(h.Count(), 6u) << "never after an undo or a redo";
  h.Push(Step("a", 0));
  h.Push(Step("b", 0));
  EXPECT_EQ(h.Count(), 8u) << "key 0 never merges";
}

TEST(TMapHistory, OldestStepsGoBeyondTheBounds) {
  TMapHistory byCount(3);
  for (const char* t : {"a", "b", "c"}) byCount.Push(Step(t));
  byCount.Undo();
  byCount.Undo();
  byCount.Undo();
  // The clean point is the empty state, which is reachable only while "a" is still in the history.
  byCount.SetClean();  // the state before "a"
  for (int i = 0; i < 3; ++i) byCount.Redo();
  // A fourth step with a bound of 3 drops the oldest, "a".
  byCount.Push(Step("d"));
  EXPECT_EQ(byCount.Count(), 3u);
  for (int i = 0; i < 3; ++i) byCount.Undo();
  EXPECT_EQ(UndoText(byCount), "-") << "a is gone";
  EXPECT_FALSE(byCount.IsClean()) << "its clean point went with it";

  TMapHistory byBytes(1000, 100 * 1024);
  for (const char* t : {"a", "b", "c"}) byBytes.Push(Step(t, 0, 40));
  // Three 40-KiB steps exceed the 100-KiB bound, so the oldest goes and 80 KiB remain.
  EXPECT_EQ(byBytes.Count(), 2u);
  EXPECT_LE(byBytes.MemoryBytes(), 100u * 1024);
  byBytes.Push(Step("huge", 0, 300));
  EXPECT_EQ(byBytes.Count(), 1u) << "the newest step stays, whatever its size";
  EXPECT_EQ(UndoText(byBytes), "huge");
  // Clear empties the history and makes the current state clean.
  byBytes.Clear();
  EXPECT_EQ(byBytes.MemoryBytes(), 0u);
  EXPECT_TRUE(byBytes.IsClean());
}

}  // namespace
}  // namespace vr
