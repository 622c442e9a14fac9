#include "platform/posix/process/archive_reader_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/install_layout.h"
#include "platform/posix/process/ending_signals.h"
#include "platform/posix/process/write_signals.h"
#include "platform/posix/signals_held.h"
#include "platform/posix/unique_fd.h"

extern char** environ;

namespace quorvell {

namespace {

using Clock = std::chrono::steady_clock;

std::string RunningProgramFolder() {
  std::vector<char> path(PATH_MAX + 1);
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.find_last_of('/'));
}

bool IsProgram(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The reader running, for the handlers of the signals that end a run: the
// kernel ends it too once the run is gone (its parent-death signal), but a
// handler that has work to do first (the end line, the terminal) would leave
// it reading meanwhile. Set while it is not reaped, so its id is not reused.
std::atomic<pid_t> running_reader{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

void KillRunningReader(int) {
  pid_t pid = running_reader.load(std::memory_order_acquire);
  if (pid > 0) kill(pid, SIGKILL);
}

class HostArchiveReader : public HelperProcess {
 public:
  HostArchiveReader(pid_t pid, UniqueFd socket) : pid_(pid), socket_(std::move(socket)) {}
  HostArchiveReader(const HostArchiveReader&) = delete;
  HostArchiveReader& operator=(const HostArchiveReader&) = delete;

  // Not reaped until now, so its id cannot have gone to another process.
  ~HostArchiveReader() override {
    socket_.Reset();
    running_reader.store(0, std::memory_order_release);
    kill(pid_, SIGKILL);
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  bool WriteWithHandle(std::string_view bytes, std::intptr_t handle) override {
    if (bytes.empty()) return false;
    int fd = static_cast<int>(handle);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof fd)] = {};
    iovec data{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof fd);
    std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    ssize_t sent;
    while ((sent = sendmsg(socket_.get(), &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (sent <= 0) return false;
    return Write(bytes.substr(static_cast<std::size_t>(sent)));
  }

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t sent = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  HelperRead Read(std::string& received, Clock::time_point deadline) override {
    for (;;) {
      char buffer[64 * 1024];
      ssize_t got = recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
        return HelperRead::kSome;
      }
      if (got == 0) return HelperRead::kEnded;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return HelperRead::kEnded;
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= std::chrono::milliseconds::zero()) return HelperRead::kTimedOut;
      pollfd wanted{socket_.get(), POLLIN, 0};
      poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    }
  }

 private:
  pid_t pid_;
  UniqueFd socket_;
};

}  // namespace

std::string ArchiveReaderPath() {
  std::string folder = RunningProgramFolder();
  if (folder.empty()) return {};
  for (std::string path : {folder + "/" + kArchiveReaderFromPrograms + "/" + kArchiveReaderName,
                           folder + "/" + kArchiveReaderName})
    if (IsProgram(path)) return path;
  return {};
}

std::unique_ptr<HelperProcess> HostArchiveReaderStarter::Start(const HelperLimits& limits) {
  if (!program_) program_ = ArchiveReaderPath();
  const std::string& program = *program_;
  if (program.empty()) return nullptr;
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return nullptr;
  UniqueFd ours(sockets[0]), theirs(sockets[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDOUT_FILENO);
  // It writes nothing there of its own (and a sanitizer build's warnings
  // on the allocations it refuses are none of the run's): a reader that
  // fails shows as one that ended without an answer.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults = SignalsToResetForChildren();
  sigaddset(&defaults, SIGXCPU);  // its processor-time limit must end it
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> words = {program, std::to_string(limits.memory_bytes),
                                    std::to_string(limits.processor_time.count()),
                                    std::to_string(getpid())};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid;
  int error;
  {
    // Remembered before a signal can end the run.
    SignalsHeld held(ending_signals::All());
    error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    if (error == 0) running_reader.store(pid, std::memory_order_release);
  }
  ending_signals::AddHook(KillRunningReader);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return nullptr;
  return std::make_unique<HostArchiveReader>(pid, std::move(ours));
}

}  // namespace quorvell
