#include "listing/listing_keys.h"

#include <array>

namespace quorvell {

namespace {
static_assert(kMaxTextLength < 0xFFFF, "window offsets are held in 16 bits");
constexpr std::array<std::string_view, 4> kExcludedKeys = {
    "FILES.BBS    ", "FILECHEK.IDX ", "FILES.BAK    ", "DIR.BBS      "};
}  // namespace

ListingKeys::ListingKeys() { text_.reserve(kMaxTextLength); }

void ListingKeys::Clear() {
  text_.clear();
  windows_.Clear();
  windows_indexed_ = 0;
}

void ListingKeys::AddNameLine(std::string_view line) {
  AppendChecked(text_, UpperCase(line.substr(0, kNameKeyLength)));
}

void ListingKeys::IndexNewWindows() const {
  if (text_.size() < kNameKeyLength) return;
  std::size_t last_start = text_.size() - kNameKeyLength;
  for (; windows_indexed_ <= last_start; ++windows_indexed_) windows_.Insert(text_, windows_indexed_);
}

bool ListingKeys::Contains(std::string_view key) const {
  if (key.size() != kNameKeyLength) return Find(text_, key) != 0;
  IndexNewWindows();
  return windows_.Contains(text_, key);
}

std::string_view KeyWithoutBlanks(std::string_view name_key) {
  return name_key.substr(0, name_key.find_last_not_of(' ') + 1);
}

Text FileNameOfKey(std::string_view name_key) {
  std::string_view name = KeyWithoutBlanks(name_key);
  if (name.ends_with('.')) name.remove_suffix(1);
  return Text(name);
}

bool IsNameLine(std::string_view line) {
  return !line.empty() && line.front() != ' ' && line.front() != '-';
}

bool IsNewFile(const ListingKeys& keys, std::string_view name_key) {
  if (keys.Contains(name_key)) return false;
  for (std::string_view excluded : kExcludedKeys)
    if (name_key == excluded) return false;
  return true;
}

}  // namespace quorvell
