#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Two kinds of text live in this program and must never be mixed:
//  - std::string holds Windows-1251 bytes: description lines, game files and
//    config.cfg content, exactly as stored so that maps stay byte-identical.
//    File paths are std::string too, holding this machine's own path bytes.
//  - std::u8string holds Unicode (UTF-8): the program's own texts and
//    messages, converted to the widgets' strings at the user interface.
namespace vr {

using Cp1251 = std::string;
using Utf8 = std::u8string;

// Every byte has a character; 0x98, unused by the code page, becomes U+0098
// so that the text comes back unchanged.
Utf8 Cp1251ToUtf8(std::string_view text);
// Characters Windows-1251 cannot hold become '?'. Malformed UTF-8 bytes too.
Cp1251 Utf8ToCp1251(const Utf8& text);

// Upper-casing by the user's locale: Latin and Cyrillic letters, Ё/ё included.
Cp1251 UpperCaseLocale(std::string_view text);
// Upper-casing of the Latin letters a..z only.
Cp1251 UpperCaseLatin(std::string_view text);

// Path bytes shown in a message. Paths on this machine are UTF-8 by
// convention; they are shown as they are.
Utf8 PathToUtf8(const std::string& path);

// Removes leading and trailing blanks and control characters (bytes <= 32).
std::string_view Trim(std::string_view s);

// The program's integer conversion: an optional sign followed by one or more
// decimal digits and nothing else, within the 32-bit range.
bool ParseInt32(std::string_view s, int32_t& out);
// Its message for text that is no integer.
Utf8 NotAnIntegerMessage(std::string_view s);

// Builds a message from program text and appended pieces.
inline Utf8 U8(const std::string& bytes) { return Utf8(bytes.begin(), bytes.end()); }

}  // namespace vr
