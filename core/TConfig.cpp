#include "core/TConfig.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

namespace vr {
namespace {

// Numbers are the view values, the scale, the danger level and the colours.
enum class TKind { Text, Number, Switch };

struct TKey {
  std::string_view key;  // with its "="
  TKind kind;
  size_t width;  // characters of the value that count
};

// In the order they are written.
constexpr std::array<TKey, 18> kKeys = {{
    {"FileName=", TKind::Text, 999},   {"CurrentX=", TKind::Number, 5},
    {"CurrentY=", TKind::Number, 5},     {"MarkerX=", TKind::Number, 5},
    {"MarkerY=", TKind::Number, 5},      {"Scale=", TKind::Number, 4},
    {"Danger=", TKind::Number, 4},     {"ColorRiver=", TKind::Number, 10},
    {"ColorDesert=", TKind::Number, 10}, {"ColorRock=", TKind::Number, 10},
    {"ColorRoad=", TKind::Number, 10},  {"ColorMiniGrid=", TKind::Number, 10},
    {"ColorGrid=", TKind::Number, 10},  {"ColorSafety=", TKind::Number, 10},
    {"ColorUnknow=", TKind::Number, 10}, {"ShowMiniRoad=", TKind::Switch, 1},
    {"ShowMiniGrid=", TKind::Switch, 1}, {"ShowGrid=", TKind::Switch, 1},
}};

// The setting behind each key, in kKeys order: the text, the numbers (view
// values, Scale, Danger, colours) and the switches.
template <class S, class V>
auto Fields(S& s, V& v) {
  return std::make_tuple(
      &s.FileName,
      std::array{&v.CurrentX, &v.CurrentY, &v.MarkerX, &v.MarkerY, &s.Scale, &s.Danger,
                 &s.ColorRiver, &s.ColorDesert, &s.ColorRock, &s.ColorRoad, &s.ColorMiniGrid,
                 &s.ColorGrid, &s.ColorSafety, &s.ColorUnknow},
      std::array{&s.ShowMiniRoad, &s.ShowMiniGrid, &s.ShowGrid});
}

// Far more than any key and its value need; a longer line means the file is
// damaged (or never ends, as a device does).
constexpr size_t kLongestLine = size_t{64} << 10;

}  // namespace

TConfigResult TConfig::LoadFromFile(const std::string& path, TSettings& settings, TViewState& view,
                                    TFileSystem& fs) const {
  TConfigResult result;
  if (!fs.Exists(path)) return result;
  std::unique_ptr<TReadFile> file = fs.OpenRead(path, result.message);
  if (!file) return result;
  TByteReader in(*file, path);
  auto [text, numbers, switches] = Fields(settings, view);
  std::string line;
  while (in.GetLine(line, result.message, kLongestLine)) {
    const size_t eq = line.find('=');
    if (eq == line.npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq + 1);
    const std::string_view rest = std::string_view(line).substr(eq + 1);
    size_t number = 0, sw = 0;
    for (const TKey& k : kKeys) {
      const std::string_view value = rest.substr(0, k.width);
      if (k.key == key) {
        if (k.kind == TKind::Text) {
          *text = std::string(value);
        } else if (k.kind == TKind::Switch) {
          *switches[sw] = value == "1";
        } else {
          int32_t v = 0;
          if (!ParseInt32(value, v)) {
            result.message = NotAnIntegerMessage(value);
            return result;
          }
          // The view divides by the scale and is drawn for 15..40 only.
          if (numbers[number] == &settings.Scale) v = std::clamp(v, kMinScale, kMaxScale);
          *numbers[number] = v;
        }
      }
      if (k.kind == TKind::Switch) ++sw;
      else if (k.kind != TKind::Text) ++number;
    }
  }
  result.ok = result.message.empty();
  return result;
}

TSaveResult TConfig::SaveToFile(const std::string& path, const TSettings& settings,
                                const TViewState& view, TFileSystem& fs) const {
  auto [text, numbers, switches] = Fields(settings, view);
  std::string out = "Version=1.11\r\n";
  size_t number = 0, sw = 0;
  for (const TKey& k : kKeys) {
    out += k.key;
    if (k.kind == TKind::Text) out += *text;
    else if (k.kind == TKind::Switch) out += *switches[sw++] ? "1" : "0";
    else out += std::to_string(*numbers[number++]);
    out += "\r\n";
  }
  TSaveResult result;
  TSafeWriter w(fs, path);
  result.saved = w.Open(result.message) && w.Put(out.data(), out.size(), result.message) &&
                 w.Commit(result.message);
  return result;
}

}  // namespace vr
