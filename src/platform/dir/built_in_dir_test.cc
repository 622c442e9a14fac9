/*
 * Runs BuiltInDir over fake file services and checks what ListingTrouble says before a command,
 * after a refused listing file and after an unreadable folder. The names, diagnostics and files
 * are declared before the BuiltInDir, which keeps references to them and so must not outlive them.
 * ListingTrouble speaks of the latest Run alone.
 */
#include "platform/dir/built_in_dir.h"

#include <gtest/gtest.h>

#include "support/fixed_environment.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeFileService;
using testing::LookupOf;

// A system folder this user may not write: the listing file is refused.
class RefusingFiles : public FakeFileService {
 public:
  std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(std::string_view) override {
    return DosFault::Code(kDosAccessDenied).Because("permission denied");
  }
};

TEST(BuiltInDir, ItsMessageForAListingFileItCouldNotWriteIsKeptForTheFailure) {
  DosNames names(LookupOf({{"QUORVELL_DRIVE_C", "/c"}}), "/bbs");
  RecordedDiagnostics diagnostics;
  RefusingFiles files;
  BuiltInDir dir(files, names, diagnostics);
  EXPECT_FALSE(dir.ListingTrouble()) << "nothing run yet (COMSPEC names the interpreter)";

  // The reason expected below joins the screen message with the fault's own reason in parentheses.
  dir.Run("/C dir C:\\UP > ~~~~~~~~.~~~");
  std::optional<FailureDetails> trouble = dir.ListingTrouble();
  ASSERT_TRUE(trouble);
  EXPECT_EQ(trouble->reason, "File creation error (permission denied)");
  EXPECT_EQ(trouble->todo, "give the run's user write access to the system folder");
  EXPECT_TRUE(trouble->run_wide);
  EXPECT_TRUE(diagnostics.lines.empty()) << "said once, with the failure";
}

TEST(BuiltInDir, AFolderItCouldNotReadIsTheAreasOwnTrouble) {
  DosNames names(LookupOf({{"QUORVELL_DRIVE_C", "/c"}}), "/bbs");
  RecordedDiagnostics diagnostics;
  FakeFileService files;
  files.folder_faults["C:\\UP"] =
      DosFault::Critical(CriticalError::kGeneralFailure).Because("input/output error");
  BuiltInDir dir(files, names, diagnostics);
  dir.Run("/C dir C:\\UP > ~~~~~~~~.~~~");
  std::optional<FailureDetails> trouble = dir.ListingTrouble();
  ASSERT_TRUE(trouble);
  EXPECT_EQ(trouble->reason, "its folder could not be read (input/output error)");
  // Other areas may still list their folders, unlike a failure in the system folder that they
  // share.
  EXPECT_FALSE(trouble->run_wide);

  // The same object runs again: Run resets the fault first, so the earlier one cannot be reported
  // for this command.
  files.folder_faults.clear();
  files.folders["C:\\UP"] = FolderContents{};
  dir.Run("/C dir C:\\UP > ~~~~~~~~.~~~");
  EXPECT_FALSE(dir.ListingTrouble()) << "a folder listed leaves none";
}

}  // namespace
}  // namespace quorvell
