/*
 * Writes the run log's last line from inside a signal handler, using fixed buffers, atomics and
 * plain system calls. In normal running Arm, SetCounts and SetUtcOffset store what the line will
 * need; when an ending signal comes, the hook WriteOnSignal has Format build the line on the stack
 * and writes it in one piece. log_fd is the switch: while it is -1 the hook does nothing.
 */
#include "platform/posix/signal_end_line.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/posix/process/ending_signals.h"

namespace quorvell::signal_end_line {

namespace {

constexpr std::size_t kMaxPrefix = 128;
std::atomic<int> log_fd{-1};
char prefix_text[kMaxPrefix];
std::size_t prefix_length = 0;
std::int64_t started_ns = 0;  // on CLOCK_MONOTONIC, as the steady clock counts
std::atomic<long> areas{0};
std::atomic<long> files{0};
std::atomic<long> utc_offset{0};

// A line put together in a fixed buffer, without allocating.
class Line {
 public:
  Line(char* out, std::size_t size) : out_(out), size_(size) {}
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Counts characters that no longer fit as well, so that length() can tell an overflow and give
  // 0; a line too long is dropped whole, not cut.
  void Put(char c) {
    if (length_ < size_) out_[length_] = c;
    ++length_;
  }
  // `value` in decimal, with leading zeros to `digits`.
  void Number(std::uint64_t value, int digits = 1) {
    // The largest 64-bit value has 20 digits. They come out last first and are then put in
    // reverse: 7 with two digits is stored as "7", "0" and put as "07".
    char reversed[24];
    int count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 || count < digits);
    while (count > 0) Put(reversed[--count]);
  }
  void Signed(long value) {
    if (value < 0) Put('-');
    Number(static_cast<std::uint64_t>(value < 0 ? -value : value));
  }
  std::size_t length() const { return length_ <= size_ ? length_ : 0; }

 private:
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
};

// The civil date of a count of days since 1970-01-01.
void CivilDate(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
  // Counts from 1 March of year 0, so that a leap day falls at the end of its year; 146097 days
  // make 400 years. Day 0 becomes 719468: era 4, year 369 of it, day 306, shifted month 10, which
  // is 1 January, and January and February belong to the next year, 1970.
  days += 719468;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  unsigned day_of_era = static_cast<unsigned>(days - era * 146097);
  unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  unsigned shifted_month = (5 * day_of_year + 2) / 153;
  day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
}

// The local time as the log's lines begin: 2026-12-22T03:31:07+01:00.
void PutLocalTime(Line& line) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long offset = utc_offset.load(std::memory_order_acquire);
  std::int64_t local = static_cast<std::int64_t>(now.tv_sec) + offset;
  // Rounds down for times before 1970 too: -1 gives day -1 and second 86399, that is 23:59:59.
  std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  std::int64_t seconds = local - days * 86400;
  std::int64_t year;
  unsigned month, day;
  CivilDate(days, year, month, day);
  line.Number(static_cast<std::uint64_t>(year), 4);
  line.Put('-');
  line.Number(month, 2);
  line.Put('-');
  line.Number(day, 2);
  line.Put('T');
  line.Number(static_cast<std::uint64_t>(seconds / 3600), 2);
  line.Put(':');
  line.Number(static_cast<std::uint64_t>(seconds / 60 % 60), 2);
  line.Put(':');
  line.Number(static_cast<std::uint64_t>(seconds % 60), 2);
  // The sign is put separately so that the divisions work on a positive number: -12600 seconds is
  // -210 minutes, put as -03:30.
  long minutes = offset / 60;
  line.Put(minutes < 0 ? '-' : '+');
  if (minutes < 0) minutes = -minutes;
  line.Number(static_cast<std::uint64_t>(minutes / 60), 2);
  line.Put(':');
  line.Number(static_cast<std::uint64_t>(minutes % 60), 2);
}

void WriteOnSignal(int signal_number) {
  int fd = log_fd.load(std::memory_order_acquire);
  if (fd < 0) return;
  char text[512];
  std::size_t length = Format(signal_number, text, sizeof text);
  if (length == 0) return;
  int saved_errno = errno;
  ssize_t written;
  do {
    written = write(fd, text, length);
  } while (written < 0 && errno == EINTR);
  errno = saved_errno;
}

}  // namespace

void Arm(int fd, std::string_view prefix, std::chrono::steady_clock::time_point started) {
  // Switched off first, so that a signal arriving while the prefix and start time change finds no
  // file to write to. The store at the end makes them visible together with the descriptor.
  log_fd.store(-1, std::memory_order_release);
  // A longer prefix is cut to the buffer.
  prefix_length = prefix.size() < kMaxPrefix ? prefix.size() : kMaxPrefix;
  prefix.copy(prefix_text, prefix_length);
  started_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch())
                   .count();
  ending_signals::AddHook(WriteOnSignal);
  log_fd.store(fd, std::memory_order_release);
}

void Disarm() { log_fd.store(-1, std::memory_order_release); }

void SetCounts(long areas_searched, long new_files) {
  areas.store(areas_searched, std::memory_order_release);
  files.store(new_files, std::memory_order_release);
}

void SetUtcOffset(long seconds) { utc_offset.store(seconds, std::memory_order_release); }

std::size_t Format(int signal_number, char* out, std::size_t size) {
  Line line(out, size);
  PutLocalTime(line);
  line.Put(' ');
  line.Put(std::string_view(prefix_text, prefix_length));
  line.Put("end: ended by ");
  line.Put(ending_signals::Name(signal_number));
  line.Put(", ");
  line.Signed(areas.load(std::memory_order_acquire));
  line.Put(" areas searched, ");
  line.Signed(files.load(std::memory_order_acquire));
  line.Put(" new files found, exit status ");
  // What a shell reports for a process the signal ended.
  line.Number(static_cast<std::uint64_t>(128 + signal_number));
  line.Put(", ");
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::int64_t took_ns =
      static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec - started_ns;
  // Rounded to the nearest millisecond: 1,234,567,890 ns gives 1235, put as "1.235". A start that
  // lies ahead of now counts as 0.
  std::uint64_t took_ms = took_ns > 0 ? static_cast<std::uint64_t>(took_ns + 500'000) / 1'000'000 : 0;
  line.Number(took_ms / 1000);
  line.Put('.');
  line.Number(took_ms % 1000, 3);
  line.Put(" s\n");
  return line.length();
}

}  // namespace quorvell::signal_end_line
