// The edits a killed program showed come back: the program is started on a
// map in a process of its own, edits it through its window, and is killed
// with SIGKILL; started again, it offers the edits back, and the map it
// recovers is the edited one, byte for byte.
//
// The same executable plays the program: with "--edit" it opens the window
// in the current directory and makes the edits, saying "shown N" on its
// output once edit N is on the screen. Told "next" it makes the next one;
// with "--run" it goes on by itself, so that the kill comes at any moment,
// in the middle of an edit too.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "../window/TFakeDialogs.h"
#include "../window/TWorkDir.h"
#include "core/formats/MapFileWriter.h"
#include "core/view/TGeometry.h"
#include "ui/TForm1.h"

namespace vr {
namespace {

using test::ReadAll;

constexpr int kEdits = 12;

// Edit i of the sequence, through the window: a click on a location of the
// map, then on a terrain button or on the unexplored button.
void MakeEdit(TForm1& form, int i) {
  const TGeometry g(form.width(), form.height(), form.Settings.Scale, form.View);
  const int x = i % 5 - 2, y = i / 5 - 1;
  const QPoint at(g.WindowColumnLeft(x) + g.Scale / 2, g.WindowRowTop(y) + g.Scale / 2);
  QWidget* under = form.childAt(at) ? form.childAt(at) : &form;
  QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&form, at));
  QWidget* button = i % 4 == 3 ? static_cast<QWidget*>(form.Side.imgEmpty)
                               : static_cast<QWidget*>(form.Side.Ground[i % 4]);
  QTest::mouseClick(button, Qt::LeftButton);
}

std::unique_ptr<TForm1> ShowWindow(TDialogs& dialogs) {
  auto form = std::make_unique<TForm1>(dialogs);
  form->resize(1000, 700);
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowExposed(form.get())) std::abort();
  return form;
}

// The program's part: edits until it is killed.
int Edit(bool byItself) {
  test::TFakeDialogs dialogs;
  auto form = ShowWindow(dialogs);
  for (int i = 0;; ++i) {
    MakeEdit(*form, i % kEdits);
    QCoreApplication::processEvents();
    std::cout << "shown " << i + 1 << std::endl;
    std::string line;
    if (!byItself && !std::getline(std::cin, line)) return 1;
  }
}

// The bytes a save of the window's map writes.
std::string SavedBytes(TForm1& form, const std::string& path) {
  EXPECT_TRUE(SaveMapFile(form.Map(), path).Saved);
  return ReadAll(path);
}

class CrashTest : public ::testing::Test {
 protected:
  // A map with something on it, as the program's own file.
  static void PutMap(const std::string& folder) {
    TMap m;
    m.SetUnexplored(0, 0, false);
    m.SetTerrain(0, 0, 2);
    m.SetLines(1, 1, {"a note"});
    ASSERT_TRUE(SaveMapFile(m, folder + "/map.rqm").Saved);
  }

  // The map after the first n edits, made in this process without a kill.
  std::string Expected(int n) {
    test::TWorkDir dir;
    PutMap(dir.dir.path());
    test::TFakeDialogs dialogs;
    auto form = ShowWindow(dialogs);
    for (int i = 0; i < n; ++i) MakeEdit(*form, i % kEdits);
    return SavedBytes(*form, elsewhere / "expected.rqm");
  }

  // Starts the program on the map in `folder`, lets it show `n` edits (or
  // at least n, when it goes on by itself) and kills it. Returns how many
  // it said it showed.
  int EditAndKill(const std::string& folder, int n, bool byItself) {
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(folder));
    program.setProgram(QCoreApplication::applicationFilePath());
    program.setArguments({byItself ? "--run" : "--edit"});
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start();
    EXPECT_TRUE(program.waitForStarted(10000));
    int shown = 0;
    while (shown < n) {
      if (!program.canReadLine() && !program.waitForReadyRead(30000)) {
        ADD_FAILURE() << "the program stopped talking after " << shown << " edits";
        break;
      }
      while (program.canReadLine()) {
        const QByteArray line = program.readLine().trimmed();
        if (line.startsWith("shown ")) shown = line.mid(6).toInt();
      }
      if (!byItself && shown < n) program.write("next\n");
    }
    EXPECT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    program.waitForFinished(10000);
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    // What it said before it died is still in the pipe.
    while (program.canReadLine()) {
      const QByteArray line = program.readLine().trimmed();
      if (line.startsWith("shown ")) shown = line.mid(6).toInt();
    }
    return shown;
  }

  // Starts the program again in `folder`, answers "Да" and returns the map.
  std::string Recover(const std::string& folder) {
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    test::TFakeDialogs dialogs;
    dialogs.answers = {true};
    auto form = ShowWindow(dialogs);
    std::filesystem::current_path(old);
    EXPECT_EQ(dialogs.questions.size(), 1);
    if (!dialogs.questions.isEmpty()) {
      EXPECT_TRUE(dialogs.questions[0].startsWith(
          QString::fromUtf8("Восстановить несохранённые изменения карты ")))
          << dialogs.questions[0].toStdString();
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    return SavedBytes(*form, elsewhere / "recovered.rqm");
  }

  test::TTempDir elsewhere;
};

TEST_F(CrashTest, KilledAfterAnEditShownLosesNothing) {
  for (const int n : {1, 5, kEdits + 3}) {
    SCOPED_TRACE("killed after edit " + std::to_string(n));
    test::TTempDir folder;
    PutMap(folder.path());
    ASSERT_EQ(EditAndKill(folder.path(), n, false), n);
    EXPECT_EQ(Recover(folder.path()), Expected(n));
  }
}

// Killed while it edits as fast as it can: the kill may come in the middle
// of writing a step. Every edit it showed comes back, and at most the one
// it was making besides.
TEST_F(CrashTest, KilledAtAnyMomentLosesNothingShown) {
  for (int round = 0; round < 3; ++round) {
    test::TTempDir folder;
    PutMap(folder.path());
    const int shown = EditAndKill(folder.path(), 3 + 4 * round, true);
    const std::string recovered = Recover(folder.path());
    EXPECT_TRUE(recovered == Expected(shown) || recovered == Expected(shown + 1))
        << "round " << round << ", " << shown << " edits shown";
  }
}

}  // namespace
}  // namespace vr

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("vi rer");
  if (argc == 2 && (std::string(argv[1]) == "--edit" || std::string(argv[1]) == "--run"))
    return vr::Edit(std::string(argv[1]) == "--run");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
