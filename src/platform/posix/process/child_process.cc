#include "platform/posix/process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/process/child_group.h"
#include "platform/posix/process/ending_signals.h"
#include "platform/posix/process/write_signals.h"
#include "platform/posix/signals_held.h"

extern char** environ;

namespace quorvell {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Without a pidfd the end of the program is seen by looking, so more often
// once its output has closed.
constexpr milliseconds kLongestPoll{1000};
constexpr milliseconds kPollAfterOutputClosed{10};

// Reads at most this much before looking at the clock again, so that a
// program that prints without pause is still held to its bound.
constexpr int kReadsPerDrain = 16;
// Time this process spends on one round besides the poll; more than this
// means it was stopped meanwhile.
constexpr milliseconds kRoundSlack{100};

class Child {
 public:
  Child(pid_t pid, int output_fd) : pid_(pid), output_fd_(output_fd) {
    // Through syscall: this glibc's <sys/pidfd.h> cannot be used from C++.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    End();
    if (pidfd_ >= 0) close(pidfd_);
    if (output_fd_ >= 0) close(output_fd_);
  }

  // Kills what is left of the group and reaps the leader, which stays
  // unreaped until its group is killed so that the group's id cannot have
  // been given to another process.
  void End() {
    if (reaped_) return;
    reaped_ = true;
    kill(-pid_, SIGKILL);
    child_group::Forget();
    int status;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  bool Exited() const {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }

  // Reads what is there without waiting; closes the pipe at its end.
  void Drain(const std::function<void(std::string_view)>& output) {
    char buffer[4096];
    for (int reads = 0; output_fd_ >= 0 && reads < kReadsPerDrain; ++reads) {
      ssize_t got = read(output_fd_, buffer, sizeof buffer);
      if (got > 0) {
        output(std::string_view(buffer, static_cast<std::size_t>(got)));
      } else if (got < 0 && errno == EAGAIN) {
        return;
      } else if (got == 0 || errno != EINTR) {
        close(output_fd_);
        output_fd_ = -1;
      }
    }
  }

  // Waits up to `longest` for output, the program's end or a wake.
  void Poll(milliseconds longest, const WaitWake& wake) {
    pollfd fds[3] = {{output_fd_, POLLIN, 0}, {pidfd_, POLLIN, 0}, {wake.fd, POLLIN, 0}};
    if (output_fd_ < 0 && pidfd_ < 0) longest = std::min(longest, kPollAfterOutputClosed);
    poll(fds, 3, static_cast<int>(longest.count()));  // EINTR: look again
    if (wake.fd >= 0 && (fds[2].revents & POLLIN)) {
      unsigned char drained[64];
      while (read(wake.fd, drained, sizeof drained) > 0) {
      }
      if (wake.on_wake) wake.on_wake();
    }
  }

 private:
  pid_t pid_;
  int output_fd_;
  int pidfd_ = -1;
  bool reaped_ = false;
};

}  // namespace

ChildRun RunChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                         milliseconds bound,
                         const std::function<void(std::string_view bytes)>& output,
                         const WaitWake& wake,
                         const std::vector<std::string>& added_environment) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> added = added_environment;
  std::vector<char*> envp;
  for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
  for (std::string& variable : added) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {errno, false};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults = SignalsToResetForChildren();
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid;
  int error;
  {
    // The signals that end the run wait until the group is remembered, so
    // that none can end the run between the start and the remembering.
    SignalsHeld ending(ending_signals::All());
    posix_spawnattr_setsigmask(&attributes, &ending.before());
    error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (error == 0) child_group::Remember(pid);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (error != 0) {
    close(pipe_fds[0]);
    return {error, false};
  }

  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  Child child(pid, pipe_fds[0]);
  // Time is read from the clock against a deadline, never summed from rounds
  // cut to whole milliseconds: a program that prints more often than once a
  // millisecond makes rounds that would each count as nothing.
  Clock::time_point deadline = Clock::now() + bound;
  ChildRun run;
  for (;;) {
    Clock::time_point start = Clock::now();
    child.Drain(output);
    if (child.Exited()) break;
    Clock::time_point now = Clock::now();
    if (now >= deadline) {
      run.killed_at_bound = true;
      break;
    }
    milliseconds longest = std::min(std::chrono::ceil<milliseconds>(deadline - now), kLongestPoll);
    child.Poll(longest, wake);
    // A round longer than it can take means this process was stopped; the
    // time stopped does not count.
    Clock::duration took = Clock::now() - start;
    if (took > longest + kRoundSlack) deadline += took - (longest + kRoundSlack);
  }
  child.End();
  // What it printed last, and what the rest of its group printed before it
  // was killed.
  for (int round = 0; round < kReadsPerDrain; ++round) child.Drain(output);
  return run;
}

}  // namespace quorvell
