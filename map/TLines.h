#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vr {

// The description lines of one location, in the order they were added. The
// text lives in the map's arena and the list is read-only here: TMap adds and
// replaces lines. A map file holds hundreds of thousands of short lines, and
// a heap block each made loading many times slower than reading the file.
class TLines {
 public:
  using value_type = std::string_view;
  using const_iterator = const std::string_view*;
  using iterator = const_iterator;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::string_view& operator[](size_t i) const { return items_[i]; }
  const std::string_view& front() const { return items_[0]; }
  const std::string_view& back() const { return items_[size_ - 1]; }
  const_iterator begin() const { return items_; }
  const_iterator end() const { return items_ + size_; }

  bool operator==(const TLines& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  friend class TMap;
  friend class TMapFileReader;
  std::string_view* items_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

}  // namespace vr
