// Test boards in temporary folders, and runs of the installed binaries on
// them, for the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell::testing {

// While it lives, the process's current directory is `folder`; then back.
class InFolder {
 public:
  explicit InFolder(const std::string& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  int back_;
};

// A fresh folder under $TMPDIR, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An area configuration record: 164 bytes of other settings (no CR, 26 or
// NUL among them), the path, a NUL, and more settings after the field.
std::string ConfigRecord(std::string_view area_path);

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
void MakeFolders(const std::string& path);

// $QUORVELL_TEST_PREFIX/bin/<name>: the installed binaries under test.
std::string InstalledBinary(const std::string& name);
// $QUORVELL_BUILD_DIR/<name>: a program of this build that is never
// installed (the fault build, the stand-in interpreters).
std::string BuildBinary(const std::string& name);
// $QUORVELL_SOURCE_DIR.
std::string SourceDir();
// The program's path on $PATH, empty when it is not there.
std::string OnPath(const std::string& program);

struct RunResult {
  int exit_status = -1;    // -1 when killed by a signal or timed out
  int signal = 0;          // the signal that ended it, if any
  bool timed_out = false;
  std::string output;      // standard output
  std::string errors;      // standard error
};

struct RunOptions {
  std::string working_directory;
  // Added to (or replacing in) the test's own environment, or to an empty
  // one with `empty_environment` (as `env -i`, or cron, starts a program).
  std::map<std::string, std::string> environment;
  std::vector<std::string> unset;
  bool empty_environment = false;
  // Standard output to /dev/null instead of being kept, as a crontab line
  // with ">/dev/null" has it.
  bool discard_output = false;
  int timeout_seconds = 60;
  // Without a controlling terminal (setsid), as a scheduled run would be.
  bool detach_from_terminal = true;
};

// The lines of `text` (a program's output, a log), each ended by LF; a last
// line without one counts too.
std::vector<std::string> TextLines(std::string_view text);

// Runs `program` with `arguments`, standard input from /dev/null, and
// collects both outputs.
RunResult Run(const std::string& program, const std::vector<std::string>& arguments,
              const RunOptions& options);

// Starts `program` in the background, standard input, output and error on
// /dev/null (no timeout: the caller waits for it or kills it). Its pid, or -1
// when it cannot start.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const RunOptions& options);

// Every file under `root` with its bytes, and every folder.
std::map<std::string, std::string> TreeOf(const std::string& root);

// A board: a system folder with the area configuration files and, beside
// it, drive C holding the area folders. Areas are named on drive C.
class Board {
 public:
  Board();
  const std::string& root() const { return dir_.path(); }
  std::string system_dir() const { return root() + "/bbs"; }
  std::string drive_c() const { return root() + "/c"; }

  // Writes system<N>.bbs naming `dos_path` (e.g. "C:\\FILES\\GAMES").
  void SetAreaPath(int area, std::string_view dos_path);
  void SetAreaRecord(int area, std::string_view record_bytes);
  // The host folder of a path on drive C, e.g. "FILES/GAMES"; created.
  std::string Folder(std::string_view relative);
  // A file in a folder of drive C with the given bytes.
  void PutFile(std::string_view relative_path, std::string_view bytes = "x");

  // `options` for a run on this board: in the system folder, with
  // QUORVELL_DRIVE_C and TZ=UTC set and COMSPEC unset (so the program lists
  // the folders itself), unless `options` say otherwise.
  RunOptions OnBoard(RunOptions options) const;

  // quorv200 with the switch, run OnBoard.
  RunResult RunQuorv(const std::vector<std::string>& arguments,
                     RunOptions options = {}) const;
  // The same, started in the background (see Start).
  pid_t StartQuorv(const std::vector<std::string>& arguments, RunOptions options = {}) const;
  // quorvell-check, the same way.
  RunResult RunCheck(RunOptions options = {}) const;
  // What quorvell-check writes first on standard error, OnBoard: the
  // setting of drive C, from the environment.
  std::string CheckSettingLines() const;

 private:
  TempDir dir_;
};

std::string ConfigFileName(int area);

}  // namespace quorvell::testing
