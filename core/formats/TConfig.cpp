#include "core/formats/TConfig.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

namespace vr {
namespace {

// Where a key's value is kept: a setting or one of the window's view values.
using TField = std::variant<std::string TSettings::*, int32_t TSettings::*, bool TSettings::*,
                            int32_t TViewState::*>;

struct TRow {
  std::string_view Key;  // with its "="
  size_t Width;          // characters of the value that count
  TField Field;
  // A number read is taken into this range.
  int32_t Min = INT32_MIN, Max = INT32_MAX;
};

// In the order they are written.
constexpr TRow kRows[] = {
    {"FileName=", 999, &TSettings::FileName},
    {"CurrentX=", 5, &TViewState::CurrentX},
    {"CurrentY=", 5, &TViewState::CurrentY},
    {"MarkerX=", 5, &TViewState::MarkerX},
    {"MarkerY=", 5, &TViewState::MarkerY},
    // The view divides by the scale and is drawn for 15..40 only.
    {"Scale=", 4, &TSettings::Scale, kMinScale, kMaxScale},
    {"Danger=", 4, &TSettings::Danger},
    {"ColorRiver=", 10, &TSettings::ColorRiver},
    {"ColorDesert=", 10, &TSettings::ColorDesert},
    {"ColorRock=", 10, &TSettings::ColorRock},
    {"ColorRoad=", 10, &TSettings::ColorRoad},
    {"ColorMiniGrid=", 10, &TSettings::ColorMiniGrid},
    {"ColorGrid=", 10, &TSettings::ColorGrid},
    {"ColorSafety=", 10, &TSettings::ColorSafety},
    {"ColorUnknow=", 10, &TSettings::ColorUnknow},
    {"ShowMiniRoad=", 1, &TSettings::ShowMiniRoad},
    {"ShowMiniGrid=", 1, &TSettings::ShowMiniGrid},
    {"ShowGrid=", 1, &TSettings::ShowGrid},
};

// The value a field names, in the settings or in the view values.
template <class S, class V, class T>
auto& Of(S& settings, V&, T TSettings::*field) { return settings.*field; }
template <class S, class V, class T>
auto& Of(S&, V& view, T TViewState::*field) { return view.*field; }

// Takes a row's value from the text after its key; false, with the message,
// for a number that is none.
bool Read(const TRow& row, std::string_view value, TSettings& settings, TViewState& view,
          Utf8& error) {
  return std::visit(
      [&](auto field) {
        auto& target = Of(settings, view, field);
        using T = std::remove_reference_t<decltype(target)>;
        if constexpr (std::is_same_v<T, std::string>) {
          target = std::string(value);
        } else if constexpr (std::is_same_v<T, bool>) {
          target = value == "1";
        } else {
          int32_t v = 0;
          if (!ParseInt32(value, v)) {
            error = NotAnIntegerMessage(value);
            return false;
          }
          target = std::clamp(v, row.Min, row.Max);
        }
        return true;
      },
      row.Field);
}

// A row's value as the file holds it.
std::string Written(const TRow& row, const TSettings& settings, const TViewState& view) {
  return std::visit(
      [&](auto field) {
        const auto& source = Of(settings, view, field);
        using T = std::remove_cvref_t<decltype(source)>;
        if constexpr (std::is_same_v<T, std::string>) return source;
        else if constexpr (std::is_same_v<T, bool>) return std::string(source ? "1" : "0");
        else return std::to_string(source);
      },
      row.Field);
}

// Far more than any key and its value need; a longer line means the file is
// damaged (or never ends, as a device does).
constexpr size_t kLongestLine = size_t{64} << 10;

}  // namespace

TConfigResult TConfig::LoadFromFile(const std::string& path, TSettings& settings, TViewState& view,
                                    TFileSystem& fs) const {
  TConfigResult result;
  if (!fs.Exists(path)) return result;
  std::unique_ptr<TReadFile> file = fs.OpenRead(path, result.Message);
  if (!file) return result;
  TByteReader in(*file, path);
  std::string line;
  while (in.GetLine(line, result.Message, kLongestLine)) {
    const size_t eq = line.find('=');
    if (eq == line.npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq + 1);
    const std::string_view rest = std::string_view(line).substr(eq + 1);
    for (const TRow& row : kRows)
      if (row.Key == key && !Read(row, rest.substr(0, row.Width), settings, view, result.Message))
        return result;
  }
  result.Ok = result.Message.empty();
  return result;
}

TSaveResult TConfig::SaveToFile(const std::string& path, const TSettings& settings,
                                const TViewState& view, TFileSystem& fs) const {
  std::string out = "Version=1.11\r\n";
  for (const TRow& row : kRows) out += std::string(row.Key) + Written(row, settings, view) + "\r\n";
  TSaveResult result;
  TSafeWriter w(fs, path);
  result.Saved = w.Open(result.Message) && w.Put(out.data(), out.size(), result.Message) &&
                 w.Commit(result.Message);
  return result;
}

std::optional<Utf8> MapPathProblem(const std::string& path) {
  if (path.find_first_of("\r\n") == std::string::npos) return std::nullopt;
  return u8"Путь к файлу карты не может содержать перевод строки: " + PathToUtf8(path);
}

}  // namespace vr
