/*
 * Checks which question TKnownFiles asks before saving a file, after a series of loads, saves and
 * outside changes to that file. Each case starts from a removed file and a fresh tracker. A failed
 * last load brings the not-read question, and an outside rewrite or replacement after a load or
 * save brings the changed question. A file that was removed, never touched, or loaded or saved
 * again later gets no question. A path the tracker was never told of gets none either.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "TestFiles.h"
#include "core/rules/TKnownFiles.h"
#include "tests/TestText.h"

namespace vr {
namespace {

using test::TTempDir;
using test::WriteAll;

// What a save into a file asks first, after what happened to the file.
TEST(KnownFiles, ASaveAsksOnlyBeforeReplacingWhatItShouldNot) {
  TTempDir dir;
  const std::string path = dir / "map.rqm";
  const std::string unread = "Файл " + path + " не был прочитан. Заменить его?";
  const std::string changed = "Файл " + path + " изменён другой программой. Заменить его?";
  TFileSystem& fs = LocalFileSystem();
  struct Case {
    const char* name;
    std::function<void(TKnownFiles&)> story;
    std::string question;  // empty: none
  };
  const Case cases[] = {
      {"a file this program never touched", [&](TKnownFiles&) { WriteAll(path, "theirs"); }, ""},
      {"read, then left alone",
       [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
       },
       ""},
      {"read, then rewritten by another program",
       [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
         WriteAll(path, "their map");
       },
       changed},
      {"read, then replaced by another program's atomic save",
       [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
         // The bytes are the same as before but arrive by rename, so the tracker must notice a
         // replaced file, not only changed content.
         WriteAll(dir / "temp", "map");
         std::filesystem::rename(dir / "temp", path);
       },
       changed},
      {"read, then removed", [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
         std::filesystem::remove(path);
       },
       ""},
      {"not read", [&](TKnownFiles& k) {
         WriteAll(path, "RQM\x07");
         k.Loaded(path, false, fs);
       },
       unread},
      {"not read, then removed", [&](TKnownFiles& k) {
         WriteAll(path, "RQM\x07");
         k.Loaded(path, false, fs);
         std::filesystem::remove(path);
       },
       ""},
      {"not read, then saved over by the user's word",
       [&](TKnownFiles& k) {
         WriteAll(path, "RQM\x07");
         k.Loaded(path, false, fs);
         WriteAll(path, "RQM\x01");
         k.Saved(path, fs);
       },
       ""},
      {"saved, then changed", [&](TKnownFiles& k) {
         WriteAll(path, "mine");
         k.Saved(path, fs);
         WriteAll(path, "theirs!");
       },
       changed},
      {"read, then read again after the change",
       [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
         WriteAll(path, "their map");
         k.Loaded(path, true, fs);
       },
       ""},
      {"read, then a later load failed", [&](TKnownFiles& k) {
         WriteAll(path, "map");
         k.Loaded(path, true, fs);
         // The last load decides: a failure after a good read brings back the not-read question.
         k.Loaded(path, false, fs);
       },
       unread},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    TKnownFiles known;
    c.story(known);
    const std::optional<Utf8> q = known.QuestionBeforeSaving(path, fs);
    EXPECT_EQ(q ? Bytes(*q) : "", c.question) << c.name;
    EXPECT_FALSE(known.QuestionBeforeSaving(dir / "other.rqm", fs)) << c.name;
  }
}

}  // namespace
}  // namespace vr
