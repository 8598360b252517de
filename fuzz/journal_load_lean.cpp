// Fuzz target: ReadMapJournal, the reader of the journal of unsaved edits,
// which a start-up meets after a crash, a full disk or a hostile hand. The
// input is the journal file. Checks that cost little: a file without the
// journal's beginning is no journal; every record read stays inside the
// planes; the records written again by the journal's writer read back the
// same, whole; and they go into a reused map, as a recovery puts them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/map/TMap.h"
#include "core/formats/TMapJournal.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TMemoryFileSystem.h"

using namespace vr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMap* const map = new TMap;
  map->Clear();

  TMemoryFileSystem fs;
  // Short reads make the header and records cross refills.
  fs.ReadChunk = size % 2 ? 13 : 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  fs.Put("map.rqm.journal", input);
  const TJournalContents found = ReadMapJournal(fs, "map.rqm.journal");
  VR_CHECK(found.Found);
  if (size < 32 || input.compare(0, 4, "RQMJ") != 0) VR_CHECK(!found.Base);
  VR_CHECK(found.Unfinished == (size < 32 || input.find_first_not_of('\0', 0) >= 32));
  if (!found.Base) {
    VR_CHECK(found.Records.empty());
    return 0;
  }
  for (const TJournalRecord& r : found.Records) {
    for (const TMapPatch::TCellState& c : r.Patch.Cells()) VR_CHECK(InWorld(c.X) && InWorld(c.Y));
    for (const TMapPatch::TLinesState& l : r.Patch.LineLists()) VR_CHECK(InWorld(l.X) && InWorld(l.Y));
  }

  // The writer gives the same records back, and nothing after them; without
  // a record it writes nothing at all.
  TMapJournal journal(fs);
  journal.Restart("copy.rqm", found.Base);
  for (const TJournalRecord& r : found.Records) VR_CHECK(!journal.Append(r.Patch, r.WholeMap));
  const TJournalContents again = ReadMapJournal(fs, "copy.rqm.journal");
  VR_CHECK(again.Found == !found.Records.empty());
  if (!again.Found) return 0;
  VR_CHECK(journal.Accepts(again));
  VR_CHECK(!again.DamagedTail);
  VR_CHECK(again.Records.size() == found.Records.size());
  for (size_t i = 0; i < again.Records.size(); ++i) {
    VR_CHECK(again.Records[i].Patch == found.Records[i].Patch);
    VR_CHECK(again.Records[i].WholeMap == found.Records[i].WholeMap);
  }

  for (const TJournalRecord& r : found.Records) {
    if (r.WholeMap) map->Clear();
    r.Patch.ApplyTo(*map);
  }
  return 0;
}
