// The set of every 13-character window of a key text, held as offsets into
// the text in one flat table, so that building and testing cost a few
// nanoseconds a window and clearing costs nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvell {

class WindowIndex {
 public:
  static constexpr std::size_t kWindow = 13;

  WindowIndex();

  void Clear();
  // Adds the window of `text` at `offset` (below 65,535), unless an equal one
  // is already there.
  void Insert(std::string_view text, std::size_t offset);
  // Whether a window of `text` equals `key` (kWindow characters).
  bool Contains(std::string_view text, std::string_view key) const;

 private:
  std::size_t SlotOf(const char* window) const;

  // Each slot: the generation in the high 16 bits, offset + 1 in the low 16;
  // a slot of an older generation is empty.
  std::vector<std::uint32_t> slots_;
  std::uint32_t generation_ = 1;
};

}  // namespace quorvell
