#include "listing/listing_keys.h"

#include <algorithm>
#include <array>

namespace quorvell {

namespace {
static_assert(kMaxTextLength < 0xFFFF, "window offsets are held in 16 bits");
constexpr std::array<std::string_view, 4> kExcludedKeys = {
    "FILES.BBS    ", "FILECHEK.IDX ", "FILES.BAK    ", "DIR.BBS      "};
// Appends to `keys` the name key of the file `word` names, as DIR's entry
// gives it: base, full stop, extension, blanks to 13 ("TEMP" and "TEMP."
// both "TEMP.        "). A word that can name no file adds nothing.
void AppendKeyOfWord(std::string_view word, Text& keys) {
  std::size_t dot = word.find('.');
  std::string_view base = word.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : word.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 ||
      extension.find('.') != std::string_view::npos)
    return;
  std::size_t start = keys.size();
  keys.append(base);
  keys += '.';
  keys.append(extension);
  keys.resize(start + kNameKeyLength, ' ');
}
}  // namespace

ListingKeys::ListingKeys() { text_.reserve(kMaxTextLength); }

ListingKeys::ListingKeys(const ListingKeys& other)
    : text_(other.text_),
      key_lengths_(other.key_lengths_),
      windows_(other.windows_),
      windows_indexed_(other.windows_indexed_) {}

ListingKeys& ListingKeys::operator=(const ListingKeys& other) {
  if (this == &other) return *this;
  text_ = other.text_;
  key_lengths_ = other.key_lengths_;
  word_keys_.clear();
  word_key_index_.clear();
  lines_worded_ = 0;
  windows_ = other.windows_;
  windows_indexed_ = other.windows_indexed_;
  return *this;
}

void ListingKeys::Clear() {
  text_.clear();
  key_lengths_.clear();
  word_keys_.clear();
  word_key_index_.clear();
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
    // or the end of a shorter line; the key text holds it upper-cased.
    std::string_view word = FirstWord(std::string_view(text_).substr(at, key_lengths_[i]));
    if (word.size() < kNameKeyLength) AppendKeyOfWord(word, word_keys_);
  }
  lines_worded_ = key_lengths_.size();
  // The text is whole now; the index points into it.
  word_key_index_.clear();
  word_key_index_.reserve(word_keys_.size() / kNameKeyLength);
  for (std::size_t key = 0; key < word_keys_.size(); key += kNameKeyLength)
    word_key_index_.insert(std::string_view(word_keys_).substr(key, kNameKeyLength));
}

bool ListingKeys::ListsByFirstWord(std::string_view name_key) const {
  FindFirstWords();
  return word_key_index_.contains(name_key);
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
