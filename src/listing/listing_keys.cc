#include "listing/listing_keys.h"

#include <algorithm>
#include <array>

namespace quorvell {

namespace {
static_assert(kMaxTextLength < 0xFFFF, "window offsets are held in 16 bits");
constexpr std::array<std::string_view, 4> kExcludedKeys = {
    "FILES.BBS    ", "FILECHEK.IDX ", "FILES.BAK    ", "DIR.BBS      "};
// The word as a file's name is compared with it: upper case, without the
// full stop that may follow a name without extension ("TEMP." is TEMP).
std::string WordAsName(std::string_view word) {
  std::string name = UpperCase(word);
  if (name.size() > 1 && name.back() == '.' && name.find('.') == name.size() - 1) name.pop_back();
  return name;
}
}  // namespace

ListingKeys::ListingKeys() { text_.reserve(kMaxTextLength); }

void ListingKeys::Clear() {
  text_.clear();
  key_lengths_.clear();
  first_words_.clear();
  lines_worded_ = 0;
  windows_.Clear();
  windows_indexed_ = 0;
}

void ListingKeys::AddNameLine(std::string_view line) {
  std::string_view key = line.substr(0, kNameKeyLength);
  AppendChecked(text_, UpperCase(key));
  key_lengths_.push_back(static_cast<std::uint8_t>(key.size()));
}

void ListingKeys::FindFirstWords() const {
  if (lines_worded_ == key_lengths_.size()) return;
  std::size_t at = 0;
  for (std::size_t i = 0; i < key_lengths_.size(); at += key_lengths_[i++]) {
    if (i < lines_worded_) continue;
    // A word that can name a file ends within the key, at a blank, a TAB
    // or the end of a shorter line.
    std::string_view word = FirstWord(std::string_view(text_).substr(at, key_lengths_[i]));
    if (word.size() < kNameKeyLength || key_lengths_[i] < kNameKeyLength)
      first_words_.push_back(WordAsName(word));
  }
  lines_worded_ = key_lengths_.size();
  std::sort(first_words_.begin(), first_words_.end());
}

bool ListingKeys::ListsByFirstWord(std::string_view name_key) const {
  FindFirstWords();
  return std::binary_search(first_words_.begin(), first_words_.end(), FileNameOfKey(name_key));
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

std::string_view FirstWord(std::string_view line) {
  return line.substr(0, line.find_first_of(" \t"));
}

bool IsNewFile(const ListingKeys& keys, std::string_view name_key) {
  if (keys.Contains(name_key)) return false;
  for (std::string_view excluded : kExcludedKeys)
    if (name_key == excluded) return false;
  return true;
}

}  // namespace quorvell
