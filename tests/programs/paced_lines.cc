// quorvell_paced_lines US SECONDS: a stand-in interpreter for the tests that
// prints a short line every US microseconds (0: without pause) until SECONDS
// have passed, then ends. Test use only.
#include <time.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  long pause_us = std::strtol(argv[1], nullptr, 10);
  long seconds = std::strtol(argv[2], nullptr, 10);
  timespec start, now;
  clock_gettime(CLOCK_MONOTONIC, &start);
  static const char kLine[] = "paced line of a stand-in interpreter\n";
  for (;;) {
    if (write(STDOUT_FILENO, kLine, sizeof kLine - 1) < 0) return 1;
    if (pause_us > 0) {
      timespec pause{pause_us / 1'000'000, (pause_us % 1'000'000) * 1000};
      nanosleep(&pause, nullptr);
    }
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec - start.tv_sec >= seconds) return 0;
  }
}
