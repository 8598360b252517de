#pragma once
// Messages as bytes, which the test framework can print and compare.
#include <string>

#include "core/base/Text.h"

namespace vr {

inline std::string Bytes(const Utf8& text) { return std::string(text.begin(), text.end()); }

}  // namespace vr
