#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace vr {

// The description lines of one location, in the order they were added. The
// text and the arrays live in the map's arenas; the map hands out its lists
// only as const, so only it changes them. A map file holds hundreds of thousands of short lines, and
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
    // At the first of `left` lines: the views from `items` on, or else the
    // packed text from `text` on.
    const_iterator(const std::string_view* items, const char* text, size_t left)
        : item_(items), text_(text), length_(text != nullptr ? std::strlen(text) : 0), left_(left) {}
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
    if (size_ == 0) return const_iterator();
    if (Packed()) return const_iterator(nullptr, static_cast<const char*>(data_), size_);
    return const_iterator(static_cast<const std::string_view*>(data_), nullptr, size_);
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
  // Where the list's lines or views lie, to fetch them ahead.
  const void* Data() const { return data_; }

  // The changes, which the owner makes: the text and the arrays are its.
  //
  // The list becomes the `n` lines from `text` on, each ended by its 0 byte,
  // one after the other (packed), even where a cleared list left its array.
  void SetPacked(const char* text, uint32_t n) {
    data_ = const_cast<char*>(text);
    size_ = n;
    capacity_ = 0;
  }
  // Whether a line can be appended without a larger array: never for a
  // packed list.
  bool HasRoom() const { return size_ < capacity_; }
  // The lines move to `items`, an array of `capacity` views, at least size().
  void MoveTo(std::string_view* items, uint32_t capacity) {
    std::copy(begin(), end(), items);
    data_ = items;
    capacity_ = capacity;
  }
  // Appends a view of text that lives as long as the list; needs HasRoom.
  void PushBack(std::string_view line) { static_cast<std::string_view*>(data_)[size_++] = line; }
  // Keeps the first `n` lines (at most size()); a packed list stays packed.
  void Truncate(size_t n) { size_ = static_cast<uint32_t>(n); }
  // Drops every line; an array is kept for the new lines.
  void Clear() {
    if (Packed()) data_ = nullptr;
    size_ = 0;
  }

 private:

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
