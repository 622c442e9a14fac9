// The key text of an area's FILES.BBS: the upper-cased first 13 characters of
// every name line, run together, and the test whether a file is new; and the
// first word of every name line, which names its file for board software.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "listing/window_index.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr std::size_t kNameKeyLength = WindowIndex::kWindow;

class ListingKeys {
 public:
  ListingKeys();
  // A copy finds its first words in its own text again: the index of the
  // words points into the text it was built from.
  ListingKeys(const ListingKeys& other);
  ListingKeys& operator=(const ListingKeys& other);

  void Clear();
  // Adds the key and the first word of a name line; error 14 when the key
  // text would pass 32,767 characters.
  void AddNameLine(std::string_view line);
  // Whether `key` occurs anywhere in the key text, a match straddling two
  // keys included.
  bool Contains(std::string_view key) const;
  // Whether a name line's first word (up to its first blank or TAB),
  // upper-cased, is the name of the file `name_key` stands for; a name
  // without extension counts with or without its full stop.
  bool ListsByFirstWord(std::string_view name_key) const;
  const Text& text() const { return text_; }

 private:
  void IndexNewWindows() const;

  Text text_;
  void FindFirstWords() const;

  // How many characters each name line gave the key text, in file order:
  // the first words are found there when first asked for (a steady area,
  // where every key is found, never asks).
  std::vector<std::uint8_t> key_lengths_;
  // The name key each first word names a file by ("TEMP" and "TEMP." both
  // "TEMP.        "), run together, and an index of them.
  mutable Text word_keys_;
  mutable std::unordered_set<std::string_view> word_key_index_;
  mutable std::size_t lines_worded_ = 0;
  // Every 13-character window of the key text, so that a test costs about
  // constant time however long the text grows; built when first asked.
  mutable WindowIndex windows_;
  mutable std::size_t windows_indexed_ = 0;
};

// A name key without its trailing blanks ("README." for "README.      ").
std::string_view KeyWithoutBlanks(std::string_view name_key);

// The DOS name of the file a name key stands for: the key without its
// blanks, and without the full stop of a name that has no extension
// ("README.      " is README).
Text FileNameOfKey(std::string_view name_key);

// A line that is not empty and begins with neither a blank nor "-".
bool IsNameLine(std::string_view line);

// A name line's first word: up to its first blank or TAB.
std::string_view FirstWord(std::string_view line);

// Not in the key text and none of the board's own bookkeeping files.
bool IsNewFile(const ListingKeys& keys, std::string_view name_key);

}  // namespace quorvell
