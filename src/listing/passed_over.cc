/*
 * Decides for one file key whether the run skips it, trying the checks in a fixed order in which
 * the first match wins. WhyPassedOver only returns the verdict. PassesOver calls it, logs or
 * reports according to the kind, then appends the verdict to run.passed_over, so calling it twice
 * for a skipped key records that key twice.
 */
#include "listing/passed_over.h"

#include "area/area_config.h"
#include "listing/area_files.h"
#include "listing/listing_findings.h"
#include "listing/listing_keys.h"
#include "listing/upload_rules.h"
#include "run/run_log_events.h"
#include "run/run_state.h"

namespace quorvell {

std::optional<PassedOver> WhyPassedOver(RunState& run, std::string_view name_key) {
  auto over = [&](PassedOverKind kind, std::string reason = {}) {
    return PassedOver{kind, Text(name_key), std::move(reason)};
  };
  if (run.listing_keys.ListsByFirstWord(name_key)) return over(PassedOverKind::kListed);
  Text name = FileNameOfKey(name_key);
  const UploadRules& rules = run.upload_rules;
  if (auto reason = LeftOutByName(rules, name)) return over(PassedOverKind::kLeftOut, *reason);
  // Its line would read back as no file's, and the file be added again on
  // every run.
  if (!IsNameLine(name_key)) return over(PassedOverKind::kUnlistable);
  // Facts are looked up last, and only when a rule needs them, so a name settled by the checks
  // above costs no lookup.
  if (rules.LooksAtFiles()) {
    if (auto reason = LeftOutByFacts(rules, AreaFiles(run).Facts(name), run.began))
      return over(PassedOverKind::kLeftOut, *reason);
  }
  return std::nullopt;
}

bool PassesOver(RunState& run, std::string_view name_key) {
  std::optional<PassedOver> over = WhyPassedOver(run, name_key);
  if (!over) return false;
  switch (over->kind) {
    case PassedOverKind::kLeftOut:
      LogFileLeftOut(run, name_key, over->reason);
      break;
    case PassedOverKind::kUnlistable:
      run.diagnostics.Report(AreaDiagnostic(run.area_index, UpperCase(FilesBbsName(run.area_path)),
                                            UnlistableFinding(FileNameOfKey(name_key))));
      break;
    case PassedOverKind::kListed:
      break;
  }
  // The move has to follow the switch, which still reads over->reason for the log.
  run.passed_over.push_back(std::move(*over));
  return true;
}

}  // namespace quorvell
