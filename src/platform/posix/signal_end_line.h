// The run log's end line for a run that a signal ends: what is known before
// (the log's descriptor, the process, the start, the counts so far, the
// local time's offset) kept in static storage, the rest (the time, the
// signal) put in by the signal's handler, and the line written with one
// write. Async-signal-safe from end to end.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace quorvell::signal_end_line {

// The line goes to the log `fd`, each line of which begins with the local
// time and `prefix` ("quorv200[4242]: "); the run began at `started`. Until
// Disarm, a signal that ends the run writes it there.
void Arm(int fd, std::string_view prefix, std::chrono::steady_clock::time_point started);
void Disarm();

void SetCounts(long areas_searched, long new_files);
// The local time's offset from UTC, as the log's last line had it.
void SetUtcOffset(long seconds);

// "2026-12-22T03:31:07+01:00 quorv200[4242]: end: ended by SIGTERM, 3 areas
// searched, 4 new files found, exit status 143, 1.502 s" and a line feed,
// into `out`; its length, 0 when it does not fit.
std::size_t Format(int signal_number, char* out, std::size_t size);

}  // namespace quorvell::signal_end_line
