// quorv200_faults: the program with the fault layers of a test plan put over
// its file services, its reading of folders and its display (see
// faults/fault_plan.h). Test use only.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "faults/fault_plan.h"
#include "faults/faulty_display.h"
#include "faults/faulty_files.h"
#include "faults/faulty_folders.h"
#include "run/entry.h"

int main(int argc, char** argv) {
  using namespace quorvell::faults;
  const char* text = std::getenv(kFaultPlanVariable);
  std::string problem;
  std::optional<FaultPlan> plan = ParseFaultPlan(text ? text : "", problem);
  if (!plan) {
    std::fprintf(stderr, "quorv200_faults: %s: %s\n", kFaultPlanVariable, problem.c_str());
    return 2;
  }
  quorvell::HostHooks hooks;
  hooks.wrap_files = [&](quorvell::FileService& host) {
    return std::make_unique<FaultyFileService>(host, *plan);
  };
  hooks.wrap_display = [&](quorvell::Display& host) {
    return std::make_unique<FaultyDisplay>(host, *plan);
  };
  hooks.wrap_folder_reader = [&](quorvell::FolderReader& host) {
    return std::make_unique<FaultyFolderReader>(host, *plan);
  };
  hooks.look_up_delay = plan->look_up_delay;
  return quorvell::RunOnHost(argc, argv, hooks);
}
