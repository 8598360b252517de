/*
 * Converts between Windows-1251 bytes and UTF-8 through the kHigh table of code points for bytes
 * 0x80..0xFF, upper-cases text through a byte table built at compile time, and trims and parses
 * integers by the program's own rules. Decoding maps each byte to one code point; encoding decodes
 * each UTF-8 sequence and searches the same table, so a text comes back unchanged whenever all its
 * characters are in the table.
 */
#include "core/base/Text.h"

#include <array>
#include <cstdint>

namespace vr {
namespace {

// Unicode code points of the bytes 0x80..0xFF in Windows-1251. 0x98 has no
// character in the code page; U+0098 keeps it round-tripping.
constexpr std::array<char32_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// At most three bytes are ever needed: every code point passed in is a byte below 0x80 or an entry
// of kHigh, and all of those lie below 0x10000.
void AppendUtf8(Utf8& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char8_t>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char8_t>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char8_t>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char8_t>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char8_t>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char8_t>(0x80 | (c & 0x3F)));
  }
}

// A linear search over the 128 entries; the first match wins, and a code point not found becomes
// '?'.
unsigned char FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// Lower-case byte -> upper-case byte for the Cyrillic letters outside the
// contiguous а..я block.
constexpr std::array<std::pair<unsigned char, unsigned char>, 14> kCyrillicPairs = {{
    {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
    {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
    {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2},
}};

// Starts from the identity, so digits, punctuation and bytes with no upper case stay as they are;
// the listed pairs are set after the two ranges so that they override them.
constexpr std::array<unsigned char, 256> MakeLocaleUpper() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
  for (int i = 0xE0; i <= 0xFF; ++i) t[i] = static_cast<unsigned char>(i - 32);
  for (auto [lo, up] : kCyrillicPairs) t[lo] = up;
  t[0xBE] = 0xBD;  // ѕ -> Ѕ
  return t;
}
// Built at compile time, so UpperCaseLocale costs one lookup per byte.
constexpr std::array<unsigned char, 256> kLocaleUpper = MakeLocaleUpper();

}  // namespace

Utf8 Cp1251ToUtf8(std::string_view text) {
  Utf8 out;
  // Two output bytes per input byte fit text of ASCII and two-byte code points; three-byte entries
  // make the string grow past it.
  out.reserve(text.size() * 2);
  for (unsigned char b : text) AppendUtf8(out, b < 0x80 ? char32_t(b) : kHigh[b - 0x80]);
  return out;
}

Cp1251 Utf8ToCp1251(const Utf8& text) {
  Cp1251 out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char b = text[i];
    int len = 0;
    char32_t c = 0;
    // The lead byte gives the sequence length and its payload bits; a stray continuation byte or a
    // byte from 0xF8 up leaves len at 0 and becomes '?'.
    if (b < 0x80) { len = 1; c = b; }
    else if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; }
    // A sequence cut off by the end of text, or holding a byte that is no continuation, costs one
    // '?' and advances a single byte, so the next byte is tried as a new lead: C3 41 gives '?'
    // then 'A'.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cb = text[i + k];
      if ((cb & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Code points beyond 0xFFFF are in no table entry and become '?'.
    out.push_back(static_cast<char>(FromUnicode(c)));
    i += len;
  }
  return out;
}

Cp1251 UpperCaseLocale(std::string_view text) {
  Cp1251 out(text);
  for (char& ch : out) ch = static_cast<char>(kLocaleUpper[static_cast<unsigned char>(ch)]);
  return out;
}

Cp1251 UpperCaseLatin(std::string_view text) {
  Cp1251 out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool ParseInt32(std::string_view s, int32_t& out) {
  size_t i = 0;
  bool neg = false;
  // An empty string, or a sign alone, leaves i at the end and fails at the next check.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // The bound keeps v from overflowing on long digit strings yet lets "-2147483648" through;
    // "2147483648" passes here and fails once the sign is applied.
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (neg) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  out = static_cast<int32_t>(v);
  return true;
}

Utf8 NotAnIntegerMessage(std::string_view s) {
  // The text is taken as Windows-1251 bytes, so every byte of it shows as some character in the
  // message.
  return u8"'" + Cp1251ToUtf8(Cp1251(s)) + u8"' is not a valid integer value";
}

// The bytes are copied unchanged, with no check that they form valid UTF-8.
Utf8 PathToUtf8(const std::string& path) { return U8(path); }

}  // namespace vr
