// The edits of a run that ended without saving them: the journal it left
// beside the map file is offered back at start-up and after a load.
#include <QDateTime>

#include "ui/QtText.h"
#include "ui/TForm1.h"

namespace vr {

void TForm1::OfferRecovery() {
  const TJournalContents found = document_.FindJournal();
  if (!found.Found) return;
  const QString journal = PathToQString(document_.JournalPath());
  const QString map = PathToQString(Settings.FileName);
  if (found.Unfinished || (document_.JournalBelongsToTheMap(found) && found.Records.empty())) {
    // The run ended before its first step was whole: nothing was shown.
    if (const std::optional<Utf8> problem = document_.SetJournalAside()) Report(*problem);
    return;
  }
  if (!document_.JournalBelongsToTheMap(found)) {
    // Replayed onto another file, its steps would give a map that never
    // was; it may still be wanted with the file it belongs to.
    document_.LeaveJournal();
    dialogs_.ShowMessage(this, ToQString(u8"Журнал изменений %1 относится не к этому состоянию "
                                         u8"файла карты %2: он не применён и оставлен как есть")
                                   .arg(journal, map));
    return;
  }
  const std::optional<TFileStamp> stamp = files_.Stamp(document_.JournalPath());
  const QString when =
      stamp ? QDateTime::fromMSecsSinceEpoch(stamp->ModifiedNs / 1000000).toString("dd.MM.yyyy HH:mm")
            : QString();
  const QString question =
      ToQString(u8"Восстановить несохранённые изменения карты %1 (%2 шагов от %3)?")
          .arg(map, QString::number(found.Records.size()), when);
  if (!dialogs_.Confirm(this, question)) {
    if (const std::optional<Utf8> problem = document_.SetJournalAside()) Report(*problem);
    return;
  }
  if (const std::optional<Utf8> stopped = document_.Recover(found))
    ShowStatusMessage(Status, ToQString(*stopped));
  if (found.DamagedTail)
    dialogs_.ShowMessage(this, ToQString(u8"Конец журнала изменений %1 повреждён: восстановлено "
                                         u8"шагов: %2")
                                   .arg(journal, QString::number(found.Records.size())));
}

}  // namespace vr
