/*
 * Checks the interpreter by starting real programs, and its error table by plain calls. The
 * fixture's script leaves its arguments in a file, which the tests read back after Run returns.
 */
#include "platform/host_interpreter.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "failure/failure.h"
#include "support/board.h"
#include "support/error_of.h"

namespace quorvell {
namespace {

using testing::MakeFolders;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;


// Drive C is <tmp>/c; C:\TOOLS\ARGS.SH writes its arguments, one a line, to
// ARGS.TXT beside it, after a short pause (so that not waiting shows).
class Interpreter : public ::testing::Test {
 protected:
  Interpreter()
      : c_(dir_.path() + "/c"),
        names_([this](const std::string& name) -> std::optional<std::string> {
          // Only drive C gets a folder here; the lookup finds nothing for another drive, such as Q
          // in the error cases.
          if (name == "QUORVELL_DRIVE_C") return c_;
          return std::nullopt;
        }, dir_.path()),
        interpreter_(names_) {
    MakeFolders(c_ + "/tools");
    WriteFile(c_ + "/tools/args.sh",
              "#!/bin/sh\n"
              "sleep 0.2\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/ARGS.TXT\"\n");
    // Without the execute permission the host would refuse to start the script.
    std::filesystem::permissions(c_ + "/tools/args.sh", std::filesystem::perms::owner_all);
  }

  // Members are built in this order: c_ needs the path of dir_, and interpreter_ keeps a reference
  // to names_.
  TempDir dir_;
  std::string c_;
  DosNames names_;
  HostCommandInterpreter interpreter_;
};

TEST_F(Interpreter, RunsTheProgramDirectlyWithTheTailSplitAtBlanksAndWaits) {
  // The DOS name is in upper case and the script's in lower case, so this also needs the lookup to
  // disregard case.
  interpreter_.Run("C:\\TOOLS\\ARGS.SH", "/C dir C:\\FILES\\GAMES  > ~~~~~~~~.~~~");
  // No shell in between: ">" arrives as an argument; repeated blanks split once.
  EXPECT_EQ(ReadFile(c_ + "/tools/ARGS.TXT"), "/C\ndir\nC:\\FILES\\GAMES\n>\n~~~~~~~~.~~~\n");
}

TEST_F(Interpreter, AHostPathNamesTheProgramToo) {
  interpreter_.Run(c_ + "/tools/args.sh", "/C dir");
  EXPECT_EQ(ReadFile(c_ + "/tools/ARGS.TXT"), "/C\ndir\n");
}

TEST_F(Interpreter, ProgramsThatCannotStartGiveTheProgramsErrors) {
  WriteFile(c_ + "/tools/plain.txt", "not a program\n");
  // The literal is in two parts because the E of ELF would otherwise be read as another hex digit
  // of \x7f. The file may be executed but has no valid format, unlike plain.txt, which lacks the
  // permission.
  WriteFile(c_ + "/tools/noformat", "\x7f" "ELF garbage");
  std::filesystem::permissions(c_ + "/tools/noformat", std::filesystem::perms::owner_all);
  struct Case {
    const char* program;
    int error;
  } cases[] = {
      {"C:\\TOOLS\\MISSING.COM", kFileNotFound},
      {"C:\\NOPE\\COMMAND.COM", kPathNotFound},
      {"C:\\TOOLS\\ARGS.SH\\COMMAND.COM", kPathNotFound},
      {"Q:\\COMMAND.COM", kFileNotFound},
      {"C:\\TOOLS", kPathFileAccessError},
      {"C:\\TOOLS\\PLAIN.TXT", kPathFileAccessError},
      {"C:\\TOOLS\\NOFORMAT", kOtherDeviceFailure},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { interpreter_.Run(c.program, "/C dir"); }), c.error) << c.program;
}

TEST(InterpreterErrors, SpawnErrorsMapToTheProgramsNumbers) {
  // The numbers are written out, so a changed constant shows up here as well. ENOEXEC, EIO and
  // ETXTBSY have no case of their own and reach the default, 51.
  struct Case {
    int spawn_error, number;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {ENAMETOOLONG, 76}, {ELOOP, 76}, {EACCES, 75},
      {EPERM, 75},  {ENOMEM, 7},   {E2BIG, 7},         {EAGAIN, 7}, {ENOEXEC, 51},
      {EIO, 51},    {ETXTBSY, 51},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorNumberForSpawnError(c.spawn_error), c.number) << "errno " << c.spawn_error;
}

}  // namespace
}  // namespace quorvell
