#include "core/formats/TMapJournal.h"

#include <string_view>

#include "core/base/THash64.h"

namespace vr {
namespace {

// The beginning: magic, version, whether the map file was there, three
// bytes kept 0, the file's length and hash, and a hash of all before it.
constexpr char kMagic[4] = {'R', 'Q', 'M', 'J'};
constexpr unsigned char kVersion = 1;
constexpr size_t kHeaderBytes = 32;
// A record: the length of its body, the body's hash, then the body: the
// flags, the cells, the line lists.
constexpr size_t kRecordHeadBytes = 12;
constexpr unsigned char kWholeMap = 1;

void Put16(std::string& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

void Put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// Reads little-endian numbers from a body, never past its end.
class TBodyReader {
 public:
  explicit TBodyReader(std::string_view body) : rest_(body) {}
  bool Empty() const { return rest_.empty(); }
  size_t Left() const { return rest_.size(); }
  bool Byte(uint8_t& v) {
    if (rest_.empty()) return false;
    v = static_cast<uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return true;
  }
  bool U32(uint32_t& v) {
    uint64_t w = 0;
    if (!Little(4, w)) return false;
    v = static_cast<uint32_t>(w);
    return true;
  }
  bool U64(uint64_t& v) { return Little(8, v); }
  // An index pair of the planes, -180..180.
  bool Coord(int16_t& v) {
    uint64_t w = 0;
    if (!Little(2, w)) return false;
    v = static_cast<int16_t>(static_cast<uint16_t>(w));
    return v >= kMinCoord && v <= kMaxCoord;
  }
  bool Text(size_t n, std::string_view& text) {
    if (n > rest_.size()) return false;
    text = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return true;
  }

 private:
  bool Little(int bytes, uint64_t& v) {
    if (rest_.size() < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(rest_[i]);
    rest_.remove_prefix(static_cast<size_t>(bytes));
    return true;
  }
  std::string_view rest_;
};

// A record's body, or false when it cannot be one.
bool ParseBody(std::string_view body, TJournalRecord& record) {
  TBodyReader in(body);
  uint8_t flags = 0;
  uint32_t cells = 0;
  if (!in.Byte(flags) || (flags & ~kWholeMap) != 0 || !in.U32(cells)) return false;
  record.WholeMap = flags & kWholeMap;
  // Counts are checked against the bytes there are before anything is
  // taken, so that a damaged count costs no memory.
  if (cells > in.Left() / 7) return false;
  for (uint32_t i = 0; i < cells; ++i) {
    TMapPatch::TCellState c;
    if (!in.Coord(c.X) || !in.Coord(c.Y) || !in.Byte(c.Ground) || !in.Byte(c.Second) ||
        !in.Byte(c.Third))
      return false;
    record.Patch.AddCell(c);
  }
  uint32_t lists = 0;
  if (!in.U32(lists) || lists > in.Left() / 12) return false;
  std::vector<std::string_view> lines;
  for (uint32_t i = 0; i < lists; ++i) {
    int16_t x = 0, y = 0;
    uint32_t keep = 0, count = 0;
    if (!in.Coord(x) || !in.Coord(y) || !in.U32(keep) || !in.U32(count) || count > in.Left() / 4)
      return false;
    lines.clear();
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t length = 0;
      std::string_view line;
      if (!in.U32(length) || !in.Text(length, line)) return false;
      lines.push_back(line);
    }
    record.Patch.AddLines(x, y, keep, lines);
  }
  return in.Empty();
}

// Reads exactly `n` bytes into `out` (appended), in pieces, so that a
// damaged length costs no more memory than the file has bytes. False at
// the end of the file or on an error.
bool ReadExactly(TByteReader& in, size_t n, std::string& out, Utf8& error) {
  constexpr size_t kPiece = size_t{1} << 16;
  while (n > 0) {
    const size_t at = out.size();
    const size_t want = n < kPiece ? n : kPiece;
    out.resize(at + want);
    const size_t got = in.GetBlock(out.data() + at, want, error);
    out.resize(at + got);
    if (got == 0) return false;
    n -= got;
  }
  return true;
}

uint64_t Little64(const std::string& bytes, size_t at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// A bijection of the index pairs of the planes, -180..180 each.
int PairIndex(int x, int y) { return (y - kMinCoord) * kSide + (x - kMinCoord); }

}  // namespace

std::string JournalName(const std::string& mapPath) { return mapPath + ".journal"; }

std::string SetAsideName(const std::string& journalPath) { return journalPath + ".old"; }

TJournalContents ReadMapJournal(TFileSystem& fs, const std::string& path) {
  TJournalContents found;
  if (!fs.Exists(path)) return found;
  found.Found = true;
  Utf8 error;
  const std::unique_ptr<TReadFile> file = fs.OpenRead(path, error);
  if (!file) return found;
  TByteReader in(*file, path);
  std::string bytes;
  const bool whole = ReadExactly(in, kHeaderBytes, bytes, error);
  if (!in.Failed() && (!whole || bytes.find_first_not_of('\0') == std::string::npos)) {
    found.Unfinished = true;
    return found;
  }
  if (!whole || bytes.compare(0, 4, kMagic, 4) != 0 || static_cast<uint8_t>(bytes[4]) != kVersion ||
      static_cast<uint8_t>(bytes[5]) > 1 || bytes[6] != 0 || bytes[7] != 0 ||
      Little64(bytes, 24) != THash64::Of(bytes.data(), 24))
    return found;
  const TFileIdentity base{bytes[5] == 1, Little64(bytes, 8), Little64(bytes, 16)};
  for (;;) {
    bytes.clear();
    if (!ReadExactly(in, kRecordHeadBytes, bytes, error)) {
      found.DamagedTail = !bytes.empty();
      break;
    }
    const uint64_t length = Little64(bytes, 0) & 0xFFFFFFFFu;
    const uint64_t hash = Little64(bytes, 4);
    bytes.clear();
    TJournalRecord record;
    if (!ReadExactly(in, static_cast<size_t>(length), bytes, error) ||
        THash64::Of(bytes.data(), bytes.size()) != hash || !ParseBody(bytes, record)) {
      found.DamagedTail = true;
      break;
    }
    found.Records.push_back(std::move(record));
  }
  // A read that failed is no damage of the file: what it holds beyond is
  // unknown, so it is not taken for this map's journal.
  if (in.Failed()) {
    found.Records.clear();
    found.DamagedTail = false;
    return found;
  }
  found.Base = base;
  return found;
}

TReplayedJournal ReplayJournal(TMap& map, const std::vector<TJournalRecord>& records) {
  std::vector<bool> cells(kCells), lists(kCells);
  bool whole = false;
  for (const TJournalRecord& r : records) {
    whole = whole || r.WholeMap;
    for (const TMapPatch::TCellState& c : r.Patch.Cells()) cells[PairIndex(c.X, c.Y)] = true;
    for (const TMapPatch::TLinesState& l : r.Patch.LineLists()) lists[PairIndex(l.X, l.Y)] = true;
  }
  // A map replaced as a whole changed every location that had anything.
  for (int y = kMinCoord; whole && y <= kMaxCoord; ++y) {
    for (int x = kMinCoord; x <= kMaxCoord; ++x) {
      cells[PairIndex(x, y)] = true;
      if (!map.Lines(x, y).empty()) lists[PairIndex(x, y)] = true;
    }
  }
  const auto take = [&](TMapPatch& patch) {
    for (int y = kMinCoord; y <= kMaxCoord; ++y)
      for (int x = kMinCoord; x <= kMaxCoord; ++x)
        if (cells[PairIndex(x, y)])
          patch.AddCell({static_cast<int16_t>(x), static_cast<int16_t>(y), map.GroundByte(x, y),
                         map.SecondByte(x, y), map.ThirdByte(x, y)});
    for (int y = kMinCoord; y <= kMaxCoord; ++y)
      for (int x = kMinCoord; x <= kMaxCoord; ++x)
        if (lists[PairIndex(x, y)]) patch.TakeLines(map, x, y);
  };
  TReplayedJournal replayed;
  take(replayed.Before);
  for (const TJournalRecord& r : records) {
    if (r.WholeMap) map.Clear();
    r.Patch.ApplyTo(map);
  }
  map.BuildPortalLinks();
  take(replayed.After);
  return replayed;
}

void TMapJournal::Restart(const std::string& mapPath, std::optional<TFileIdentity> base) {
  Remove();
  path_ = mapPath.empty() ? std::string() : JournalName(mapPath);
  base_ = base;
  state_ = TState::Idle;
  unsaid_.reset();
}

void TMapJournal::Remove() {
  file_.reset();
  if (owned_) fs_.Remove(path_);
  owned_ = false;
  if (state_ != TState::Left) {
    state_ = TState::Idle;
    unsaid_.reset();
  }
}

bool TMapJournal::Accepts(const TJournalContents& found) const {
  return found.Base && base_ && *found.Base == *base_;
}

std::optional<Utf8> TMapJournal::Stop(Utf8 reason) {
  file_.reset();
  state_ = TState::Stopped;
  unsaid_.reset();
  return u8"Журнал изменений не ведётся: " + reason +
         u8". Сохраните карту, чтобы не потерять изменения";
}

void TMapJournal::PutHeader() {
  const size_t at = bytes_.size();
  bytes_.append(kMagic, 4);
  bytes_ += static_cast<char>(kVersion);
  bytes_ += static_cast<char>(base_->Exists ? 1 : 0);
  bytes_.append(2, '\0');
  Put64(bytes_, base_->Length);
  Put64(bytes_, base_->Hash);
  Put64(bytes_, THash64::Of(bytes_.data() + at, 24));
}

void TMapJournal::PutRecord(const TMapPatch& patch, bool wholeMap) {
  const size_t head = bytes_.size();
  bytes_.append(kRecordHeadBytes, '\0');
  const size_t body = bytes_.size();
  bytes_ += static_cast<char>(wholeMap ? kWholeMap : 0);
  Put32(bytes_, static_cast<uint32_t>(patch.Cells().size()));
  for (const TMapPatch::TCellState& c : patch.Cells()) {
    Put16(bytes_, c.X);
    Put16(bytes_, c.Y);
    bytes_ += static_cast<char>(c.Ground);
    bytes_ += static_cast<char>(c.Second);
    bytes_ += static_cast<char>(c.Third);
  }
  Put32(bytes_, static_cast<uint32_t>(patch.LineLists().size()));
  patch.ForEachLines([&](const TMapPatch::TLinesState& l, const std::vector<std::string_view>& lines) {
    Put16(bytes_, l.X);
    Put16(bytes_, l.Y);
    Put32(bytes_, l.Keep);
    Put32(bytes_, l.Count);
    for (const std::string_view line : lines) {
      Put32(bytes_, static_cast<uint32_t>(line.size()));
      bytes_.append(line);
    }
  });
  std::string lengthAndHash;
  Put32(lengthAndHash, static_cast<uint32_t>(bytes_.size() - body));
  Put64(lengthAndHash, THash64::Of(bytes_.data() + body, bytes_.size() - body));
  bytes_.replace(head, kRecordHeadBytes, lengthAndHash);
}

std::optional<Utf8> TMapJournal::Append(const TMapPatch& patch, bool wholeMap) {
  if (state_ == TState::Stopped || state_ == TState::Left) {
    std::optional<Utf8> said = std::move(unsaid_);
    unsaid_.reset();
    return said;
  }
  if (path_.empty()) return std::nullopt;  // a map without a file: nothing to belong to
  if (!base_) return Stop(u8"файл карты не удалось прочитать");
  const bool begins = state_ == TState::Idle;
  bytes_.clear();
  if (begins) PutHeader();
  PutRecord(patch, wholeMap);
  Utf8 error;
  if (begins) {
    file_ = fs_.OpenAppend(path_, /*create=*/true, error);
    if (!file_) return Stop(error);
    owned_ = true;
    state_ = TState::Open;
  }
  if (!file_->Write(bytes_.data(), bytes_.size(), error) || !file_->Flush(error)) {
    // A journal without its beginning whole would only be refused later.
    if (begins) {
      file_.reset();
      fs_.Remove(path_);
      owned_ = false;
    }
    return Stop(error);
  }
  // The journal's name must be on the disk as surely as its bytes.
  if (begins) fs_.SyncFolderOf(path_);
  return std::nullopt;
}

std::optional<Utf8> TMapJournal::TakeOver(const TMapPatch& replayed) {
  // Until it is replaced, the journal found replays to the same map.
  owned_ = true;
  if (!base_) return Stop(u8"файл карты не удалось прочитать");
  bytes_.clear();
  PutHeader();
  PutRecord(replayed, /*wholeMap=*/false);
  Utf8 error;
  TSafeWriter w(fs_, path_);
  if (!w.Open(error) || !w.Put(bytes_.data(), bytes_.size(), error) || !w.Commit(error))
    return Stop(error);
  file_ = fs_.OpenAppend(path_, /*create=*/false, error);
  if (!file_) return Stop(error);
  state_ = TState::Open;
  return std::nullopt;
}

std::optional<Utf8> TMapJournal::SetAside() {
  Utf8 error;
  if (!fs_.Rename(path_, SetAsideName(path_), error)) {
    Leave();
    return error;
  }
  return std::nullopt;
}

void TMapJournal::Leave() {
  file_.reset();
  owned_ = false;
  state_ = TState::Left;
  unsaid_ = u8"Журнал изменений не ведётся: на его месте лежит другой файл " + PathToUtf8(path_);
}

}  // namespace vr
