/*
 * Tests the conversions between CP1251 text and UTF-8, the two upper-casings and ParseInt32,
 * mostly as tables of input and expected output.
 */
#include <gtest/gtest.h>

#include "core/base/Text.h"
#include "tests/TestText.h"

namespace vr {
namespace {

// Byte 0 is left out; every other byte must come back unchanged from UTF-8.
TEST(Text, EveryByteRoundTripsThroughUnicode) {
  Cp1251 all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Text, Conversions) {
  struct Case {
    Cp1251 cp;
    Utf8 u;
  };
  const Case cases[] = {
      {"abc", u8"abc"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2", u8"Привет"},
      {"\xA8\xB8", u8"Ёё"},
      {"\xB9", u8"№"},
      {"\x88", u8"€"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(Cp1251ToUtf8(c.cp)), Bytes(c.u));  // gtest cannot print u8string
    EXPECT_EQ(Utf8ToCp1251(c.u), c.cp);
  }
  // Each character with no CP1251 byte becomes one "?", so 日本 gives two and ☺ gives one.
  EXPECT_EQ(Utf8ToCp1251(u8"日本 ok ☺"), "?? ok ?");
  // A lead byte with no continuation gives a single "?", and the text after it is still read.
  EXPECT_EQ(Utf8ToCp1251(Utf8(u8"a") + char8_t(0xC3) + u8"b"), "a?b") << "broken UTF-8";
  EXPECT_EQ(Utf8ToCp1251(Utf8(1, char8_t(0xE2))), "?") << "cut off sequence";
}

TEST(Text, UpperCasings) {
  // UpperCaseLocale also raises Cyrillic letters, Ukrainian ones included, while UpperCaseLatin
  // changes only a to z; digits, brackets and signs stay in both.
  const Cp1251 mixed = Utf8ToCp1251(u8"abc xyz ёжик Ёлка їґєі [12/-7]");
  EXPECT_EQ(UpperCaseLocale(mixed), Utf8ToCp1251(u8"ABC XYZ ЁЖИК ЁЛКА ЇҐЄІ [12/-7]"));
  EXPECT_EQ(UpperCaseLatin(mixed), Utf8ToCp1251(u8"ABC XYZ ёжик Ёлка їґєі [12/-7]"));
}

TEST(Text, IntegerConversion) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Only an optional sign followed by decimal digits within the int32 range passes; leading zeros
  // are allowed, while spaces, hex, a second sign or a lone sign fail.
  const Case cases[] = {
      {"0", true, 0},           {"-0", true, 0},          {"+5", true, 5},
      {"007", true, 7},         {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},                    {"2147483648", false, 0},
      {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
      {"", false, 0},           {"-", false, 0},          {"+", false, 0},
      {" 1", false, 0},         {"1 ", false, 0},         {"1a", false, 0},
      {"0x1", false, 0},        {"--1", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 0;
    EXPECT_EQ(ParseInt32(c.text, v), c.ok) << c.text;
    // The value left after a failure is not checked.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace vr
