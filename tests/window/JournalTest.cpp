#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "CloseWindow.h"
#include "core/formats/MapFileWriter.h"
#include "TFakeDialogs.h"
#include "TWorkDir.h"
#include "ui/QtText.h"
#include "ui/TForm1.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vr {
namespace {

using test::ReadAll;
using test::WriteAll;

// The journal of the edits beside the map file, from the window's side: a
// run that ends without closing (the window is destroyed unclosed, as a
// killed program never closes it) leaves its steps, which the next start
// offers back.
class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMap m;
    m.SetUnexplored(1, 1, false);
    m.SetTerrain(1, 1, 2);
    m.SetPortal(2, 2, true);
    m.SetLines(2, 2, {"[5/5]"});
    ASSERT_TRUE(SaveMapFile(m, mapPath).Saved);
    baseBytes = ReadAll(mapPath);
  }

  std::unique_ptr<TForm1> Start() {
    auto form = std::make_unique<TForm1>(dialogs, files);
    form->resize(1000, 700);
    return form;
  }
  // The bytes a save of the window's map writes, without the window
  // knowing of it.
  std::string SavedBytes(TForm1& form) {
    const std::string path = elsewhere / "compare.rqm";
    std::remove(path.c_str());
    EXPECT_TRUE(SaveMapFile(form.Map(), path).Saved);
    return ReadAll(path);
  }
  QString Question(int steps) const {
    return ToQString(u8"Восстановить несохранённые изменения карты ") + PathToQString(mapPath) +
           " (" + QString::number(steps) + ToQString(u8" шагов от ");
  }
  // The question, with a time of the form 13.12.2026 11:20 at its end.
  void ExpectQuestion(const QString& asked, int steps) const {
    EXPECT_TRUE(asked.startsWith(Question(steps))) << asked.toStdString();
    EXPECT_TRUE(QRegularExpression(" шагов от \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\)\\?$")
                    .match(asked)
                    .hasMatch())
        << asked.toStdString();
  }
  bool JournalExists() const { return std::filesystem::exists(journalPath); }

  test::TWorkDir work;
  test::TTempDir elsewhere;
  test::TFakeDialogs dialogs;
  test::TFaultyFileSystem files;
  const std::string mapPath = work / "map.rqm";
  const std::string journalPath = work / "map.rqm.journal";
  std::string baseBytes;
};

// Every kind of step, undone and redone too, comes back whole: the map the
// restart offers is the edited one byte for byte, and one step takes it
// back to its file.
TEST_F(JournalTest, EveryKindOfStepIsOfferedBackAfterACrash) {
  TMap other;
  other.SetUnexplored(7, 7, false);
  other.SetLines(7, 7, {"merged"});
  ASSERT_TRUE(SaveMapFile(other, elsewhere / "other.rqm").Saved);

  auto form = Start();
  ASSERT_FALSE(JournalExists()) << "nothing to keep before the first edit";
  TMapDocument& doc = form->Document();
  doc.SetTerrain(3, 4, 1);
  doc.SetUnexplored(1, 1);
  doc.SetFlags(3, 4, {true, false, true, true, false});
  doc.SetMonsters(3, 4, 5);
  doc.SetDanger(3, 4, 11);
  doc.SetRadiation(3, 4, 20);
  doc.SetRadiation(3, 4, 21);  // one step with the one before
  doc.ToggleMark(3, 4);
  doc.SetDescription(3, 4, {"go to [9/9]", "note"});
  doc.Merge({elsewhere / "other.rqm"}, TMergeMode::Overlay);
  doc.Undo();
  doc.Redo();
  doc.Undo();
  doc.SetDescription(180, -180, {"corner"});
  ASSERT_TRUE(JournalExists());
  const std::string edited = SavedBytes(*form);
  form.reset();  // killed

  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 1);
  ExpectQuestion(dialogs.questions[0], 14);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  EXPECT_EQ(SavedBytes(*form), edited);
  EXPECT_TRUE(form->Document().Modified());
  EXPECT_EQ(form->Document().History().Count(), 1u);
  EXPECT_EQ(form->Map().GetMonsters(3, 4), 5u) << "the window shows the recovered map";
  EXPECT_EQ(form->Side.Ground[1]->text(), "") << "the marker's location 0/0";

  // The one step takes the whole recovery back, and the map is its file
  // again: nothing is left to keep.
  form->UndoClick();
  EXPECT_EQ(SavedBytes(*form), baseBytes);
  EXPECT_FALSE(form->Document().Modified());
  EXPECT_FALSE(JournalExists());
  form->RedoClick();
  EXPECT_EQ(SavedBytes(*form), edited);
  form.reset();

  // Killed again after the redo: the journal holds it.
  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 2);
  ExpectQuestion(dialogs.questions[1], 1);
  EXPECT_EQ(SavedBytes(*form), edited);
}

// A map named on the command line is offered its journal as config.cfg's is.
TEST_F(JournalTest, TheMapNamedOnTheCommandLineIsOfferedBackToo) {
  const std::string other = elsewhere / "other.rqm";
  std::filesystem::copy_file(mapPath, other);
  auto form = std::make_unique<TForm1>(dialogs, files, other);
  form->Document().SetTerrain(3, 4, 1);
  const std::string edited = SavedBytes(*form);
  form.reset();
  ASSERT_TRUE(std::filesystem::exists(other + ".journal"));
  WriteAll(other + ".saving-" + std::to_string(::getpid()), "a save killed part-way");
  dialogs.answers = {true};
  form = std::make_unique<TForm1>(dialogs, files, other);
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains(PathToQString(other)));
  EXPECT_EQ(SavedBytes(*form), edited);
  EXPECT_FALSE(std::filesystem::exists(other + ".saving-" + std::to_string(::getpid())));
}

// A map that has no file yet is kept too.
TEST_F(JournalTest, AMapWithoutAFileIsOfferedBack) {
  std::filesystem::remove(mapPath);
  auto form = Start();
  form->Document().SetTerrain(-7, 9, 3);
  const std::string edited = SavedBytes(*form);
  form.reset();
  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 1);
  ExpectQuestion(dialogs.questions[0], 1);
  EXPECT_EQ(SavedBytes(*form), edited);
}

// A map read from a game text file by the load command is in no file: the
// journal takes it whole.
TEST_F(JournalTest, AnImportedMapIsOfferedBack) {
  WriteAll(elsewhere / "game.txt", "#BEGIN 0 0\r\nTerrain 2\r\nc hello [3/3]\r\n");
  auto form = Start();
  dialogs.openAnswers = {QStringList{PathToQString(elsewhere / "game.txt")}};
  QTest::mouseClick(form->ToolBar.BitBtn3, Qt::LeftButton);
  ASSERT_EQ(form->Map().GetTerrain(0, 0), 2u);
  ASSERT_TRUE(form->Map().IsUnexplored(1, 1)) << "the map was replaced";
  ASSERT_EQ(form->Settings.FileName, mapPath);
  form->Document().SetDanger(0, 0, 3);
  const std::string edited = SavedBytes(*form);
  form.reset();
  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 1);
  ExpectQuestion(dialogs.questions[0], 2);
  EXPECT_EQ(SavedBytes(*form), edited);
}

// "Нет" keeps the map as its file and puts the journal aside whole: a
// wrong click loses nothing.
TEST_F(JournalTest, NoPutsTheJournalAside) {
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  form.reset();
  const std::string journal = ReadAll(journalPath);
  WriteAll(work / ("map.rqm.saving-" + std::to_string(::getpid())), "a save killed part-way");

  dialogs.answers = {false};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_EQ(SavedBytes(*form), baseBytes);
  EXPECT_FALSE(form->Document().Modified());
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadAll(journalPath + ".old"), journal);
  EXPECT_EQ(work.dir.EntryCount(), 2) << "the map, the journal put aside: the leftover is gone";

  form->Document().SetTerrain(5, 5, 2);
  EXPECT_TRUE(JournalExists()) << "a new journal for this run";
  EXPECT_EQ(ReadAll(journalPath + ".old"), journal);
}

// The close question decides: "Да" saves (the journal goes once the file is
// replaced, and the file replaced is kept), "Нет" gives the edits up with
// their journal, "Отмена" keeps both.
TEST_F(JournalTest, CloseQuestionDecidesTheJournal) {
  struct Case {
    const char* name;
    TAnswer answer;
    bool closed, journalKept;
    std::string mapBytes;  // empty: the edited map
  };
  const Case cases[] = {
      {"Да", TAnswer::Yes, true, false, ""},
      {"Нет", TAnswer::No, true, false, baseBytes},
      {"Отмена", TAnswer::Cancel, false, true, baseBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(mapPath, baseBytes);
    std::filesystem::remove(mapPath + ".bak");
    auto form = Start();
    form->Document().SetTerrain(3, 4, 1);
    const std::string edited = SavedBytes(*form);
    dialogs.choices = {c.answer};
    EXPECT_EQ(test::CloseWindow(*form), c.closed);
    EXPECT_EQ(JournalExists(), c.journalKept);
    EXPECT_EQ(ReadAll(mapPath), c.mapBytes.empty() ? edited : c.mapBytes);
    EXPECT_EQ(std::filesystem::exists(mapPath + ".bak"), c.answer == TAnswer::Yes);
    if (c.answer == TAnswer::Yes) {
      EXPECT_EQ(ReadAll(mapPath + ".bak"), baseBytes);
    }
    form.reset();
    std::filesystem::remove(journalPath);
  }
}

// A save that fails at any step keeps the journal as it was; the journal
// goes only with a save that replaced the file.
TEST_F(JournalTest, OnlyASaveThatReplacedTheFileRemovesTheJournal) {
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  form->Document().SetTerrain(3, 5, 2);
  const std::string journal = ReadAll(journalPath);
  for (int step = 0; step < 4; ++step) {
    files = test::TFaultyFileSystem();
    if (step == 0) files.failWriteAt = 1;
    if (step == 1) files.failFlush = true;
    if (step == 2) files.failClose = true;
    if (step == 3) files.failRename = true;
    EXPECT_FALSE(form->Document().Save(mapPath).Saved) << step;
    EXPECT_EQ(ReadAll(journalPath), journal) << step;
    EXPECT_EQ(ReadAll(mapPath), baseBytes) << step;
  }
  files = test::TFaultyFileSystem();
  ASSERT_TRUE(form->Document().Save(mapPath).Saved);
  EXPECT_FALSE(JournalExists());
  EXPECT_EQ(ReadAll(mapPath + ".bak"), baseBytes);
  form.reset();
  form = Start();
  EXPECT_TRUE(dialogs.questions.isEmpty());
}

// A journal written for another state of the map file (the file was
// replaced since, by another program or a copy) is not replayed onto it:
// it is left as it is, with a message, and this run writes no journal
// over it.
TEST_F(JournalTest, JournalOfAnotherStateOfTheFileIsLeftAlone) {
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  form.reset();
  const std::string journal = ReadAll(journalPath);
  TMap newer;
  newer.SetUnexplored(9, 9, false);
  ASSERT_TRUE(SaveMapFile(newer, mapPath).Saved);
  const std::string newerBytes = ReadAll(mapPath);

  form = Start();
  EXPECT_TRUE(dialogs.questions.isEmpty());
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], ToQString(u8"Журнал изменений ") + PathToQString(journalPath) +
                                     ToQString(u8" относится не к этому состоянию файла карты ") +
                                     PathToQString(mapPath) +
                                     ToQString(u8": он не применён и оставлен как есть"));
  EXPECT_EQ(SavedBytes(*form), newerBytes);
  form->Document().SetTerrain(5, 5, 2);
  EXPECT_EQ(form->Status.MessagePanel->text(),
            ToQString(u8"Журнал изменений не ведётся: на его месте лежит другой файл ") +
                PathToQString(journalPath));
  EXPECT_EQ(ReadAll(journalPath), journal);
  dialogs.choices = {TAnswer::No};
  EXPECT_TRUE(test::CloseWindow(*form));
  EXPECT_EQ(ReadAll(journalPath), journal) << "not this run's to remove";
}

// The run ended in the middle of writing its last step: the steps before it
// come back, and the user is told how many.
TEST_F(JournalTest, DamagedTailGivesTheWholeStepsBeforeIt) {
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  form->Document().SetTerrain(3, 5, 2);
  const std::string twoSteps = SavedBytes(*form);
  form->Document().SetTerrain(3, 6, 3);
  form.reset();
  const std::string journal = ReadAll(journalPath);
  WriteAll(journalPath, journal.substr(0, journal.size() - 1));

  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 1);
  ExpectQuestion(dialogs.questions[0], 2);
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], ToQString(u8"Конец журнала изменений ") + PathToQString(journalPath) +
                                     ToQString(u8" повреждён: восстановлено шагов: 2"));
  EXPECT_EQ(SavedBytes(*form), twoSteps);

  // The journal now holds what was recovered, whole, and goes on.
  form->Document().SetTerrain(3, 7, 1);
  const std::string three = SavedBytes(*form);
  form.reset();
  dialogs.answers = {true};
  form = Start();
  ASSERT_EQ(dialogs.questions.size(), 2);
  ExpectQuestion(dialogs.questions[1], 2);
  EXPECT_EQ(dialogs.messages.size(), 1) << "nothing damaged this time";
  EXPECT_EQ(SavedBytes(*form), three);
}

// Recovered, but the journal cannot go on: the map is back, and the status
// bar says that its edits are kept no more.
TEST_F(JournalTest, RecoveryWhoseJournalCannotGoOnSaysSo) {
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  const std::string edited = SavedBytes(*form);
  form.reset();
  files.failOpenAppend = true;
  dialogs.answers = {true};
  form = Start();
  EXPECT_EQ(SavedBytes(*form), edited);
  EXPECT_TRUE(form->Status.MessagePanel->text().startsWith(
      ToQString(u8"Журнал изменений не ведётся: Cannot open file")))
      << form->Status.MessagePanel->text().toStdString();
}

// A run that stopped in its first write, before its first step was shown,
// leaves a journal with nothing whole: it goes aside without a word.
TEST_F(JournalTest, AJournalWithNothingWholeGoesAsideQuietly) {
  for (const std::string& bytes : {std::string("RQMJ\x01"), std::string(60, '\0')}) {
    WriteAll(journalPath, bytes);
    auto form = Start();
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(ReadAll(journalPath + ".old"), bytes);
    form->Document().SetTerrain(3, 4, 1);
    EXPECT_TRUE(JournalExists()) << "this run's journal takes the place";
    form.reset();
    std::filesystem::remove(journalPath);
  }
}

// A journal that cannot be written is said once in the status bar; the
// edits go on, and the close question still protects them.
TEST_F(JournalTest, JournalFailureIsShownOnceAndEditingGoesOn) {
  files.failOpenAppend = true;
  auto form = Start();
  form->Document().SetTerrain(3, 4, 1);
  const QString shown = form->Status.MessagePanel->text();
  EXPECT_TRUE(shown.startsWith(ToQString(u8"Журнал изменений не ведётся: Cannot open file")))
      << shown.toStdString();
  EXPECT_TRUE(form->Status.MessagePanel->isVisibleTo(form.get()));
  ShowStatusMessage(form->Status, QString());
  form->Document().SetTerrain(3, 5, 2);
  EXPECT_FALSE(form->Status.MessagePanel->isVisibleTo(form.get())) << "said once";
  EXPECT_EQ(form->Map().GetTerrain(3, 5), 2u);
  EXPECT_FALSE(JournalExists());
  dialogs.choices = {TAnswer::Cancel};
  EXPECT_FALSE(test::CloseWindow(*form));
  EXPECT_EQ(dialogs.questions.size(), 1);
}

}  // namespace
}  // namespace vr
