#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <memory>

#include "TFakeDialogs.h"
#include "TWorkDir.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

class StartupTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(dialogs);
    form->resize(1000, 700);
    return form;
  }
  test::TWorkDir work;
  test::TFakeDialogs dialogs;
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
  EXPECT_EQ(ReadAll(work / "config.cfg"),
            "Version=1.11\r\nFileName=" + (work / "map.rqm") +
                "\r\nCurrentX=0\r\nCurrentY=0\r\nMarkerX=0\r\nMarkerY=0\r\nScale=20\r\n"
                "Danger=7\r\nColorRiver=7391360\r\nColorDesert=6349027\r\nColorRock=7377056\r\n"
                "ColorRoad=4210752\r\nColorMiniGrid=16711680\r\nColorGrid=16777215\r\n"
                "ColorSafety=15718256\r\nColorUnknow=15773872\r\nShowMiniRoad=1\r\n"
                "ShowMiniGrid=1\r\nShowGrid=1\r\n");
}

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
  EXPECT_EQ(form->Settings.ColorRiver, 7391360);
  EXPECT_EQ(form->Settings.ColorDesert, 6349027);
  EXPECT_TRUE(form->Settings.ShowGrid);
  // The program opens at the marker.
  EXPECT_EQ(form->View.CurrentX, 40);
  EXPECT_EQ(form->View.CurrentY, -7);
  EXPECT_EQ(form->View.ViewCenterX, 40);
  EXPECT_EQ(form->View.MiniOriginX, 40);
  EXPECT_EQ(form->View.MiniOriginY, 0);
  EXPECT_EQ(form->windowTitle(), "40 : -7");
}

TEST_F(StartupTest, GameTextFileAsTheMapIsImported) {
  WriteAll(work / "map.rqm", "#BEGIN 0 0\r\nTerrain 2\r\nc hello\r\n");
  auto form = Start();
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_FALSE(form->Map().IsUnexplored(0, 0));
  EXPECT_EQ(form->Map().GetTerrain(0, 0), 2u);
  EXPECT_TRUE(form->Map().Modified) << "an import is an edit";
  EXPECT_EQ(form->Side.Ground[2]->text(), "X");
  EXPECT_EQ(form->Description.Memo1->toPlainText(), "hello");
}

TEST_F(StartupTest, DamagedMapIsReportedAndStartUpGoesOn) {
  WriteAll(work / "map.rqm", "RQM\x01\x81");
  auto form = Start();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(), "Read beyond end of file \"" + (work / "map.rqm") + "\"");
  EXPECT_TRUE(form->Timer1.isActive());
}

struct CloseCase {
  const char* name;
  bool answer;
  bool mapWritten;
};

TEST_F(StartupTest, SavePromptAtClose) {
  const CloseCase cases[] = {{"yes", true, true}, {"no", false, false}};
  for (const CloseCase& c : cases) {
    std::filesystem::remove(work / "map.rqm");
    std::filesystem::remove(work / "config.cfg");
    auto form = Start();
    form->Map().SetTerrain(3, 3, 1);
    dialogs.questions.clear();
    dialogs.answers = {c.answer};
    QCloseEvent event;
    QCoreApplication::sendEvent(form.get(), &event);
    EXPECT_TRUE(event.isAccepted()) << c.name;
    ASSERT_EQ(dialogs.questions.size(), 1) << c.name;
    EXPECT_EQ(dialogs.questions[0].toStdString(), "Сохранить текущую карту " + (work / "map.rqm"));
    EXPECT_EQ(std::filesystem::exists(work / "map.rqm"), c.mapWritten) << c.name;
    EXPECT_TRUE(std::filesystem::exists(work / "config.cfg")) << c.name;
    EXPECT_EQ(form->Map().Modified, !c.mapWritten) << c.name;
  }
}

TEST_F(StartupTest, MapThatCannotBeWrittenKeepsTheWindowOpen) {
  WriteAll(work / "config.cfg", "FileName=" + (work / "gone/map.rqm") + "\r\n");
  auto form = Start();
  form->Map().SetRoad(1, 1, true);
  dialogs.answers = {true};
  QCloseEvent event;
  QCoreApplication::sendEvent(form.get(), &event);
  EXPECT_FALSE(event.isAccepted());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0].toStdString(),
            "Cannot create file \"" + (work / "gone/map.rqm") + "\". No such file or directory");
  EXPECT_TRUE(form->Map().Modified);
  EXPECT_EQ(ReadAll(work / "config.cfg"), "FileName=" + (work / "gone/map.rqm") + "\r\n")
      << "config.cfg is not written when the close stops";
  // Answering No at the next close lets it go.
  dialogs.answers = {false};
  QCloseEvent again;
  QCoreApplication::sendEvent(form.get(), &again);
  EXPECT_TRUE(again.isAccepted());
}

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
