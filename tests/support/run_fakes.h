// A whole run on fakes: files held in memory, an interpreter that only
// records its calls, the fake display and keyboard, and the run's state.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_service.h"
#include "platform/interpreter.h"
#include "platform/run_log.h"
#include "run/run_state.h"
#include "screen/screen.h"
#include "support/fixed_environment.h"
#include "support/in_process_archives.h"
#include "support/screen_fakes.h"

namespace quorvell::testing {

// Files by the exact name the program opens them under (its channels pass
// names upper-cased). A missing file raises 53 when opened for reading.
// Folders for DIR by the exact name it reads them under.
class FakeFileService : public FileService {
 public:
  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;
  bool Remove(std::string_view dos_name) override;
  std::variant<FolderContents, DosFault> ReadFolder(std::string_view dos_folder,
                                                    const NameFilter& wanted) override;
  std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(
      std::string_view dos_name) override;
  std::optional<std::vector<std::string>> FolderNames(std::string_view dos_folder) override;
  std::optional<FileFacts> Facts(std::string_view dos_name) override {
    auto found = facts.find(std::string(dos_name));
    if (found == facts.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, std::string> files;
  // What Facts gives, by the exact name asked for.
  std::map<std::string, FileFacts> facts;
  // Opening one of these names raises its error number instead.
  std::map<std::string, int> open_errors;
  std::vector<std::string> opened_for_reading;
  std::vector<std::string> opened_for_appending;
  // Names removed, in order; a name in `unremovable` stays and fails.
  std::vector<std::string> removed;
  std::set<std::string> unremovable;
  // Called with the name before each open is looked at.
  std::function<void(const std::string& name)> on_open;
  // A folder not here is not found; reading one in `folder_faults` fails
  // with its fault, as a read that stops part way does.
  std::map<std::string, FolderContents> folders;
  std::map<std::string, DosFault> folder_faults;
};

// Both interpreters in one; a run of the built-in one is recorded as the
// program "(built-in)".
class FakeInterpreter : public CommandInterpreter, public BuiltInInterpreter {
 public:
  void Run(std::string_view program, std::string_view tail) override {
    runs.push_back(std::string(program) + " " + std::string(tail));
    if (on_run) on_run(tail);
  }
  void Run(std::string_view tail) override { Run("(built-in)", tail); }
  std::vector<std::string> runs;
  std::function<void(std::string_view tail)> on_run;
};

struct FakeRun {
  FakeDisplay display;
  ScriptedKeyboard keyboard;
  Screen screen{display, keyboard};
  FakeFileService files;
  FakeInterpreter interpreter;
  // Drive C is mapped, as on every board.
  FixedEnvironment environment{{{"COMSPEC", "C:\\COMMAND.COM"}, {"QUORVELL_DRIVE_C", "/c"}}};
  RecordedDiagnostics diagnostics;
  RecordedRunLog log;
  // As on the host: every line also goes to the log.
  LoggedDiagnostics logged{diagnostics, log};
  InProcessArchives archives;
  RunState state{screen, files, interpreter, interpreter, environment, logged, log, archives};

  int Run(std::string_view command_tail);
  // The row as shown, trailing blanks removed.
  std::string Row(int row) const;
};

// The row's text without its trailing blanks.
std::string TrimmedRow(const Screen& screen, int row);

}  // namespace quorvell::testing
