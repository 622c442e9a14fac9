// Runs one command and appends its wall time and peak resident memory to a
// file, for scripts/bench-runs.sh: the kernel's own accounting of the child,
// without the shell's start or a time(1) that the machine may lack.
//
//   timed_run RESULTS COMMAND [ARG...]   appends "MICROSECONDS PEAK_KIB\n"
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: timed_run RESULTS COMMAND [ARG...]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child;
  if (int error = posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ)) {
    errno = error;
    std::perror(argv[2]);
    return 2;
  }
  int status;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) {
      std::perror("wait4");
      return 2;
    }
  auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  std::FILE* results = std::fopen(argv[1], "a");
  if (!results) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(results, "%lld %ld\n", static_cast<long long>(wall.count()), usage.ru_maxrss);
  std::fclose(results);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
