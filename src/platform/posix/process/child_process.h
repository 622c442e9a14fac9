// A program started directly (posix_spawn, no shell) in a process group of
// its own, so it never stops on the terminal; its input is /dev/null, its
// output and errors come through a pipe drained while the run waits, and it
// is killed with its whole group when it runs past a bound.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wait_wake.h"

namespace quorvell {

struct ChildRun {
  int spawn_error = 0;  // the errno of a program that could not start
  bool killed_at_bound = false;
};

// Waits for `path` started with `arguments` (the first being its own name)
// and the program's environment. `output` gets what it prints, in pieces as
// they come. The bound counts the time this process spends waiting, not
// time it spends stopped (Ctrl-Z). When the program ends, what is left of
// its group goes with it: nothing it started outlives the call. `wake` is
// looked after while it waits. `added_environment` (NAME=value) comes after
// the program's environment.
ChildRun RunChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds bound,
                         const std::function<void(std::string_view bytes)>& output,
                         const WaitWake& wake = {},
                         const std::vector<std::string>& added_environment = {});

}  // namespace quorvell
