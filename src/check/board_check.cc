#include "check/board_check.h"

#include "area/area_config.h"
#include "failure/area_failures.h"
#include "failure/stages.h"
#include "listing/batch_description.h"
#include "platform/failure.h"
#include "screen/screen.h"

namespace quorvell {

namespace {

// A check shows no screen and reads no keys: it runs as a /B run would.
class NoDisplay : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Bell() override {}
};

class NoKeyboard : public Keyboard {
 public:
  Key NextKey() override { Raise(kDeviceIoError); }
};

// The program COMSPEC names, never started: the run would meet what this
// user meets starting it (found, a regular file it may run), and then the
// built-in interpreter lists the folder in memory, as without COMSPEC.
class CheckedInterpreter : public CommandInterpreter {
 public:
  CheckedInterpreter(FileService& board, BuiltInInterpreter& listing)
      : board_(board), listing_(listing) {}
  void Run(std::string_view program, std::string_view tail) override {
    if (auto refused = board_.WouldRefuse(program, FileChange::kStart)) RaiseDosFault(*refused);
    listing_.Run(tail);
  }

 private:
  FileService& board_;
  BuiltInInterpreter& listing_;
};

}  // namespace

long BoardReport::FindingCount() const {
  long count = 0;
  for (const AreaReport& area : areas) count += static_cast<long>(area.findings.size());
  return count;
}

long BoardReport::FilesToAdd() const {
  long count = 0;
  for (const AreaReport& area : areas) count += area.files_to_add;
  return count;
}

BoardReport CheckBoard(FileService& board, const DosNames& names, const Environment& environment,
                       ArchiveService& archives) {
  DryRunFiles files(board);
  RecordedDiagnostics diagnostics;  // the check words its own findings
  BuiltInDir listing(files, names, diagnostics);
  CheckTools tools{files, listing, board, diagnostics};
  NoDisplay display;
  NoKeyboard keyboard;
  Screen screen(display, keyboard);
  CheckedInterpreter interpreter(board, listing);
  RunState run(screen, files, interpreter, listing, environment, diagnostics, DiscardedRunLog(),
               archives);
  run.run_mode = RunMode::kBatch;
  ReadDescriptionSetting(run);
  ReadAreaErrorsSetting(run);
  run.upload_rules = ReadUploadRules(run.environment, run.diagnostics);

  BoardReport report;
  report.setup_notes = diagnostics.lines;
  for (int area = kFirstArea; area <= kLastArea; ++area) {
    run.area_index = area;
    run.area_number_text = AreaNumberText(area);
    AreaReport area_report{area, std::nullopt, {}, 0};
    try {
      run.routine_name = stage::kOpenSystem;
      try {
        run.channels.OpenForReading(kAreaConfigChannel, AreaConfigFileName(run.area_number_text));
      } catch (const Failure& failure) {
        if (failure.number() == kFileNotFound) {
          ++report.areas_without_config;
          continue;
        }
        // The area-file handler passes other errors on under its own name.
        run.routine_name = stage::kHandler;
        throw;
      }
      run.routine_name = stage::kCreateFileDir;
      run.area_path = ReadAreaPath(run.channels, kAreaConfigChannel);
    } catch (const Failure& failure) {
      area_report.findings.push_back(StopFinding(run, failure));
      report.areas.push_back(std::move(area_report));
      run.channels.CloseAll();
      continue;
    }
    if (run.area_path.empty()) {
      ++report.areas_with_empty_path;
    } else {
      area_report.area_path = run.area_path;
      CheckArea(run, tools, area_report);
      report.areas.push_back(std::move(area_report));
    }
    run.channels.CloseAll();
  }
  return report;
}

}  // namespace quorvell
