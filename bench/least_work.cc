// The least work a whole run over some area folders needs, as a yardstick for
// the program: per folder, start one child and wait for it, see the folder's
// entries, and read its FILES.BBS once.
//
//   least_work true FOLDER...           child /bin/true; the folder is read
//                                       here with opendir/readdir
//   least_work stat FOLDER...           the same, and every entry is looked up
//                                       (fstatat), as a listing with sizes and
//                                       dates must
//   least_work doscmd DOSCMD FOLDER...  child DOSCMD /C dir FOLDER > ~~~~~~~~.~~~;
//                                       the listing it writes is read here
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

void RunAndWait(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child;
  if (int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ)) {
    errno = error;
    Fail(words[0]);
  }
  int status;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) Fail("waitpid");
}

std::size_t ReadWhole(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) Fail(path);
  static char buffer[65536];
  std::size_t total = 0;
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0; total += static_cast<std::size_t>(n))
    if (n < 0) Fail(path);
  close(fd);
  return total;
}

std::size_t CountEntries(const std::string& folder, bool look_up) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) Fail(folder);
  std::size_t count = 0;
  struct stat info;
  while (dirent* entry = readdir(dir)) {
    if (look_up && fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) Fail(entry->d_name);
    ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = args.empty() ? "" : args[0];
  bool with_doscmd = mode == "doscmd";
  std::size_t first_folder = with_doscmd ? 2 : 1;
  if (args.size() <= first_folder || (mode != "true" && mode != "stat" && !with_doscmd)) {
    std::fprintf(stderr,
                 "usage: least_work true|stat FOLDER... | least_work doscmd DOSCMD FOLDER...\n");
    return 2;
  }
  std::size_t entries = 0, bytes = 0;
  for (std::size_t i = first_folder; i < args.size(); ++i) {
    const std::string& folder = args[i];
    if (with_doscmd) {
      RunAndWait({args[1], "/C", "dir", folder, ">", "~~~~~~~~.~~~"});
      bytes += ReadWhole("~~~~~~~~.~~~");
    } else {
      RunAndWait({"/bin/true"});
      entries += CountEntries(folder, mode == "stat");
    }
    bytes += ReadWhole(folder + "/FILES.BBS");
  }
  // Printed so that none of the work can be left out.
  std::printf("%zu folders, %zu entries, %zu bytes read\n", args.size() - first_folder, entries,
              bytes);
  return 0;
}
