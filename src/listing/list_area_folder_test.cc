/*
 * Runs the folder listing against fakes and checks which command is started, which error number
 * comes out, and what has happened to the old listing file by then. The cases follow the order of
 * the code under test: the path is judged first, then COMSPEC is read, the old listing is removed,
 * and only then does an interpreter run. A failure at one step must leave the later ones undone.
 */
#include "listing/list_area_folder.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/failure.h"
#include "support/error_of.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;
using testing::FixedEnvironment;

// The one fake stands in for both the COMSPEC interpreter and the built-in one, so all runs land
// in a single list; a built-in run is told apart by its "(built-in)" prefix.
void ListWith(FakeRun& fake, std::string_view area_path) {
  ListAreaFolder(fake.interpreter, fake.interpreter, fake.files, fake.environment, area_path);
}

TEST(ListAreaFolder, OnlyPathsThatStayOneWordAreSafe) {
  // The byte 0xe9 passes because the check compares unsigned values; as a signed char it would be
  // negative and count as a control character.
  for (const char* path : {"C:\\FILES\\GAMES", "C:", "\\srv\\bbs\\files", "/srv/bbs/files",
                           "..\\FILES", "C:\\FILES~1\\A-B_C.D$", "C:\\\xe9T\xe9", "c:/x/y"})
    EXPECT_TRUE(IsSafeCommandPath(path)) << path;
  for (std::string path : {"C:\\MY FILES", "C:\\A>B", "C:\\A<B", "C:\\A|B", "C:\\A\"B",
                           "C:\\A+B", "C:\\A=B", "C:\\A;B", "C:\\A,B", "C:\\A[B", "C:\\A]B",
                           "C:\\*", "C:\\FILE?", "C:\\A\tB", "C:\\A\x7f", "C:\\A\x1b[2J"})
    EXPECT_FALSE(IsSafeCommandPath(path)) << path;
  // The length is given because a plain literal would end at the NUL, leaving "C:\A", which is
  // accepted.
  EXPECT_FALSE(IsSafeCommandPath(std::string("C:\\A\0B", 6)));
}

TEST(ListAreaFolder, RunsDirThroughComspecIntoTheListingFile) {
  FakeRun fake;
  ListWith(fake, "C:\\FILES\\GAMES");
  EXPECT_EQ(fake.interpreter.runs,
            std::vector<std::string>{"C:\\COMMAND.COM /C dir C:\\FILES\\GAMES > ~~~~~~~~.~~~"});
}

TEST(ListAreaFolder, ComspecIsTakenAfterItsLeadingBlanks) {
  struct Case {
    std::optional<std::string> comspec;
    // 0 means that no error is raised; a null run means that nothing may be started.
    int error;
    const char* run;
  } cases[] = {
      {"   C:\\DOS\\COMMAND.COM", 0, "C:\\DOS\\COMMAND.COM /C dir C:\\FILES > ~~~~~~~~.~~~"},
      {"/usr/bin/doscmd ", 0, "/usr/bin/doscmd  /C dir C:\\FILES > ~~~~~~~~.~~~"},
      {"", kIllegalFunctionCall, nullptr},
      {"    ", kIllegalFunctionCall, nullptr},
      // Absent, the program lists the folder itself. The name is matched
      // exactly, in capitals.
      {std::nullopt, 0, "(built-in) /C dir C:\\FILES > ~~~~~~~~.~~~"},
  };
  for (const auto& c : cases) {
    FakeRun fake;
    fake.environment = FixedEnvironment(
        c.comspec ? std::map<std::string, std::string>{{"COMSPEC", *c.comspec}}
                  : std::map<std::string, std::string>{{"comspec", "C:\\COMMAND.COM"}});
    EXPECT_EQ(ErrorOf([&] { ListWith(fake, "C:\\FILES"); }), c.error)
        << c.comspec.value_or("(unset)");
    std::vector<std::string> expected_runs;
    if (c.run) expected_runs.push_back(c.run);
    EXPECT_EQ(fake.interpreter.runs, expected_runs);
  }
}

TEST(ListAreaFolder, AnUnsafePathIsPathNotFoundAndStartsNothing) {
  for (const char* path : {"C:\\MY FILES", "C:\\X>C:\\SYSTEM.BBS", "C:\\X|DEL", "C:\\X;Y"}) {
    FakeRun fake;
    EXPECT_EQ(ErrorOf([&] { ListWith(fake, path); }), kPathNotFound) << path;
    EXPECT_TRUE(fake.interpreter.runs.empty()) << path;
  }
  // The path is looked at before COMSPEC.
  FakeRun fake;
  fake.environment = FixedEnvironment();
  EXPECT_EQ(ErrorOf([&] { ListWith(fake, "C:\\A B"); }), kPathNotFound);
}

TEST(ListAreaFolder, TheOldListingFileGoesBeforeTheInterpreterRuns) {
  for (bool comspec : {true, false}) {
    FakeRun fake;
    if (!comspec) fake.environment = FixedEnvironment();
    fake.files.files["~~~~~~~~.~~~"] = "another area's listing";
    // Checked from inside the run, since the state afterwards could not show that the removal came
    // first.
    fake.interpreter.on_run = [&](std::string_view) {
      EXPECT_FALSE(fake.files.files.contains("~~~~~~~~.~~~"));
    };
    ListWith(fake, "C:\\FILES");
    EXPECT_EQ(fake.files.removed, std::vector<std::string>{"~~~~~~~~.~~~"});
    // Without this count the check inside on_run would also pass if no interpreter had been
    // started.
    EXPECT_EQ(fake.interpreter.runs.size(), 1u);
  }
  // One that cannot be removed (a folder of that name, a sticky folder of
  // another user) is error 75, and nothing is started.
  FakeRun fake;
  fake.files.unremovable.insert("~~~~~~~~.~~~");
  EXPECT_EQ(ErrorOf([&] { ListWith(fake, "C:\\FILES"); }), kPathFileAccessError);
  EXPECT_TRUE(fake.interpreter.runs.empty());
}

TEST(ListAreaFolder, StartFailuresOfTheInterpreterComeThrough) {
  FakeRun fake;
  // The failure is caught on its way to add a subject and advice, then thrown on, so its number
  // must arrive unchanged.
  fake.interpreter.on_run = [](std::string_view) { Raise(kOutOfMemory); };
  EXPECT_EQ(ErrorOf([&] { ListWith(fake, "C:\\FILES"); }), kOutOfMemory);
}

}  // namespace
}  // namespace quorvell
