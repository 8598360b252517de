#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "CloseWindow.h"
#include "core/formats/MapFileReader.h"
#include "core/formats/MapFileWriter.h"
#include "TFakeDialogs.h"
#include "TWorkDir.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

// The program started with a map file on its command line, after config.cfg
// named another one.
class StartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteConfig();
    Save(configMap, 1, 2);  // grass at 1/1
    Save(other, 2, 3);       // sand at 2/2
  }
  void WriteConfig() {
    WriteAll(work / "config.cfg", "Version=1.11\r\nFileName=" + configMap + "\r\n");
  }
  std::unique_ptr<TForm1> Start(const std::string& file) {
    auto form = std::make_unique<TForm1>(dialogs, files, file);
    form->resize(1000, 700);
    return form;
  }
  // A map file with one explored location x/x of the terrain.
  static void Save(const std::string& path, int x, int terrain) {
    TMap m;
    m.SetUnexplored(x, x, false);
    m.SetTerrain(x, x, terrain);
    ASSERT_TRUE(SaveMapFile(m, path).Saved);
  }
  static bool ShowsConfigMap(TForm1& form) {
    return !form.Map().IsUnexplored(1, 1) && form.Map().IsUnexplored(2, 2);
  }

  test::TWorkDir work;
  const std::string configMap = work / "config.rqm";
  const std::string other = work / "other.rqm";
  test::TFakeDialogs dialogs;
  test::TFaultyFileSystem files;  // the machine's
};

TEST_F(StartFileTest, OpensInPlaceOfConfigsMapAsTheLoadCommandDoes) {
  auto form = Start(other);
  EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("|").toStdString();
  EXPECT_TRUE(form->Map().IsUnexplored(1, 1));
  EXPECT_EQ(form->Map().GetTerrain(2, 2), 3u);
  EXPECT_FALSE(form->Document().Modified());
  EXPECT_EQ(form->Settings.FileName, other);
  // It is the current map file from now on, and saved into without a question.
  form->Document().SetTerrain(2, 2, 1);
  dialogs.choices = {TAnswer::Yes};
  ASSERT_TRUE(test::CloseWindow(*form));
  EXPECT_EQ(dialogs.questions, QStringList{PathToQString("Сохранить текущую карту " + other)});
  EXPECT_NE(ReadAll(work / "config.cfg").find("FileName=" + other + "\r\n"), std::string::npos);
  const TWholeMapLoadResult back = ReadWholeMap(other);
  ASSERT_TRUE(back.Map);
  EXPECT_EQ(back.Map->GetTerrain(2, 2), 1u);
  EXPECT_TRUE(back.Map->IsUnexplored(1, 1)) << "config.cfg's map was never read into it";
}

TEST_F(StartFileTest, GameTextFileIsImported) {
  const std::string game = work / "game.txt";
  WriteAll(game, "#BEGIN 4 5\r\nTerrain 2\r\nc hello\r\n");
  auto form = Start(game);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(form->Map().GetTerrain(4, 5), 2u);
  EXPECT_TRUE(form->Map().IsUnexplored(1, 1)) << "in place of config.cfg's map";
  EXPECT_TRUE(form->Document().Modified()) << "an import is an edit";
  EXPECT_EQ(form->Settings.FileName, configMap) << "an import names no map file";
}

// As the load command: a map file cut short shows what it held, says so, and
// is the current map file.
TEST_F(StartFileTest, MapFileCutShortOpensWhatItHolds) {
  const std::string cut = work / "cut.rqm";
  {
    TMap m;
    m.SetUnexplored(3, 3, false);
    ASSERT_TRUE(SaveMapFile(m, cut).Saved);
  }
  const std::string whole = ReadAll(cut);
  WriteAll(cut, whole.substr(0, whole.size() - 1));
  auto form = Start(cut);
  EXPECT_EQ(dialogs.messages,
            QStringList{PathToQString("Read beyond end of file \"" + cut + "\"")});
  EXPECT_TRUE(form->Map().IsUnexplored(1, 1));
  EXPECT_EQ(form->Settings.FileName, cut);
}

// A file that cannot be read is said so; config.cfg's map opens, stays the
// current map file, and the file given is left as it was.
TEST_F(StartFileTest, FileThatCannotBeReadStartsWithConfigsMapAndSaysWhy) {
  const std::string bad = work / "bad.rqm";
  struct Case {
    const char* name;
    std::string path;
    std::function<void()> make;
    std::string message;
  };
  const Case cases[] = {
      {"missing", bad, [] {}, "Cannot open file \"" + bad + "\". No such file or directory"},
      {"a folder", bad, [&] { std::filesystem::create_directory(bad); },
       "Cannot open file \"" + bad + "\". Is a directory"},
      {"shorter than its header", bad, [&] { WriteAll(bad, "RQ"); },
       "Read beyond end of file \"" + bad + "\""},
      {"a later version", bad, [&] { WriteAll(bad, "RQM\x02 of a newer program"); },
       "Файл " + bad + " непонятного формата"},
      {"no map at all", bad, [&] { WriteAll(bad, "just some text"); },
       "Файл " + bad + " непонятного формата"},
      {"a line break in its name", work / "a\nb.rqm", [&] { WriteAll(work / "a\nb.rqm", ""); },
       "Путь к файлу карты не может содержать перевод строки: " + (work / "a\nb.rqm")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(c.path);
    c.make();
    WriteConfig();
    Save(configMap, 1, 2);  // as it was before the last case saved into it
    const std::optional<TFileStamp> before = LocalFileSystem().Stamp(c.path);
    dialogs.messages.clear();
    dialogs.questions.clear();
    auto form = Start(c.path);
    EXPECT_EQ(dialogs.messages, QStringList{PathToQString(c.message)});
    EXPECT_TRUE(ShowsConfigMap(*form));
    EXPECT_FALSE(form->Document().Modified());
    EXPECT_EQ(form->Settings.FileName, configMap);
    EXPECT_TRUE(form->Timer1.isActive());
    // A save goes to config.cfg's map, which was read: no question.
    form->Document().SetTerrain(1, 1, 1);
    dialogs.choices = {TAnswer::Yes};
    ASSERT_TRUE(test::CloseWindow(*form));
    EXPECT_EQ(dialogs.questions,
              QStringList{PathToQString("Сохранить текущую карту " + configMap)});
    EXPECT_EQ(LocalFileSystem().Stamp(c.path), before) << "untouched";
  }
}

TEST_F(StartFileTest, ConfigsOwnMapThatCannotBeReadIsSaidOnce) {
  WriteAll(configMap, "RQM\x01\x81");
  auto form = Start(configMap);
  EXPECT_EQ(dialogs.messages,
            QStringList{PathToQString("Read beyond end of file \"" + configMap + "\"")});
  EXPECT_EQ(form->Settings.FileName, configMap);
}

TEST_F(StartFileTest, FileThatCannotBeReadWithoutConfigsMapStartsEmpty) {
  std::filesystem::remove(configMap);
  auto form = Start(work / "missing.rqm");
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_TRUE(dialogs.messages[0].contains("missing.rqm"));
  EXPECT_TRUE(form->Map().IsUnexplored(1, 1));
  EXPECT_EQ(form->Settings.FileName, configMap);
}

}  // namespace
}  // namespace vr
