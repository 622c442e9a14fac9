// Writing a whole buffer to a host file descriptor, standard output and
// standard error among them.
#pragma once

#include <string_view>

namespace quorvell {

// Writes every byte, going on after an interrupted or partial write. False
// when the descriptor reports an error or takes nothing. Only write() is
// called, so signal handlers may use it.
bool WriteAll(int fd, std::string_view bytes);

// WriteAll on this process's standard output, or standard error.
bool WriteToStandardOutput(std::string_view bytes);
bool WriteToStandardError(std::string_view bytes);

}  // namespace quorvell
