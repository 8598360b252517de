// The own map file format: "RQM", a version byte, then a cell section and a
// description section, both run-length coded over the walk Y -180..180 (outer),
// X -180..180 (inner).
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "map/TMap.h"

namespace vr {
namespace {

constexpr int kMaxRun = 32767;

Utf8 LocationName(int x, int y) {
  return u8"[" + U8(std::to_string(x)) + u8"/" + U8(std::to_string(y)) + u8"]";
}

}  // namespace

class TMapFileWriter {
 public:
  explicit TMapFileWriter(const TMap& map) : map_(map) {}

  bool Write(TSafeWriter& w, Utf8& error) {
    if (!w.Put("RQM\x01", 4, error)) return false;
    pending_ = 0;
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        const int i = CellIndex(x, y);
        if (!(map_.ground_[i] & 0x80)) {
          if (!Skip(w, error)) return false;
          continue;
        }
        const char cell[3] = {static_cast<char>(map_.ground_[i]), static_cast<char>(map_.second_[i]),
                              static_cast<char>(map_.third_[i])};
        if (!Flush(w, error) || !w.Put(cell, 3, error)) return false;
      }
    }
    if (!Flush(w, error)) return false;
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        const TMap::TLines& lines = map_.lines_[TMap::WalkIdx(x, y)];
        if (lines.empty()) {
          if (!Skip(w, error)) return false;
          continue;
        }
        // What the format cannot hold fails the save; the file being replaced
        // stays as it was.
        const size_t n = lines.size();
        if (n > kMaxRun) {
          error = u8"Карта не сохранена: у локации " + LocationName(x, y) +
                  u8" больше 32767 строк описания";
          return false;
        }
        const char head[2] = {static_cast<char>(0x80 + n / 256), static_cast<char>(n % 256)};
        if (!Flush(w, error) || !w.Put(head, 2, error)) return false;
        for (const TMap::TLine& line : lines) {
          if (std::memchr(line.data(), 0, line.size()) != nullptr) {
            error = u8"Карта не сохранена: описание локации " + LocationName(x, y) +
                    u8" содержит нулевой байт";
            return false;
          }
          if (!w.Put(line.data(), line.size() + 1, error)) return false;  // with its 0 byte
        }
      }
    }
    return Flush(w, error);
  }

 private:
  bool Skip(TSafeWriter& w, Utf8& error) {
    return ++pending_ < kMaxRun || Flush(w, error);
  }
  bool Flush(TSafeWriter& w, Utf8& error) {
    if (pending_ == 0) return true;
    const char rec[2] = {static_cast<char>(pending_ / 256), static_cast<char>(pending_ % 256)};
    pending_ = 0;
    return w.Put(rec, 2, error);
  }

  const TMap& map_;
  int pending_ = 0;
};

TSaveResult TMap::SaveToFile(const std::string& name, std::string& fileName, TFileSystem& fs) {
  TSaveResult result;
  TMapFileWriter writer(*this);
  TSafeWriter w(fs, name);
  if (!w.Open(result.message) || !writer.Write(w, result.message) || !w.Commit(result.message))
    return result;
  result.saved = true;
  fileName = name;
  Modified = false;
  return result;
}

class TMapFileReader {
 public:
  TMapFileReader(TMap& map, TByteReader& in) : map_(map), in_(in) {}

  bool ReadVersion0(Utf8& error) {
    for (int y = kMinCoord; y <= kMaxCoord; ++y) {
      for (int x = kMinCoord; x <= kMaxCoord; ++x) {
        unsigned char b[3];
        for (unsigned char& c : b)
          if (!in_.Get(c, error)) return false;
        Store(CellIndex(x, y), b);
      }
    }
    return true;
  }

  bool ReadVersion1(Utf8& error) {
    int pos = 0;
    while (pos < kCells) {
      unsigned char b[3];
      if (!in_.Get(b[0], error) || !in_.Get(b[1], error)) return false;
      if (b[0] < 0x80) {
        pos += b[0] * 256 + b[1];
        continue;
      }
      if (!in_.Get(b[2], error)) return false;
      Store(WalkToCell(pos), b);
      ++pos;
    }
    pos = 0;
    while (pos < kCells) {
      unsigned char hi, lo;
      if (!in_.Get(hi, error) || !in_.Get(lo, error)) return false;
      if (hi < 0x80) {
        pos += hi * 256 + lo;
        continue;
      }
      const int n = (hi - 0x80) * 256 + lo;
      TMap::TLines& lines = map_.lines_[pos];
      // Reserved, so that the views in seen_ stay valid for the block.
      lines.reserve(lines.size() + static_cast<size_t>(n));
      // Large blocks are checked against a set so that a hostile file full of
      // lines cannot make the load quadratic.
      const bool big = lines.size() + static_cast<size_t>(n) > 64;
      if (big) {
        seen_.clear();
        seen_.insert(lines.begin(), lines.end());
      }
      for (int k = 0; k < n; ++k) {
        // Read straight into the list; a line that is not kept is taken back.
        TMap::TLine& line = lines.emplace_back();
        if (!in_.GetUntil('\0', line, error)) {
          lines.pop_back();
          return false;
        }
        const std::string_view text(line);
        bool keep = !text.empty();
        if (keep && big) {
          keep = seen_.insert(text).second;
        } else if (keep) {
          for (size_t i = 0; i + 1 < lines.size() && keep; ++i) keep = std::string_view(lines[i]) != text;
        }
        if (!keep) lines.pop_back();
      }
      ++pos;
    }
    return true;
  }

 private:
  static int WalkToCell(int pos) {
    return CellIndex(pos % kSide + kMinCoord, pos / kSide + kMinCoord);
  }
  void Store(int i, const unsigned char* b) {
    map_.ground_[i] = b[0];
    map_.second_[i] = b[1];
    map_.third_[i] = b[2];
  }

  TMap& map_;
  TByteReader& in_;
  std::unordered_set<std::string_view> seen_;  // lines of the current large block
};

TLoadResult TMap::LoadFromFile(const std::string& name, std::string& fileName, TFileSystem& fs) {
  TLoadResult result;
  Modified = false;
  std::unique_ptr<TReadFile> file = fs.OpenRead(name, result.message);
  if (!file) {
    result.opened = false;
    return result;
  }
  // On the stack: a large heap block here would make the allocator merge
  // every small block a previous Clear freed, instead of reusing them.
  TByteReader in(*file);
  unsigned char head[4] = {0, 0, 0, 0};
  int got = 0;
  Utf8 error;
  while (got < 4 && in.Get(head[got], error)) ++got;
  if (got >= 3 && !(head[0] == 'R' && head[1] == 'Q' && head[2] == 'M')) {
    file.reset();  // closed before the import opens it again
    if (head[0] == '#' && head[1] == 'B' && head[2] == 'E') return ImportGameMap(name, fs);
    result.message = u8"Файл " + PathToUtf8(name) + u8" непонятного формата";
    return result;
  }
  if (got == 4) {
    TMapFileReader reader(*this, in);
    if (head[3] == 0) reader.ReadVersion0(error);
    else if (head[3] == 1) reader.ReadVersion1(error);
    else error.clear();  // a later version: nothing here is understood, silently
  }
  result.message = error;
  fileName = name;
  BuildPortalLinks();
  return result;
}

}  // namespace vr
