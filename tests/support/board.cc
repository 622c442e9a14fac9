/*
 * Gives end-to-end tests a board on disk and the means to run programs on it. A Board keeps its
 * system folder and drive C inside one TempDir, and OnBoard turns that layout into the directory
 * and environment of a run. Run and Start both launch through Spawn: Start returns at once with
 * the pid, while Run collects the output through pipes under a deadline and then reaps the child.
 * The installed and built binaries are found through environment variables, which must be set
 * before the tests start.
 */
#include "support/board.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace quorvell::testing {

namespace fs = std::filesystem;

// An unset or empty TMPDIR means /tmp. mkdtemp replaces the X's in the buffer itself, so the path
// is kept only after the call.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvell-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// Errors go to `ignored` because a destructor must not throw. Permissions are added before the
// increment, as it is the increment that opens the folder and descends into it.
TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// For "C:\FILES" (8 characters) the NUL is at offset 172, zeros fill up to 204, and 96 more bytes
// make 300. A path of up to 39 characters fits the 40-byte field with its NUL; a longer one is not
// cut but pushes the tail back, so 50 characters give 311 bytes.
std::string ConfigRecord(std::string_view area_path) {
  std::string record;
  for (int i = 0; i < 164; ++i) record.push_back(static_cast<char>('A' + i % 26));
  record.append(area_path);
  record.push_back('\0');
  while (record.size() < 164 + 40) record.push_back('\0');
  for (int i = 0; i < 96; ++i) record.push_back(static_cast<char>(1 + i % 9));
  return record;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since writing to such a stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty; FileExists tells a missing file from an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

// The old directory is held by descriptor, opened before the change, so the way back does not
// depend on its path. The current directory belongs to the whole process, so nested objects must
// end in reverse order.
InFolder::InFolder(const std::string& folder) : back_(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

InFolder::~InFolder() {
  if (back_ >= 0) {
    // A destructor cannot report this by throwing, and going on would run later tests in the wrong
    // folder.
    if (fchdir(back_) != 0) std::abort();
    close(back_);
  }
}

void MakeFolders(const std::string& path) { fs::create_directories(path); }

std::string InstalledBinary(const std::string& name) {
  const char* prefix = std::getenv("QUORVELL_TEST_PREFIX");
  if (!prefix) throw std::runtime_error("QUORVELL_TEST_PREFIX is not set (run through ctest)");
  return std::string(prefix) + "/bin/" + name;
}

std::string BuildBinary(const std::string& name) {
  const char* dir = std::getenv("QUORVELL_BUILD_DIR");
  if (!dir) throw std::runtime_error("QUORVELL_BUILD_DIR is not set (run through ctest)");
  return std::string(dir) + "/" + name;
}

std::string SourceDir() {
  const char* dir = std::getenv("QUORVELL_SOURCE_DIR");
  return dir ? dir : ".";
}

namespace {

// Makes a single read of up to 65536 bytes, so call it only once poll has reported the descriptor.
// End of file or an error clears `open`; an interrupted read leaves it set, and the next round
// tries again.
void ReadAvailable(int fd, std::string& into, bool& open) {
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0)
    into.append(buffer, static_cast<std::size_t>(got));
  else if (got == 0 || errno != EINTR)
    open = false;
}

// The program's words and environment as posix_spawn takes them: the test's
// own environment with `options` applied.
class SpawnWords {
 public:
  // Later steps win: inherited variables, then `environment`, then `unset`, which removes a name
  // even if `environment` has just set it. The map keeps one value for each name.
  SpawnWords(const std::string& program, const std::vector<std::string>& arguments,
             const RunOptions& options) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e && !options.empty_environment; ++e) {
      std::string entry = *e;
      auto eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : options.environment) env[name] = value;
    for (const auto& name : options.unset) env.erase(name);
    for (const auto& [name, value] : env) env_strings_.push_back(name + "=" + value);
    // Pointers are taken only once the vector is full, because growing it would move the strings
    // and leave earlier pointers dangling. The same holds for the words below, and the object must
    // outlive the spawn call.
    for (auto& s : env_strings_) envp_.push_back(s.data());
    envp_.push_back(nullptr);

    words_.push_back(program);
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (auto& w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
  }
  char* const* argv() { return argv_.data(); }
  char* const* envp() { return envp_.data(); }

 private:
  std::vector<std::string> env_strings_, words_;
  std::vector<char*> envp_, argv_;
};

// Spawns with standard input from /dev/null and standard output and error on
// `out` and `err` (opened from /dev/null when -1); -1 when it cannot start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const RunOptions& options, int out, int err) {
  SpawnWords words(program, arguments, options);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // dup2 leaves descriptor 1 open across exec, while the pipe's own close-on-exec descriptors
  // disappear there.
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (err >= 0)
    posix_spawn_file_actions_adddup2(&actions, err, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The directory changes in the child before exec, so a relative `program` is looked up from the
  // new directory.
  if (!options.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.detach_from_terminal) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  // posix_spawn returns the error number itself and does not search PATH.
  int error =
      posix_spawn(&child, program.c_str(), &actions, &attributes, words.argv(), words.envp());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

}  // namespace

pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const RunOptions& options) {
  return Spawn(program, arguments, options, -1, -1);
}

RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  RunResult result;
  pid_t child =
      Spawn(program, arguments, options, options.discard_output ? -1 : out_pipe[1], err_pipe[1]);
  // The parent must drop its write ends, or the reads below would never see end of file. With
  // discard_output no one else holds the output pipe, so it ends at once.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A failed start is reported in the result, not thrown: exit_status stays -1 and `errors` names
  // the program.
  if (child < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    result.errors = "cannot start " + program;
    return result;
  }

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool out_open = true, err_open = true;
  // Both pipes are drained together, since a child blocked on one full pipe would never finish the
  // other. The loop lasts until every holder of the write ends has closed them, including any
  // process the child leaves behind.
  while (out_open || err_open) {
    // poll skips a negative descriptor and reports no events for it, so a finished stream drops
    // out.
    pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                     {err_open ? err_pipe[0] : -1, POLLIN, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    // On a timeout or an interrupted call the loop goes round again and works out the remaining
    // time afresh.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    // Any event counts, not just POLLIN, because a closed pipe may report only a hang-up, and the
    // read then finds the end.
    if (fds[0].revents) ReadAvailable(out_pipe[0], result.output, out_open);
    if (fds[1].revents) ReadAvailable(err_pipe[0], result.errors, err_open);
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // After a timeout kill the exit status stays -1 and `signal` is normally SIGKILL.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a": a final LF starts no further line.
// Both min calls handle a last line without LF, where find returns npos.
std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// Area 0 has no number in its name; area 2 gives "system2.bbs".
std::string ConfigFileName(int area) {
  return area == 0 ? "system.bbs" : "system" + std::to_string(area) + ".bbs";
}

Board::Board() {
  MakeFolders(system_dir());
  MakeFolders(drive_c());
}

void Board::SetAreaPath(int area, std::string_view dos_path) {
  SetAreaRecord(area, ConfigRecord(dos_path));
}

// The bytes are written as given, so a test can also supply a record that ConfigRecord would not
// make.
void Board::SetAreaRecord(int area, std::string_view record_bytes) {
  WriteFile(system_dir() + "/" + ConfigFileName(area), record_bytes);
}

std::string Board::Folder(std::string_view relative) {
  std::string path = drive_c() + "/" + std::string(relative);
  MakeFolders(path);
  return path;
}

void Board::PutFile(std::string_view relative_path, std::string_view bytes) {
  std::string path = drive_c() + "/" + std::string(relative_path);
  MakeFolders(fs::path(path).parent_path());
  WriteFile(path, bytes);
}

RunOptions Board::OnBoard(RunOptions options) const {
  if (options.working_directory.empty()) options.working_directory = system_dir();
  // emplace keeps an existing value, so the caller's own settings win over these.
  options.environment.emplace("QUORVELL_DRIVE_C", drive_c());
  options.environment.emplace("TZ", "UTC");
  // Unsetting is applied last in SpawnWords, so a COMSPEC the caller supplied must stay off that
  // list or it would be erased.
  if (!options.environment.count("COMSPEC")) options.unset.push_back("COMSPEC");
  return options;
}

RunResult Board::RunQuorv(const std::vector<std::string>& arguments, RunOptions options) const {
  return Run(InstalledBinary("quorv200"), arguments, OnBoard(std::move(options)));
}

pid_t Board::StartQuorv(const std::vector<std::string>& arguments, RunOptions options) const {
  return Start(InstalledBinary("quorv200"), arguments, OnBoard(std::move(options)));
}

std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  std::size_t start = 0;
  // With "/bin::/usr/bin" the parts are 0 to 4, an empty one at 5, which is skipped, and 6 to 14;
  // `start` then becomes 15 and the loop ends.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

RunResult Board::RunCheck(RunOptions options) const {
  return Run(InstalledBinary("quorvell-check"), {}, OnBoard(std::move(options)));
}

std::string Board::CheckSettingLines() const {
  // Built from the same drive_c() that OnBoard passes, so it does not fit a run whose options name
  // another drive.
  return "quorvell-check: setting QUORVELL_DRIVE_C=" + drive_c() + ", from the environment\n";
}

std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = entry.path().lexically_relative(root).string();
    // Keys are relative to the root, so trees under different roots compare equal when their
    // contents do. Whatever is not a regular file is marked as a folder.
    tree[name] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "(folder)";
  }
  return tree;
}

}  // namespace quorvell::testing
