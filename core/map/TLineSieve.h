#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace vr {

// The rule that keeps a description line read for a location: the line is
// dropped when it is empty or when the location's list already holds it,
// byte for byte; any other line joins the list. Every reading path asks here.
//
// The held lines are compared by length and first eight bytes, so that
// nearly every comparison is done without reading the texts; past kScan
// lines they go into a hash set, so that a file with thousands of lines for
// one location cannot make reading quadratic. The sieve keeps views only:
// the texts must stay where they are while it is used.
class TLineSieve {
 public:
  // Up to this many held lines are compared one by one; more go into a set.
  static constexpr size_t kScan = 32;

  TLineSieve() = default;
  // Holds the lines of `held`, a list without repeats.
  template <class TTexts>
  explicit TLineSieve(const TTexts& held) {
    for (const std::string_view line : held) Hold(line, Head(line));
  }

  // Whether the line joins the list; nothing changes.
  bool Admits(std::string_view line) const { return !line.empty() && !Holds(line, Head(line)); }
  // Whether the line joins the list; if it does, it is held from now on.
  bool Admit(std::string_view line) {
    if (line.empty()) return false;
    const uint64_t head = Head(line);
    if (Holds(line, head)) return false;
    Hold(line, head);
    return true;
  }
  // Holds a line that Admits let through.
  void Hold(std::string_view line) { Hold(line, Head(line)); }

 private:
  // The first eight bytes, the missing ones as 0: for lines of at most eight
  // bytes, equal heads and lengths mean equal lines.
  static uint64_t Head(std::string_view line) {
    uint64_t head = 0;
    if (line.size() >= sizeof head) {
      std::memcpy(&head, line.data(), sizeof head);
    } else {
      for (size_t i = 0; i < line.size(); ++i)
        head |= uint64_t{static_cast<unsigned char>(line[i])} << (8 * i);
    }
    return head;
  }

  bool Holds(std::string_view line, uint64_t head) const {
    const size_t count = count_, length = line.size();
    if (count > kScan) return set_->contains(line);
    for (size_t j = 0; j < count; ++j) {
      if (heads_[j] == head && lengths_[j] == length &&
          (length <= sizeof head || std::memcmp(texts_[j], line.data(), length) == 0))
        return true;
    }
    return false;
  }

  void Hold(std::string_view line, uint64_t head) {
    if (count_ < kScan) {
      heads_[count_] = head;
      lengths_[count_] = line.size();
      texts_[count_] = line.data();
    } else {
      HoldInSet(line);
    }
    ++count_;
  }

  // Out of line: the usual lists never get here.
  [[gnu::noinline]] void HoldInSet(std::string_view line) {
    if (!set_) {
      set_ = std::make_unique<std::unordered_set<std::string_view>>();
      for (size_t j = 0; j < kScan; ++j) set_->emplace(texts_[j], lengths_[j]);
    }
    set_->insert(line);
  }

  // The first kScan lines held; left uninitialised beyond count_, since a
  // sieve is made for every location read.
  uint64_t heads_[kScan];
  size_t lengths_[kScan];
  const char* texts_[kScan];
  size_t count_ = 0;  // lines held
  std::unique_ptr<std::unordered_set<std::string_view>> set_;  // all of them, past kScan
};

}  // namespace vr
