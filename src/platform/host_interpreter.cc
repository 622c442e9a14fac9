/*
 * Starts a program with the words of the tail as its arguments and waits until it has ended. A
 * failed start is raised as an error number, while the exit status is collected but not used.
 */
#include "platform/host_interpreter.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "platform/host_faults.h"
#include "platform/host_file_service.h"

extern char** environ;

namespace quorvell {

int ErrorNumberForSpawnError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kPathFileAccessError;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return kOutOfMemory;
    default:
      return kOtherDeviceFailure;
  }
}

void HostCommandInterpreter::Run(std::string_view program, std::string_view tail) {
  std::string path = HostPathOrRaise(names_, program);
  std::vector<std::string> words{path};
  std::string word;
  for (char c : tail) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no promised content, so it is emptied before the next word.
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not change until the spawn is done.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t child;
  int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns its error instead of setting errno.
  if (error == ENOENT) {
    // A missing folder on the way is "path not found", not a missing file.
    std::string folder = path.substr(0, path.find_last_of('/'));
    struct stat info;
    if (!folder.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
      Raise(kPathNotFound);
  }
  if (error != 0) Raise(ErrorNumberForSpawnError(error));
  int status;
  // A signal can interrupt the wait, which then starts again.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace quorvell
