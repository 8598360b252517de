#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace vr {

// The description lines of one location, in the order they were added. The
// text lives in the map's arena and the list is read-only here: TMap adds and
// replaces lines. A map file holds hundreds of thousands of short lines, and
// a heap block each made loading many times slower than reading the file.
//
// A list read from a map file usually stays where the file put it: its
// lines, each ended by its 0 byte, one after the other, with no array of
// views at all (packed). Any change turns it into an array of views first.
class TLines {
 public:
  class const_iterator {
   public:
    using value_type = std::string_view;
    using reference = std::string_view;
    using pointer = void;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;

    const_iterator() = default;
    std::string_view operator*() const { return item_ != nullptr ? *item_ : std::string_view(text_, length_); }
    const_iterator& operator++() {
      if (--left_ == 0) return *this;  // never look past the last line
      if (item_ != nullptr) {
        ++item_;
      } else {
        text_ += length_ + 1;
        length_ = std::strlen(text_);
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    // Iterators of one list differ only in how many lines they have left.
    bool operator==(const const_iterator& o) const { return left_ == o.left_; }

   private:
    friend class TLines;
    const std::string_view* item_ = nullptr;  // the array's current view, or packed text
    const char* text_ = nullptr;
    size_t length_ = 0;
    size_t left_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const_iterator begin() const {
    const_iterator it;
    it.left_ = size_;
    if (size_ == 0) return it;
    if (Packed()) {
      it.text_ = static_cast<const char*>(data_);
      it.length_ = std::strlen(it.text_);
    } else {
      it.item_ = static_cast<const std::string_view*>(data_);
    }
    return it;
  }
  const_iterator end() const { return const_iterator(); }
  // Walks a packed list up to the line.
  std::string_view operator[](size_t i) const {
    if (!Packed()) return static_cast<const std::string_view*>(data_)[i];
    const_iterator it = begin();
    std::advance(it, i);
    return *it;
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size_ - 1]; }

  bool operator==(const TLines& o) const;

  // Whether the list is packed: its lines lie one after the other, each
  // ended by its 0 byte, as a map file holds them.
  bool Packed() const { return capacity_ == 0 && size_ != 0; }
  // A packed list's lines with their 0 bytes, as one piece.
  std::string_view PackedBytes() const {
    const char* const text = static_cast<const char*>(data_);
    const char* end = text;
    for (uint32_t i = 0; i < size_; ++i) end += std::strlen(end) + 1;
    return {text, static_cast<size_t>(end - text)};
  }

 private:
  friend class TMap;  // the owner: it adds and replaces lines
  std::string_view* Items() { return static_cast<std::string_view*>(data_); }

  void* data_ = nullptr;  // packed: the first line's text; else an array of capacity_ views
  uint32_t size_ = 0, capacity_ = 0;
};

inline bool TLines::operator==(const TLines& o) const {
  if (size_ != o.size_) return false;
  for (const_iterator a = begin(), b = o.begin(); a != end(); ++a, ++b)
    if (*a != *b) return false;
  return true;
}

}  // namespace vr
