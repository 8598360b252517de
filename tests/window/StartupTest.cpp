/*
 * Starts the main window in a fresh working directory with recorded dialogs and a file system that
 * can be made to fail, then checks what startup reads and what a close writes. Each test builds
 * the window through Start, lays out config.cfg or map.rqm before it or changes them afterwards,
 * and then reads the messages and questions the fake dialogs collected. A close goes through
 * FormClose or CloseWindow, and the answers queued in dialogs.choices and dialogs.answers decide
 * whether the map is saved, whether an unread or changed file is replaced, and whether the window
 * stays open.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "CloseWindow.h"
#include "core/formats/MapFileWriter.h"
#include "TFakeDialogs.h"
#include "TWorkDir.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

// The window is built and sized but not shown, unlike in TFormFixture; each test holds its own
// form, so the form is destroyed before these members.
class StartupTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(dialogs, files);
    form->resize(1000, 700);
    return form;
  }
  // Declared first, so the working directory is switched before the dialogs and the file system
  // are built and is restored only after they are gone.
  test::TWorkDir work;
  test::TFakeDialogs dialogs;
  // Reads and writes reach the disk as usual until a test calls FailRead; the unreadable-map loop
  // calls FailRead(0) to restore normal reads.
  test::TFaultyFileSystem files;
};

TEST_F(StartupTest, WithoutConfigTheDefaultsStand) {
  auto form = Start();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(form->Settings.FileName, work / "map.rqm");
  EXPECT_EQ(form->Settings.Scale, 20);
  EXPECT_EQ(form->Settings.ColorRiver, 7391360);
  EXPECT_EQ(form->View.CurrentX, 0);
  EXPECT_EQ(form->View.MarkerX, 0);
  EXPECT_FALSE(form->View.Updating);
  EXPECT_TRUE(form->Timer1.isActive());
  EXPECT_EQ(form->Timer1.interval(), 100);
  EXPECT_EQ(form->windowTitle(), "0 : 0");
  EXPECT_TRUE(form->Map().IsUnexplored(0, 0));

  // Closing an unmodified map asks nothing and writes only config.cfg.
  ASSERT_TRUE(form->FormClose());
  EXPECT_TRUE(dialogs.questions.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(work / "map.rqm"));
  // config.cfg is written in full, with every line ending in CR LF, even though nothing else
  // changed.
  EXPECT_EQ(ReadAll(work / "config.cfg"),
            "Version=1.11\r\nFileName=" + (work / "map.rqm") +
                "\r\nCurrentX=0\r\nCurrentY=0\r\nMarkerX=0\r\nMarkerY=0\r\nScale=20\r\n"
                "Danger=7\r\nColorRiver=7391360\r\nColorDesert=6349027\r\nColorRock=7377056\r\n"
                "ColorRoad=4210752\r\nColorMiniGrid=16711680\r\nColorGrid=16777215\r\n"
                "ColorSafety=15718256\r\nColorUnknow=15773872\r\nShowMiniRoad=1\r\n"
                "ShowMiniGrid=1\r\nShowGrid=1\r\n");
}

// The config is read line by line, and the ninth line holds a word where an integer belongs. One
// message is shown, that line and every line after it keep their defaults, and FileName, Scale and
// Danger from the earlier lines are kept.
TEST_F(StartupTest, BadIntegerOnLineNineKeepsTheLinesBefore) {
  WriteAll(work / "config.cfg",
           "Version=1.11\r\nFileName=" + (work / "other.rqm") +
               "\r\nCurrentX=1\r\nCurrentY=2\r\nMarkerX=40\r\nMarkerY=-7\r\nScale=30\r\n"
               "Danger=3\r\nColorRiver=green\r\nColorDesert=5\r\nShowGrid=0\r\n");
  auto form = Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], "'green' is not a valid integer value");
  EXPECT_EQ(form->Settings.FileName, work / "other.rqm");
  EXPECT_EQ(form->Settings.Scale, 30);
  EXPECT_EQ(form->Settings.Danger, 3);
  // ColorRiver, ColorDesert and ShowGrid come from the bad line or from lines after it, so they
  // keep the values seen with no config.
  EXPECT_EQ(form->Settings.ColorRiver, 7391360);
  EXPECT_EQ(form->Settings.ColorDesert, 6349027);
  EXPECT_TRUE(form->Settings.ShowGrid);
  // The program opens at the marker.
  EXPECT_EQ(form->View.CurrentX, 40);
  // MarkerX=40 and MarkerY=-7 become the current location and the title, so CurrentX=1 and
  // CurrentY=2 from the file do not survive.
  EXPECT_EQ(form->View.CurrentY, -7);
  EXPECT_EQ(form->View.ViewCenterX, 40);
  EXPECT_EQ(form->View.MiniOriginX, 40);
  EXPECT_EQ(form->View.MiniOriginY, 0);
  EXPECT_EQ(form->windowTitle(), "40 : -7");
}

// A map.rqm in text form is imported at startup and leaves the document modified, so a close would
// ask to save it.
TEST_F(StartupTest, GameTextFileAsTheMapIsImported) {
  WriteAll(work / "map.rqm", "#BEGIN 0 0\r\nTerrain 2\r\nc hello\r\n");
  auto form = Start();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(form->Map().IsUnexplored(0, 0));
  EXPECT_EQ(form->Map().GetTerrain(0, 0), 2u);
  EXPECT_TRUE(form->Document().Modified()) << "an import is an edit";
  // The side panel follows the imported location 0/0: terrain 2 is marked on its ground button,
  // and the text after "c" becomes the description.
  EXPECT_EQ(form->Side.Ground[2]->text(), "X");
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "hello");
}

// Bytes that begin like a map but end early give exactly one read message, and startup still
// finishes with the timer running.
TEST_F(StartupTest, DamagedMapIsReportedAndStartUpGoesOn) {
  WriteAll(work / "map.rqm", "RQM\x01\x81");
  auto form = Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(), "Read beyond end of file \"" + (work / "map.rqm") + "\"");
  EXPECT_TRUE(form->Timer1.isActive());
}

// Whatever lies in place of the map, the window comes up and says why the
// map was not read; a save into that file asks first, and "Нет" keeps the
// window open with the edits.
TEST_F(StartupTest, MapThatWasNotReadIsReportedAndReplacedOnlyWhenTheUserSays) {
  const std::string map = work / "map.rqm";
  struct Case {
    const char* name;
    std::function<void()> make;
    int failReadAt;
    std::string message;
  };
  // Each case leaves something other than a readable map at map.rqm; failReadAt is handed to
  // FailRead for the start only, and only the read-error case sets it.
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(map.c_str(), 0644), 0); }, 0,
       "Cannot open file \"" + map + "\". Not a regular file"},
      {"a later version", [&] { WriteAll(map, "RQM\x02 of a newer program"); }, 0,
       "Файл " + map + " непонятного формата"},
      {"no known format", [&] { WriteAll(map, "XYZ\x01"); }, 0, "Файл " + map + " непонятного формата"},
      {"shorter than its header", [&] { WriteAll(map, "RQ"); }, 0,
       "Read beyond end of file \"" + map + "\""},
      {"a read error", [&] { WriteAll(map, "RQM\x01 and much more"); }, 1, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without map and config, so no config from an earlier case is read and
    // FileName falls back to map.rqm.
    std::filesystem::remove(map);
    std::filesystem::remove(work / "config.cfg");
    c.make();
    // The stamp taken before the start is compared after the refused save, which shows the file
    // was left untouched.
    const std::optional<TFileStamp> before = LocalFileSystem().Stamp(map);
    dialogs.messages.clear();
    dialogs.questions.clear();
    files.FailRead(c.failReadAt);
    auto form = Start();
    // Reset right after the start, so the saves below are not made to fail.
    files.FailRead(0);
    EXPECT_EQ(dialogs.messages, QStringList{PathToQString(c.message)});
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_EQ(form->Settings.FileName, map);
    // Setting flags at 1/1 edits the document, so the close asks to save.
    form->Document().SetFlags(1, 1, {true, false, false, false, false});

    dialogs.choices = {TAnswer::Yes};  // save it,
    dialogs.answers = {false};         // but not over that file
    // The save is refused at the Confirm step, so the close stops. Both questions are recorded in
    // order, the file keeps its stamp, the edits stay, and config.cfg is not written because the
    // close did not finish.
    EXPECT_FALSE(test::CloseWindow(*form));
    EXPECT_EQ(dialogs.questions,
              QStringList({PathToQString("Сохранить текущую карту " + map),
                           PathToQString("Файл " + map + " не был прочитан. Заменить его?")}));
    EXPECT_EQ(LocalFileSystem().Stamp(map), before) << "untouched";
    EXPECT_TRUE(form->Document().Modified());
    EXPECT_FALSE(std::filesystem::exists(work / "config.cfg"));

    if (std::string(c.name) == "a FIFO") continue;  // never replaced: see FileLayer
    // With replacement allowed, the same close saves over the unread file, which then starts with
    // the map header, and Modified is cleared.
    dialogs.choices = {TAnswer::Yes};
    dialogs.answers = {true};
    EXPECT_TRUE(test::CloseWindow(*form));
    EXPECT_EQ(ReadAll(map).substr(0, 4), "RQM\x01");
    EXPECT_FALSE(form->Document().Modified());
  }
}

// A config.cfg that is a FIFO or a link to a device is refused with a message naming it, and the
// window starts with the defaults.
TEST_F(StartupTest, ConfigThatIsNoRegularFileIsReportedAndTheDefaultsStand) {
  const std::string config = work / "config.cfg";
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0644), 0); }},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", config); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's config is removed first, since mkfifo and create_symlink need the path
    // to be free.
    std::filesystem::remove(config);
    c.make();
    dialogs.messages.clear();
    auto form = Start();
    EXPECT_EQ(dialogs.messages,
              QStringList{PathToQString("Cannot open file \"" + config + "\". Not a regular file")});
    EXPECT_EQ(form->Settings.Scale, 20);
    EXPECT_EQ(form->Settings.FileName, work / "map.rqm");
    EXPECT_TRUE(form->Timer1.isActive());
  }
}

// Another program (another copy of this one, say) saved the map since this
// one read it: its edits are not replaced without asking.
TEST_F(StartupTest, MapChangedByAnotherProgramIsReplacedOnlyWhenTheUserSays) {
  const std::string map = work / "map.rqm";
  {
    TMap first;
    first.SetUnexplored(2, 2, false);
    // This file is what the form reads at start, and it is the state the form's own later save is
    // compared against.
    ASSERT_TRUE(SaveMapFile(first, map).Saved);
  }
  auto form = Start();
  form->Document().SetFlags(1, 1, {true, false, false, false, false});
  dialogs.choices = {TAnswer::Yes};
  // Only the save question is asked, because the file still matches what the form last read.
  ASSERT_TRUE(form->FormClose()) << "its own file, unchanged: no question";
  ASSERT_EQ(dialogs.questions.size(), 1);

  // Changing the flags at 1/1 again leaves the document modified, so the next close asks to save
  // once more.
  form->Document().SetFlags(1, 1, {});
  {
    TMap other;
    other.SetUnexplored(5, 5, false);
    // A save from outside the form changes the file after the form's own save, and that change is
    // what the close detects.
    ASSERT_TRUE(SaveMapFile(other, map).Saved);
  }
  const std::string theirs = ReadAll(map);
  dialogs.questions.clear();
  dialogs.choices = {TAnswer::Yes};
  dialogs.answers = {false};
  // With Confirm answered false the close stops and the other program's bytes remain; answering
  // true at the next close overwrites them.
  EXPECT_FALSE(test::CloseWindow(*form));
  EXPECT_EQ(dialogs.questions,
            QStringList({PathToQString("Сохранить текущую карту " + map),
                         PathToQString("Файл " + map + " изменён другой программой. Заменить его?")}));
  EXPECT_EQ(ReadAll(map), theirs);
  dialogs.choices = {TAnswer::Yes};
  dialogs.answers = {true};
  EXPECT_TRUE(test::CloseWindow(*form));
  EXPECT_NE(ReadAll(map), theirs);
}

// One row of SavePrompt: the answer to the save question, whether the close finishes, and whether
// map.rqm exists afterwards.
struct CloseCase {
  const char* name;
  TAnswer answer;
  bool closes;
  bool mapWritten;
};

// "Отмена" keeps the program open: the user who sees a file name there that
// is not the one meant has a way back.
TEST_F(StartupTest, SavePromptAtClose) {
  const CloseCase cases[] = {{"yes", TAnswer::Yes, true, true},
                             {"no", TAnswer::No, true, false},
                             {"cancel", TAnswer::Cancel, false, false}};
  // Each row starts without map and config, sets terrain at 3/3 so the map is modified, and queues
  // a single answer.
  for (const CloseCase& c : cases) {
    std::filesystem::remove(work / "map.rqm");
    std::filesystem::remove(work / "config.cfg");
    auto form = Start();
    form->Document().SetTerrain(3, 3, 1);
    dialogs.questions.clear();
    dialogs.choices = {c.answer};
    EXPECT_EQ(test::CloseWindow(*form), c.closes) << c.name;
    ASSERT_EQ(dialogs.questions.size(), 1) << c.name;
    EXPECT_EQ(dialogs.questions[0].toStdString(), "Сохранить текущую карту " + (work / "map.rqm"));
    EXPECT_EQ(std::filesystem::exists(work / "map.rqm"), c.mapWritten) << c.name;
    // config.cfg is written exactly when the window closes, and Modified stays set unless the map
    // was written.
    EXPECT_EQ(std::filesystem::exists(work / "config.cfg"), c.closes) << c.name;
    EXPECT_EQ(form->Document().Modified(), !c.mapWritten) << c.name;
  }
}

// FileName points into a directory that does not exist, so the save fails. One message is shown,
// the close stops, the edit stays, and config.cfg keeps the single line it was started with.
TEST_F(StartupTest, MapThatCannotBeWrittenKeepsTheWindowOpen) {
  WriteAll(work / "config.cfg", "FileName=" + (work / "gone/map.rqm") + "\r\n");
  auto form = Start();
  form->Document().SetFlags(1, 1, {true, false, false, false, false});
  dialogs.choices = {TAnswer::Yes};
  EXPECT_FALSE(test::CloseWindow(*form));
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot create file \"" + (work / "gone/map.rqm") + "\". No such file or directory");
  EXPECT_TRUE(form->Document().Modified());
  EXPECT_EQ(ReadAll(work / "config.cfg"), "FileName=" + (work / "gone/map.rqm") + "\r\n")
      << "config.cfg is not written when the close stops";
  // Answering No at the next close lets it go.
  dialogs.choices = {TAnswer::No};
  EXPECT_TRUE(test::CloseWindow(*form));
}

TEST_F(StartupTest, ReadOnlyMapIsNotReplacedAndTheWindowStaysOpen) {
  // Mode bits do not stop the superuser, so a refused write could not be seen.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string map = work / "map.rqm";
  {
    TMap first;
    first.SetUnexplored(2, 2, false);
    ASSERT_TRUE(SaveMapFile(first, map).Saved);
  }
  // With the file made read-only, the save is refused with Permission denied, and the bytes stay
  // as the first save wrote them.
  ASSERT_EQ(::chmod(map.c_str(), 0444), 0);
  const std::string before = ReadAll(map);
  auto form = Start();
  form->Document().SetFlags(1, 1, {true, false, false, false, false});
  dialogs.choices = {TAnswer::Yes};
  EXPECT_FALSE(test::CloseWindow(*form));
  EXPECT_EQ(dialogs.messages,
            QStringList{PathToQString("Cannot create file \"" + map + "\". Permission denied")});
  EXPECT_EQ(ReadAll(map), before);
  EXPECT_TRUE(form->Document().Modified());
}

// A directory put in place of config.cfg after the start makes its write fail. The close still
// finishes and reports the failure once, and the directory is left as it was.
TEST_F(StartupTest, ConfigThatCannotBeWrittenIsReportedAndTheCloseGoesOn) {
  auto form = Start();
  std::filesystem::create_directory(work / "config.cfg");
  EXPECT_TRUE(form->FormClose());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot create file \"" + (work / "config.cfg") + "\". Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(work / "config.cfg"));
}

}  // namespace
}  // namespace vr
