#include "platform/dir/built_in_dir.h"

namespace quorvell {

namespace {

// The outcomes after which there is no listing file to read.
bool LeavesNoListing(DirOutcome outcome) {
  return outcome != DirOutcome::kListed && outcome != DirOutcome::kNothingListed;
}

}  // namespace

void BuiltInDir::Run(std::string_view tail) {
  ran_ = true;
  fault_.reset();
  left_out_.clear();
  twins_.clear();
  outcome_ = RunDirCommand(TailWords(tail), files_, names_, &fault_, &left_out_, &twins_);
  std::string_view message = ScreenMessage(outcome_);
  if (!message.empty() && !LeavesNoListing(outcome_)) diagnostics_.Report(message);
}

std::optional<FailureDetails> BuiltInDir::ListingTrouble() const {
  if (!ran_) return std::nullopt;
  // A folder found but not read: its listing says "File not found".
  if (outcome_ == DirOutcome::kNothingListed && fault_ && fault_->reason)
    return FailureDetails{.reason = "its folder could not be read (" + std::string(fault_->reason) +
                                    ")"};
  if (!LeavesNoListing(outcome_)) return std::nullopt;
  FailureDetails trouble;
  trouble.reason = std::string(ScreenMessage(outcome_));
  if (fault_ && fault_->reason) trouble.reason += " (" + std::string(fault_->reason) + ")";
  if (outcome_ == DirOutcome::kNotCreated)
    trouble.todo = "give the run's user write access to the system folder";
  else if (outcome_ == DirOutcome::kDiskFull)
    trouble.todo = "make room on the system folder's disk";
  // The system folder, where every area's listing goes.
  trouble.run_wide = true;
  return trouble;
}

std::optional<std::vector<CaseTwin>> BuiltInDir::CaseTwinsListed() const {
  if (!listed()) return std::nullopt;
  return twins_;
}

}  // namespace quorvell
