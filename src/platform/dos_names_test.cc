/*
 * Runs DosNames against a fixed set of drive variables, and SplitDosComponents by itself. DosForm
 * only spells a name for show and needs no mapped drive, while Parts gives the start and
 * components to walk, or a fault when the drive has no folder.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fixed_environment.h"
#include "support/upper_case.h"

namespace quorvell {
namespace {

using testing::LookupOf;
using testing::Upper;

// Spells a host path's separators as DosForm does: "/home/sysop/bbs" becomes "\home\sysop\bbs".
std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

DosNames NamesWithDriveC(const std::string& current_directory) {
  return DosNames(LookupOf({{"QUORVELL_DRIVE_C", "/srv/c"}}), current_directory);
}

TEST(DosNameForms, DosFormIsUpperCaseWithTheDrive) {
  std::string bbs = "/home/sysop/bbs";
  DosNames names = NamesWithDriveC(bbs);
  // Drive D has no variable here, yet "d:\a\b\.." still gets a form, as DosForm just takes over
  // the letter. "files" has neither drive nor leading separator, so it follows the components of
  // the current directory: C:\HOME\SYSOP\BBS\FILES.
  struct Case {
    std::string dos_name, form;
  } cases[] = {
      {"c:\\files\\games", "C:\\FILES\\GAMES"},
      {"C:/files//games/", "C:\\FILES\\GAMES"},
      {"C:", "C:\\"},
      {"C:\\", "C:\\"},
      {"C:\\..\\files", "C:\\FILES"},
      {"d:\\a\\b\\..", "D:\\A"},
      {"\\srv\\bbs", "C:\\SRV\\BBS"},
      {"C:\\UP.", "C:\\UP"},
      {"files", Upper("C:" + Backslashed(bbs) + "\\FILES")},
  };
  for (const auto& c : cases) EXPECT_EQ(names.DosForm(c.dos_name), c.form) << c.dos_name;
}

TEST(DosNameForms, PartsApplyDotsAndKeepClimbingOnlyForRelativeNames) {
  DosNames names = NamesWithDriveC("/bbs");
  using V = std::vector<std::string>;
  // In "..\..\x\..\y" the first two ".." find nothing to pop and are kept, the third pops "x", and
  // "y" follows. With a drive or a leading separator, a ".." at the start is dropped instead.
  struct Case {
    std::string dos_name;
    DosNameParts::Start start;
    V components;
  } cases[] = {
      {"C:\\..\\files\\.\\games\\..", DosNameParts::Start::kDrive, V{"files"}},
      {"\\..\\srv", DosNameParts::Start::kHostRoot, V{"srv"}},
      {"..\\..\\x\\..\\y", DosNameParts::Start::kCurrentDirectory, V{"..", "..", "y"}},
      // DOS reads a trailing dot as an empty extension; dots alone stay.
      {"C:\\UP.\\README.", DosNameParts::Start::kDrive, V{"UP", "README"}},
      {"C:\\A.B.\\...", DosNameParts::Start::kDrive, V{"A.B", "..."}},
  };
  for (const auto& c : cases) {
    auto parts = names.Parts(c.dos_name);
    // Ends the test on a fault, since std::get below would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<DosNameParts>(parts)) << c.dos_name;
    EXPECT_EQ(std::get<DosNameParts>(parts).start, c.start) << c.dos_name;
    EXPECT_EQ(std::get<DosNameParts>(parts).components, c.components) << c.dos_name;
  }
  // A lower-case letter finds the variable too, and no separator is needed after the colon.
  EXPECT_EQ(std::get<DosNameParts>(names.Parts("c:x")).drive_root, "/srv/c");
}

TEST(DosNameForms, DriveWithoutVariableIsAnInvalidDrive) {
  // Drive E set but empty: no drive either.
  DosNames names(LookupOf({{"QUORVELL_DRIVE_E", ""}}), "/");
  for (const char* name : {"D:\\FILES", "d:", "E:\\", "Z:x"}) {
    auto parts = names.Parts(name);
    ASSERT_TRUE(std::holds_alternative<DosFault>(parts)) << name;
    EXPECT_EQ(std::get<DosFault>(parts).code, kDosInvalidDrive) << name;
  }
}

TEST(DosNameParts, SplitAtEitherSeparatorDroppingEmptyComponents) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitDosComponents("a\\b/c"), (V{"a", "b", "c"}));
  // Leading, doubled and trailing separators each close an empty component, which is not added.
  EXPECT_EQ(SplitDosComponents("\\\\a//\\b\\"), (V{"a", "b"}));
  EXPECT_EQ(SplitDosComponents(""), V{});
  EXPECT_EQ(SplitDosComponents("\\/"), V{});
}

}  // namespace
}  // namespace quorvell
