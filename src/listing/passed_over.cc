#include "listing/passed_over.h"

#include "area/area_config.h"
#include "listing/area_files.h"
#include "listing/listing_findings.h"
#include "listing/listing_keys.h"
#include "listing/upload_rules.h"
#include "run/run_log_events.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

bool PassOver(RunState& run, PassedOverKind kind, std::string_view name_key,
              std::string reason = {}) {
  run.passed_over.push_back({kind, Text(name_key), std::move(reason)});
  return true;
}

bool LeaveOut(RunState& run, std::string_view name_key, std::string reason) {
  LogFileLeftOut(run, name_key, reason);
  return PassOver(run, PassedOverKind::kLeftOut, name_key, std::move(reason));
}

}  // namespace

bool PassesOver(RunState& run, std::string_view name_key) {
  if (run.listing_keys.ListsByFirstWord(name_key))
    return PassOver(run, PassedOverKind::kListed, name_key);
  Text name = FileNameOfKey(name_key);
  const UploadRules& rules = run.upload_rules;
  if (auto reason = LeftOutByName(rules, name)) return LeaveOut(run, name_key, *reason);
  // Its line would read back as no file's, and the file be added again on
  // every run.
  if (!IsNameLine(name_key)) {
    run.diagnostics.Report(AreaDiagnostic(run.area_index, UpperCase(FilesBbsName(run.area_path)),
                                          UnlistableFinding(name)));
    return PassOver(run, PassedOverKind::kUnlistable, name_key);
  }
  if (rules.LooksAtFiles()) {
    if (auto reason = LeftOutByFacts(rules, AreaFiles(run).Facts(name), run.began))
      return LeaveOut(run, name_key, *reason);
  }
  return false;
}

}  // namespace quorvell
