// quorvell-archive-reader: reads uploaded archives for quorv200 and
// quorvell-check, which start it, in a process of its own held to limits
// it sets itself before it reads anything. Not a command to run by hand.
//
//   quorvell-archive-reader MEMORY_BYTES PROCESSOR_SECONDS RUN_PID
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/archive/archive_server.h"
#include "platform/failure.h"

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer cannot start under an address-space limit (it reserves
// terabytes for its shadow): its own limits stand in for it. Failed
// allocations return null, as they do under the limit, and the reader's
// exits report no leaks of what libarchive left when it failed.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=256:soft_rss_limit_mb=768:hard_rss_limit_mb=1024:"
         "quarantine_size_mb=16:allocator_may_return_null=1:detect_leaks=0";
}
#endif

namespace {

std::optional<unsigned long long> Number(std::string_view word) {
  unsigned long long value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Lowers the limit to `soft` (and `hard`), never raising one set before.
void Limit(int resource, rlim_t soft, rlim_t hard) {
  rlimit current{};
  if (getrlimit(resource, &current) != 0) return;
  rlimit lowered{std::min(soft, current.rlim_max), std::min(hard, current.rlim_max)};
  if (current.rlim_cur != RLIM_INFINITY) lowered.rlim_cur = std::min(lowered.rlim_cur, current.rlim_cur);
  setrlimit(resource, &lowered);
}

// The archive the run gave its file of: read here, never written.
class GivenFile : public quorvell::InputFile {
 public:
  explicit GivenFile(int fd) : fd_(fd) {}
  GivenFile(const GivenFile&) = delete;
  GivenFile& operator=(const GivenFile&) = delete;
  ~GivenFile() override { close(fd_); }

  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) quorvell::Raise(quorvell::kDeviceIoError);
    }
  }
  std::optional<std::uint64_t> Seek(std::int64_t offset, int whence) override {
    off_t at = lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
  }

 private:
  int fd_;
};

// Standard input and output, one socket: the run's messages, and the file
// it gives with a request.
class StandardStreams : public quorvell::MessageStream {
 public:
  ~StandardStreams() override {
    if (given_ >= 0) close(given_);
  }

  std::size_t Read(char* buffer, std::size_t size) override {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    for (;;) {
      iovec data{buffer, size};
      msghdr message{};
      message.msg_iov = &data;
      message.msg_iovlen = 1;
      message.msg_control = control;
      message.msg_controllen = sizeof control;
      ssize_t got = recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return 0;
      for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        int fd;
        std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
        if (given_ >= 0) close(given_);
        given_ = fd;
      }
      return static_cast<std::size_t>(got);
    }
  }

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t sent = write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  std::unique_ptr<quorvell::InputFile> TakeFile() override {
    if (given_ < 0) return nullptr;
    return std::make_unique<GivenFile>(std::exchange(given_, -1));
  }

 private:
  int given_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<unsigned long long> memory, seconds, run;
  if (argc == 4) memory = Number(argv[1]), seconds = Number(argv[2]), run = Number(argv[3]);
  if (!memory || !seconds || !run || *seconds == 0) {
    std::fputs("quorvell-archive-reader: started by quorv200 and quorvell-check only\n", stderr);
    return 2;
  }
  // It ends with the run that started it, whatever ends the run (SIGKILL
  // included); a run that ended before this line was reached has another
  // process for this one's parent by now.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (static_cast<unsigned long long>(getppid()) != *run) return 1;

  Limit(RLIMIT_CORE, 0, 0);
  Limit(RLIMIT_FSIZE, 0, 0);  // it writes no file
  // Past the soft limit SIGXCPU ends it; a second later, SIGKILL.
  Limit(RLIMIT_CPU, *seconds, *seconds + 1);
#ifndef __SANITIZE_ADDRESS__
  Limit(RLIMIT_AS, *memory, *memory);
#endif
  std::signal(SIGPIPE, SIG_IGN);  // a run gone is a failed write

  StandardStreams streams;
  quorvell::ServeArchiveRequests(streams);
  return 0;
}
