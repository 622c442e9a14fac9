// The files of a folder opened through one look at the folder must be the
// files that their whole DOS names open, errors included.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/posix/files/host_file_service.h"
#include "support/board.h"
#include "support/error_of.h"
#include "support/fixed_environment.h"

namespace quorvell {
namespace {

using testing::LookupOf;
using testing::MakeFolders;
using testing::TempDir;
using testing::WriteFile;

// The bytes of the file, or "error N".
std::string Content(const std::function<std::unique_ptr<InputFile>()>& open) {
  std::string bytes;
  int error = ErrorOf([&] {
    std::unique_ptr<InputFile> file = open();
    char buffer[256];
    while (std::size_t got = file->Read(buffer, sizeof buffer)) bytes.append(buffer, got);
  });
  return error ? "error " + std::to_string(error) : bytes;
}

TEST(FolderFiles, OpenWhatTheirWholeNamesOpen) {
  TempDir dir;
  std::string c = dir.path() + "/c", area = c + "/files/Games";
  MakeFolders(area);
  MakeFolders(dir.path() + "/outside");
  MakeFolders(dir.path() + "/bbs");
  WriteFile(area + "/CHESS.ZIP", "upper");
  WriteFile(area + "/Go.Zip", "mixed");
  WriteFile(area + "/go.zip", "lower");  // after Go.Zip in byte order
  WriteFile(area + "/readme", "no extension");
  WriteFile(dir.path() + "/outside/SECRET", "outside");
  ASSERT_EQ(symlink("CHESS.ZIP", (area + "/LINKED.ZIP").c_str()), 0);
  ASSERT_EQ(symlink((dir.path() + "/outside/SECRET").c_str(), (area + "/ESCAPE.ZIP").c_str()), 0);
  MakeFolders(area + "/SUB.ZIP");
  ASSERT_EQ(mkfifo((area + "/PIPE.ZIP").c_str(), 0644), 0);

  DosNames names(LookupOf({{"QUORVELL_DRIVE_C", c}}), dir.path() + "/bbs");
  HostFileService files(names);
  const std::string folder = "C:\\FILES\\GAMES";
  std::unique_ptr<FolderFiles> in_folder = files.OpenFolder(folder);
  for (const char* name : {"CHESS.ZIP", "GO.ZIP", "README", "LINKED.ZIP", "ESCAPE.ZIP",
                           "SUB.ZIP", "PIPE.ZIP", "MISSING.ZIP"}) {
    std::string whole = Content([&] { return files.OpenForReading(folder + "\\" + name); });
    std::string found = Content([&] { return in_folder->OpenForReading(name); });
    EXPECT_EQ(found, whole) << name;
  }
  // Their facts are those of the files they open, and what their whole
  // names give: a size and a time for regular files only.
  for (const char* name : {"CHESS.ZIP", "GO.ZIP", "README", "LINKED.ZIP", "ESCAPE.ZIP",
                           "SUB.ZIP", "PIPE.ZIP", "MISSING.ZIP"}) {
    std::optional<FileFacts> whole = files.Facts(folder + "\\" + name);
    std::optional<FileFacts> found = in_folder->Facts(name);
    ASSERT_EQ(found.has_value(), whole.has_value()) << name;
    if (found) {
      EXPECT_EQ(found->size, whole->size) << name;
      EXPECT_EQ(found->modified, whole->modified) << name;
    }
  }
  for (const char* name : {"ESCAPE.ZIP", "SUB.ZIP", "PIPE.ZIP", "MISSING.ZIP"})
    EXPECT_FALSE(in_folder->Facts(name)) << name;
  struct timespec when[2] = {{1000000000, 500}, {1000000000, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, (area + "/CHESS.ZIP").c_str(), when, 0), 0);
  std::optional<FileFacts> linked = in_folder->Facts("LINKED.ZIP");
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->size, 5u);
  EXPECT_EQ(linked->modified, std::chrono::system_clock::from_time_t(1000000000) +
                                  std::chrono::nanoseconds(500));
  EXPECT_EQ(in_folder->Facts("GO.ZIP")->size, 5u);

  EXPECT_EQ(Content([&] { return in_folder->OpenForReading("GO.ZIP"); }), "mixed");
  EXPECT_EQ(Content([&] { return in_folder->OpenForReading("LINKED.ZIP"); }), "upper");

  // A folder that is not there opens nothing, as the whole names do not.
  std::unique_ptr<FolderFiles> missing = files.OpenFolder("C:\\NOWHERE");
  EXPECT_EQ(Content([&] { return missing->OpenForReading("CHESS.ZIP"); }),
            Content([&] { return files.OpenForReading("C:\\NOWHERE\\CHESS.ZIP"); }));
}

}  // namespace
}  // namespace quorvell

namespace quorvell {
namespace {

// A helper is handed only a descriptor that can do no more than read: the
// uploads' files, never a FILES.BBS open for its appends.
TEST(HostInputFile, GivesAHelperOnlyAReadOnlyDescriptor) {
  TempDir dir;
  std::string c = dir.path() + "/c";
  MakeFolders(c + "/FILES");
  MakeFolders(dir.path() + "/bbs");
  WriteFile(c + "/FILES/CHESS.ZIP", "upload");
  WriteFile(c + "/FILES/FILES.BBS", "CHESS.ZIP    Chess\r\n");
  DosNames names(LookupOf({{"QUORVELL_DRIVE_C", c}}), dir.path() + "/bbs");
  HostFileService files(names);
  EXPECT_TRUE(files.OpenForReading("C:\\FILES\\CHESS.ZIP")->HostHandle());
  EXPECT_TRUE(files.OpenFolder("C:\\FILES")->OpenForReading("CHESS.ZIP")->HostHandle());
  ReadThenAppend listing = files.OpenForReadingThenAppending("C:\\FILES\\FILES.BBS");
  ASSERT_TRUE(listing.appender);
  EXPECT_FALSE(listing.reader->HostHandle());
}

}  // namespace
}  // namespace quorvell
