// Reading a FILES.BBS line by line for its keys, with what its lines look
// like on the way: how they end, marks inside it, how long the key text gets.
#pragma once

#include <functional>
#include <string_view>

#include "platform/channels.h"

namespace quorvell {

struct ListingShape {
  long lines = 0;
  long name_lines = 0;
  long lf_only_lines = 0;  // ended by an LF alone
  long inner_marks = 0;    // runs of end-of-file marks with more bytes after them
  long first_mark_line = 0;     // the line the first of them ends; 0 for none
  long lines_after_mark = 0;    // non-empty lines after it
  bool unended_last_line = false;
  std::size_t key_characters = 0;  // what the key text of the name lines takes
  // The key text would pass its limit here, and reading stopped.
  bool keys_overflow = false;
};

// Called with each name line (its first 255 characters) and its number,
// counted from 1.
using NameLineSeen = std::function<void(long line_number, std::string_view line)>;

// Reads the FILES.BBS open on `channel`, in the FILES.BBS reading, to its end,
// or, with `stop_when_keys_overflow`, to the name line that would take the
// key text past its limit, where a run stops too.
ListingShape ReadListingLines(Channels& channels, int channel, const NameLineSeen& seen,
                              bool stop_when_keys_overflow = false);

// Whether the key text is past 90% of what a text can hold.
bool KeysNearlyFull(const ListingShape& shape);

}  // namespace quorvell
