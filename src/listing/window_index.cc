/*
 * Keeps a set of text windows in a hash table with linear probing. Insert and Contains both start
 * at SlotOf's slot and step on until they meet an equal window or a slot of another generation.
 * Entries hold offsets only, so both need the same text until Clear.
 */
#include "listing/window_index.h"

#include <algorithm>
#include <cstring>

namespace quorvell {

namespace {
// Twice the most windows a key text can hold, so probes stay short.
constexpr std::size_t kSlots = 1u << 16;
constexpr std::uint32_t kOffsetMask = 0xFFFF;
}  // namespace

WindowIndex::WindowIndex() : slots_(kSlots, 0) {}

void WindowIndex::Clear() {
  if (++generation_ > 0xFFFF) {
    // The generation has 16 bits; before it restarts at 1, old entries are wiped lest they look
    // current.
    std::fill(slots_.begin(), slots_.end(), 0);
    generation_ = 1;
  }
}

std::size_t WindowIndex::SlotOf(const char* window) const {
  std::uint64_t head, tail;
  std::memcpy(&head, window, 8);
  // Bytes 5 to 12, overlapping the head by three, so all 13 count.
  std::memcpy(&tail, window + kWindow - 8, 8);
  std::uint64_t hash = head * 0x9E3779B97F4A7C15ull ^ (tail + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(hash >> 48);
}

void WindowIndex::Insert(std::string_view text, std::size_t offset) {
  const char* window = text.data() + offset;
  for (std::size_t slot = SlotOf(window);; slot = (slot + 1) % kSlots) {
    std::uint32_t entry = slots_[slot];
    if (entry >> 16 != generation_) {
      slots_[slot] = generation_ << 16 | static_cast<std::uint32_t>(offset + 1);
      return;
    }
    if (std::memcmp(text.data() + (entry & kOffsetMask) - 1, window, kWindow) == 0) return;
  }
}

bool WindowIndex::Contains(std::string_view text, std::string_view key) const {
  for (std::size_t slot = SlotOf(key.data());; slot = (slot + 1) % kSlots) {
    std::uint32_t entry = slots_[slot];
    if (entry >> 16 != generation_) return false;
    if (std::memcmp(text.data() + (entry & kOffsetMask) - 1, key.data(), kWindow) == 0)
      return true;
  }
}

}  // namespace quorvell
