#include "check/board_check.h"

#include "area/area_config.h"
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

// Never started: the check's environment names no interpreter.
class NoInterpreter : public CommandInterpreter {
 public:
  void Run(std::string_view, std::string_view) override { Raise(kFileNotFound); }
};

// The host's environment without COMSPEC, so that folders are listed by the
// built-in interpreter, which for a check lists in memory.
class CheckEnvironment : public Environment {
 public:
  explicit CheckEnvironment(const Environment& host) : host_(host) {}
  std::optional<std::string> Get(const std::string& name) const override {
    if (name == "COMSPEC") return std::nullopt;
    return host_.Get(name);
  }

 private:
  const Environment& host_;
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

BoardReport CheckBoard(FileService& board, const DosNames& names, const Environment& environment) {
  DryRunFiles files(board);
  RecordedDiagnostics diagnostics;  // the check words its own findings
  BuiltInDir listing(files, names, diagnostics);
  CheckTools tools{files, listing, board, diagnostics};
  CheckEnvironment check_environment(environment);
  NoDisplay display;
  NoKeyboard keyboard;
  Screen screen(display, keyboard);
  NoInterpreter no_interpreter;
  RunState run(screen, files, no_interpreter, listing, check_environment, diagnostics);
  run.run_mode = RunMode::kBatch;
  ReadDescriptionSetting(run);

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
      area_report.findings.push_back(StopFinding(run, failure.number()));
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
