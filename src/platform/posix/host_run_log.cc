#include "platform/posix/host_run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/one_line_text.h"
#include "platform/posix/process/ending_signals.h"
#include "platform/posix/signal_end_line.h"
#include "platform/posix/signals_held.h"

namespace quorvell {

namespace {

// Whether the log `fd` (opened for writing only) ends in a line left
// unended, as a write cut short by a full disk leaves it. Read through a
// descriptor of its own, taken only when it is the same file.
bool EndsMidLine(int fd, const std::string& path) {
  struct stat written;
  if (fstat(fd, &written) != 0 || !S_ISREG(written.st_mode) || written.st_size == 0)
    return false;
  int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (reader < 0) return false;
  struct stat read;
  char last = '\n';
  if (fstat(reader, &read) == 0 && read.st_dev == written.st_dev &&
      read.st_ino == written.st_ino && read.st_size > 0) {
    if (pread(reader, &last, 1, read.st_size - 1) != 1) last = '\n';
  }
  close(reader);
  return last != '\n';
}

}  // namespace

std::string LocalTimestamp(long* utc_offset) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (utc_offset) *utc_offset = local.tm_gmtoff;
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  long offset_minutes = local.tm_gmtoff / 60;
  char sign = offset_minutes < 0 ? '-' : '+';
  if (offset_minutes < 0) offset_minutes = -offset_minutes;
  char offset[48];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", sign, offset_minutes / 60,
                offset_minutes % 60);
  return std::string(text) + offset;
}

std::unique_ptr<HostRunLog> HostRunLog::Open(const std::string& path, std::string program_name,
                                             Diagnostics& trouble, std::string& why) {
  // Without blocking: nothing waits on a FIFO that nobody reads.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                0666);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<HostRunLog> log(new HostRunLog(fd, path, std::move(program_name), trouble));
  log->starts_a_line_ = !EndsMidLine(fd, path);
  return log;
}

HostRunLog::HostRunLog(int fd, std::string path, std::string program_name, Diagnostics& trouble)
    : fd_(fd),
      path_(std::move(path)),
      prefix_(program_name + "[" + std::to_string(getpid()) + "]: "),
      trouble_(trouble) {}

HostRunLog::~HostRunLog() {
  if (ends_on_signals_) signal_end_line::Disarm();
  if (fd_ >= 0) close(fd_);
}

void HostRunLog::EndOnSignals(std::chrono::steady_clock::time_point started) {
  if (fd_ < 0) return;
  ends_on_signals_ = true;
  long utc_offset = 0;
  LocalTimestamp(&utc_offset);
  signal_end_line::SetUtcOffset(utc_offset);
  signal_end_line::Arm(fd_, prefix_, started);
}

void HostRunLog::Counted(long areas_searched, long new_files) {
  if (ends_on_signals_) signal_end_line::SetCounts(areas_searched, new_files);
}

void HostRunLog::RecordEnd(std::string_view event) {
  // A signal now would add a second end line; held, it comes after the
  // first and adds none.
  SignalsHeld held(ending_signals::All());
  Record(event);
  if (ends_on_signals_) signal_end_line::Disarm();
  ends_on_signals_ = false;
}

void HostRunLog::GiveUp() {
  if (ends_on_signals_) signal_end_line::Disarm();
  ends_on_signals_ = false;
  close(fd_);
  fd_ = -1;
}

void HostRunLog::Record(std::string_view event) {
  if (fd_ < 0) return;
  // The first line of a run starts on a line of its own, after whatever a
  // full disk tore before.
  std::string line = starts_a_line_ ? std::string() : std::string("\n");
  long utc_offset = 0;
  line += LocalTimestamp(&utc_offset) + " " + prefix_;
  if (ends_on_signals_) signal_end_line::SetUtcOffset(utc_offset);
  // Control bytes would break an event into lines or drive the terminal of
  // whoever reads the log; paths from area records may hold any byte.
  line += OneLineText(event);
  line += '\n';
  // One write, never continued: a rest written later could land after
  // another process's line.
  ssize_t put;
  do {
    put = write(fd_, line.data(), line.size());
  } while (put < 0 && errno == EINTR);
  if (put == static_cast<ssize_t>(line.size())) {
    starts_a_line_ = true;
    return;
  }
  std::string reason = put < 0 ? std::strerror(errno) : "the line was cut short";
  GiveUp();
  trouble_.Report("the run log " + path_ + " cannot be written (" + reason +
                  "); the run goes on without it");
}

}  // namespace quorvell
