// The information row of a manual prompt: which of the area's new files it
// asks about, the file's size and date as its DIR line shows them, and the
// keys the prompt takes, fitted to one row.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/keys.h"

namespace quorvell {

// The last row's last cell is never written, so one row holds 79.
inline constexpr std::size_t kInformationWidth = 79;

struct NewFilePlace {
  long number = 0;  // 1 for the area's first new file
  long of = 0;      // the area's new files
  int area = 0;
};

// "3 of 12 new in area 4  12345 bytes  1-05-94  Tab archive text  Ctrl-N skip
// Ctrl-C stop  Ctrl-Z suspend", the keys named as the terminal has them (a
// key it lacks is not named). What does not fit goes, in this order: the
// suspend key, the long key names (Ctrl-C becomes ^C), the date, the size,
// Tab and the skip key; the place and the stop key stay.
std::string PromptInformation(const NewFilePlace& place, std::string_view dir_line,
                              const JobKeys& keys);

// A key as the operator reads it: "Ctrl-C", or in `short_form` "^C", as stty
// shows it.
std::string KeyName(unsigned char key, bool short_form);

}  // namespace quorvell
