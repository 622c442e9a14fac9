/*
 * Decides whether a failure in one area ends the sweep or is passed over, and words the line that
 * names the failed areas. ReadAreaErrorsSetting has to run first, since PassesOverArea relies on
 * the flag it stores in the run. Run-wide failures and lack of memory are never passed over.
 */
#include "failure/area_failures.h"

#include "run/run_state.h"

namespace quorvell {

void ReadAreaErrorsSetting(RunState& run) {
  // Set first, so that an unset, empty or unknown value leaves stop in force.
  run.continue_after_area_errors = false;
  std::optional<std::string> value = run.environment.Get(kAreaErrorsSetting);
  if (!value || value->empty() || UpperCase(*value) == "STOP") return;
  if (UpperCase(*value) == "CONTINUE") {
    run.continue_after_area_errors = true;
    return;
  }
  run.diagnostics.Report(std::string(kAreaErrorsSetting) + "=" + *value +
                         " is not a known setting (only stop and continue are); stop holds");
}

bool IsAreasOwn(const Failure& failure) {
  return !failure.run_wide() && failure.number() != kOutOfMemory;
}

bool PassesOverArea(const RunState& run, const Failure& failure) {
  return run.continue_after_area_errors && IsAreasOwn(failure);
}

std::string FailedAreasLine(const std::vector<int>& areas) {
  std::string numbers;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    // Only the last number is joined with "and": 3, 5 and 9 give "areas 3, 5 and 9 failed".
    if (i > 0) numbers += i + 1 == areas.size() ? " and " : ", ";
    numbers += std::to_string(areas[i]);
  }
  bool one = areas.size() == 1;
  return (one ? "area " : "areas ") + numbers + " failed" +
         ", and the sweep went on past " + (one ? "it" : "them") + " (" + kAreaErrorsSetting +
         "=continue)";
}

}  // namespace quorvell
