/*
 * Resolves DOS names against a real temporary tree and checks which host entry or DOS fault comes
 * back. The fixture makes folders for drives C and D, a start folder and one that belongs to no
 * drive, and maps the drives through variables that names_ reads by callback. Tests add files and
 * links, resolve names, and compare the returned host path or, where a path would not tell enough,
 * the device and inode reached.
 */
#include "platform/posix/files/resolver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "support/board.h"
#include "support/fixed_environment.h"

namespace quorvell {
namespace {

namespace fs = std::filesystem;
using testing::InFolder;
using testing::MakeFolders;
using testing::TempDir;
using testing::WriteFile;

std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Makes a host path into a DOS name without a drive letter: /tmp/x becomes \tmp\x, which starts at
// the host root and is not confined to the drives.
std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// What a name was found as: the host path, or "fault N" for DOS fault N.
template <typename T>
std::string Outcome(const std::variant<T, DosFault>& found) {
  if (auto* fault = std::get_if<DosFault>(&found)) return "fault " + std::to_string(fault->code);
  return std::get<T>(found).host_path;
}

// The host file an entry is, "missing" when there is none, or the fault.
std::pair<dev_t, ino_t> IdentityOf(const std::string& host_path) {
  // stat follows links, so a link has its target's identity. A failure gives {0, 0}, so the files
  // must exist before a map is keyed by their identities.
  struct stat info;
  if (stat(host_path.c_str(), &info) != 0) return {0, 0};
  return {info.st_dev, info.st_ino};
}

std::string Landing(const std::variant<HostEntry, DosFault>& found,
                    const std::map<std::pair<dev_t, ino_t>, std::string>& known) {
  if (auto* fault = std::get_if<DosFault>(&found)) return "fault " + std::to_string(fault->code);
  const HostEntry& entry = std::get<HostEntry>(found);
  struct stat info;
  if (fstatat(entry.folder.get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return "missing " + entry.name;
  if (S_ISLNK(info.st_mode)) return "a link";
  auto it = known.find({info.st_dev, info.st_ino});
  return it == known.end() ? "unknown" : it->second;
}

// A temporary tree: drive C is <tmp>/c, drive D <tmp>/d, the current
// directory <tmp>/bbs; <tmp>/outside belongs to no drive.
class ResolverTest : public ::testing::Test {
 protected:
  ResolverTest()
      : c_(Normal(dir_.path() + "/c")),
        d_(Normal(dir_.path() + "/d")),
        bbs_(Normal(dir_.path() + "/bbs")),
        outside_(Normal(dir_.path() + "/outside")),
        names_([this](const std::string& name) { return variables_.Get(name); }, bbs_),
        resolver_(names_) {
    MakeFolders(c_ + "/files/games");
    MakeFolders(d_ + "/cd");
    MakeFolders(bbs_);
    MakeFolders(outside_ + "/area");
    variables_.Set("QUORVELL_DRIVE_C", c_);
    variables_.Set("QUORVELL_DRIVE_D", d_);
  }

  std::string File(std::string_view dos_name, bool for_creation = false) {
    return Outcome(resolver_.File(dos_name, for_creation));
  }
  std::string Folder(std::string_view dos_name) { return Outcome(resolver_.Folder(dos_name)); }

  // Declaration order is construction order: the paths need dir_, names_ needs bbs_, and resolver_
  // keeps a reference to names_, which must therefore be built first and outlive it.
  TempDir dir_;
  std::string c_, d_, bbs_, outside_;
  testing::FixedEnvironment variables_;
  DosNames names_;
  HostResolver resolver_;
};

// Upper-case letters come first in byte order, so Files.bbs beats files.bbs at the first letter,
// and FILES.BBS beats Files.bbs at the second, I (0x49) before i (0x69). The spelling asked for
// plays no part in the choice. X.ZIP does not exist and keeps its requested spelling under the
// folder found.
TEST_F(ResolverTest, TheFirstCaseVariantInByteOrderWinsHoweverTheNameIsWritten) {
  std::string games = c_ + "/files/games";
  WriteFile(games + "/files.bbs", "lower");
  WriteFile(games + "/Files.bbs", "mixed");
  for (const char* name :
       {"C:\\FILES\\GAMES\\FILES.BBS", "c:\\Files\\Games\\fILES.bBS", "C:\\files\\games\\files.bbs"})
    EXPECT_EQ(File(name), games + "/Files.bbs") << name;
  WriteFile(games + "/FILES.BBS", "upper");
  EXPECT_EQ(File("C:\\files\\games\\files.bbs"), games + "/FILES.BBS");
  MakeFolders(c_ + "/Upload/New");
  EXPECT_EQ(File("C:\\UPLOAD\\NEW\\X.ZIP"), c_ + "/Upload/New/X.ZIP");
}

TEST_F(ResolverTest, AFolderVariantCountsOnlyWhenTheRestOfThePathResolvesUnderIt) {
  // Two trees that differ only in case: one folder for every spelling, and
  // the file is looked up in that folder, never in the other tree.
  MakeFolders(c_ + "/Area/Games");
  MakeFolders(c_ + "/AREA/GAMES");
  // AREA sorts before Area and also holds the rest of the path, so it wins. The file exists only
  // in the other tree; the lookup does not go back for it, and the missing name is returned as
  // written, files.bbs.
  WriteFile(c_ + "/Area/Games/FILES.BBS", "");
  for (const char* name : {"C:\\Area\\Games", "C:\\AREA\\GAMES", "c:\\area\\games"}) {
    EXPECT_EQ(Folder(name), c_ + "/AREA/GAMES") << name;
    EXPECT_EQ(File(std::string(name) + "\\files.bbs"), c_ + "/AREA/GAMES/files.bbs") << name;
  }
  // A variant without the rest of the path is passed over.
  MakeFolders(c_ + "/Up/Games");
  // UP sorts first but has no Games, so the search moves on to Up. Neither variant has NONE, which
  // gives fault 3.
  MakeFolders(c_ + "/UP");
  EXPECT_EQ(Folder("C:\\UP\\GAMES"), c_ + "/Up/Games");
  EXPECT_EQ(File("C:\\UP\\GAMES\\FILES.BBS", true), c_ + "/Up/Games/FILES.BBS");
  EXPECT_EQ(File("C:\\UP\\NONE\\FILES.BBS"), "fault 3");
}

TEST_F(ResolverTest, DotsAndSeparatorsAreAppliedAsDosDoes) {
  std::string games = c_ + "/files/games";
  WriteFile(games + "/README", "");
  // Climbing above a drive's root stays at the root: in C:\files\..\..\..\files\games the first ..
  // returns to C's folder, the next two change nothing, and files\games is then entered from
  // there.
  struct Case {
    std::string dos_name, host;
  } cases[] = {
      {"C:\\..", c_},
      {"C:\\..\\..\\files", c_ + "/files"},
      {"C:\\files\\..\\..\\..\\files\\games", games},
      {"C:\\files\\.\\games\\..\\games", games},
      {"C:..\\files", c_ + "/files"},
      {"C:/\\/files\\\\\\games//", games},
      {"C:files\\games", games},
      {"C:", c_},
      {"c:/", c_},
      // A trailing dot is an empty extension.
      {"C:\\FILES.\\GAMES.", games},
      {Backslashed(c_) + "\\FILES\\GAMES", games},
      {"\\..\\..\\" + Backslashed(c_), c_},
  };
  for (const auto& c : cases) EXPECT_EQ(Folder(c.dos_name), c.host) << c.dos_name;
  EXPECT_EQ(File("C:\\FILES\\GAMES\\README."), games + "/README");
  EXPECT_EQ(Folder("D:\\nothing"), "fault 3");
  EXPECT_EQ(Folder("Q:\\"), "fault 15");
}

TEST_F(ResolverTest, MissingNamesForCreationAreUpperCase) {
  std::string games = c_ + "/files/games";
  EXPECT_EQ(File("C:\\files\\games\\files.bbs", true), games + "/FILES.BBS");
  // Without creation the name is kept; the open will tell it is missing.
  EXPECT_EQ(File("C:\\files\\games\\files.bbs"), games + "/files.bbs");
  // An existing variant is reused for creation, so no second file differing only in case appears
  // beside it.
  WriteFile(games + "/Files.Bbs", "");
  EXPECT_EQ(File("C:\\FILES\\GAMES\\FILES.BBS", true), games + "/Files.Bbs");
  // A missing folder on the way is path not found, created or not.
  EXPECT_EQ(File("C:\\nope\\files.bbs", true), "fault 3");
}

TEST_F(ResolverTest, OtherNamesStartFromTheProcesssCurrentDirectory) {
  WriteFile(bbs_ + "/system.bbs", "");
  InFolder in(bbs_);
  EXPECT_EQ(File("SYSTEM.BBS"), "./system.bbs");
  EXPECT_EQ(File("~~~~~~~~.~~~", true), "./~~~~~~~~.~~~");
  EXPECT_EQ(Folder("."), ".");
  // ".." climbs out of the current directory into the host folders above it.
  EXPECT_EQ(Folder("..\\C\\FILES\\GAMES"), "./../c/files/games");
  // These 65 climbs in all are meant to reach the host root, where .. stays put, before c_ is
  // entered from there. The folder is compared by device and inode, as its host path need not be
  // spelled like c_.
  std::string climbed = "..";
  for (int i = 0; i < 64; ++i) climbed += "\\..";
  auto root = resolver_.Folder(climbed + Backslashed(c_));
  ASSERT_TRUE(std::holds_alternative<HostFolderPlace>(root));
  struct stat info;
  ASSERT_EQ(fstat(std::get<HostFolderPlace>(root).fd.get(), &info), 0);
  EXPECT_EQ(std::make_pair(info.st_dev, info.st_ino), IdentityOf(c_));
}

TEST_F(ResolverTest, ADeletedCurrentDirectoryIsStillWhereNamesStart) {
  std::string gone = bbs_ + "/gone";
  MakeFolders(gone);
  // A decoy in the parent: a resolver that fell back to the folder above would find this file.
  WriteFile(bbs_ + "/SYSTEM.BBS", "beside");
  InFolder in(gone);
  // The removed folder is still the current directory, so its inode lives on with a link count of
  // 0, the mark tested below, and no name can be found in it.
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  auto found = resolver_.File("SYSTEM.BBS");
  ASSERT_TRUE(std::holds_alternative<HostEntry>(found));
  const HostEntry& entry = std::get<HostEntry>(found);
  struct stat folder;
  ASSERT_EQ(fstat(entry.folder.get(), &folder), 0);
  EXPECT_EQ(folder.st_nlink, 0u) << "resolved somewhere else than the deleted folder";
  struct stat file;
  EXPECT_NE(fstatat(entry.folder.get(), entry.name.c_str(), &file, 0), 0);
}

// Links met on the way are followed only into the folders of mapped drives.
TEST_F(ResolverTest, LinksAreFollowedOnlyIntoMappedDrives) {
  WriteFile(outside_ + "/FILES.BBS", "outside");
  WriteFile(d_ + "/cd/FILES.BBS", "on d");
  WriteFile(c_ + "/files/games/FILES.BBS", "games");
  std::map<std::pair<dev_t, ino_t>, std::string> known = {
      {IdentityOf(outside_ + "/FILES.BBS"), "outside"},
      {IdentityOf(d_ + "/cd/FILES.BBS"), "d"},
      {IdentityOf(c_ + "/files/games/FILES.BBS"), "games"},
  };
  // The target is the link's own text, read from the folder that holds the link. From /files,
  // ../files/./games climbs to the drive's root and no further, so it is followed; ../outside from
  // the root leaves the drive and gives fault 5. A dangling link at the end yields the target's
  // missing name, while one in the middle, or a loop, gives fault 3.
  struct Case {
    std::string link, target, dos_name, landing;
  } cases[] = {
      {"/out", outside_, "C:\\OUT\\FILES.BBS", "fault 5"},
      {"/out.bbs", outside_ + "/FILES.BBS", "C:\\OUT.BBS", "fault 5"},
      {"/up", "../outside", "C:\\UP\\FILES.BBS", "fault 5"},
      {"/files/climb", "../../outside/FILES.BBS", "C:\\FILES\\CLIMB", "fault 5"},
      {"/files/cd", d_ + "/cd", "C:\\FILES\\CD\\FILES.BBS", "d"},
      {"/files/rel", "games", "C:\\FILES\\REL\\FILES.BBS", "games"},
      {"/files/up", "../files/./games/FILES.BBS", "C:\\FILES\\UP", "games"},
      {"/files/trail", "games/", "C:\\FILES\\TRAIL\\FILES.BBS", "games"},
      {"/two", "files/rel2", "C:\\TWO\\FILES.BBS", "games"},
      {"/files/rel2", "games", "C:\\FILES\\REL2\\FILES.BBS", "games"},
      {"/files/dangling.bbs", "nowhere.bbs", "C:\\FILES\\DANGLING.BBS", "missing nowhere.bbs"},
      {"/dangling", "nowhere", "C:\\DANGLING\\FILES.BBS", "fault 3"},
      {"/loop1", "loop2", "C:\\LOOP1\\FILES.BBS", "fault 3"},
      {"/loop2", "loop1", "C:\\LOOP2", "fault 3"},
      {"/self", "self", "C:\\SELF", "fault 3"},
  };
  // All links must exist before the first lookup, since /two leads through /files/rel2 and /loop1
  // through /loop2, both made later.
  for (const auto& c : cases) ASSERT_EQ(symlink(c.target.c_str(), (c_ + c.link).c_str()), 0);
  for (const auto& c : cases)
    EXPECT_EQ(Landing(resolver_.File(c.dos_name), known), c.landing) << c.dos_name;

  // DIR's question: which links of a folder lead into the drives.
  auto files = resolver_.Folder("C:\\FILES");
  ASSERT_TRUE(std::holds_alternative<HostFolderPlace>(files));
  int folder = std::get<HostFolderPlace>(files).fd.get();
  EXPECT_TRUE(resolver_.StaysInDrives(folder, "cd"));
  EXPECT_TRUE(resolver_.StaysInDrives(folder, "games"));
  EXPECT_FALSE(resolver_.StaysInDrives(folder, "climb"));

  // Host paths are the sysop's own names: not confined.
  EXPECT_EQ(Landing(resolver_.File(Backslashed(c_) + "\\OUT\\FILES.BBS"), known), "outside");
}

TEST_F(ResolverTest, ADriveMappedThroughALinkCountsAsThatFolder) {
  std::string linked = Normal(dir_.path() + "/linked-c");
  ASSERT_EQ(symlink(c_.c_str(), linked.c_str()), 0);
  variables_.Set("QUORVELL_DRIVE_C", linked);
  // This target names the real folder while drive C is named through linked-c, so comparing paths
  // as text would not show them to be one drive; device and inode do.
  ASSERT_EQ(symlink((c_ + "/files/games").c_str(), (c_ + "/g").c_str()), 0);
  WriteFile(c_ + "/files/games/FILES.BBS", "");
  // A new resolver is used because drive identities are kept once found and must be those of the
  // new mapping.
  HostResolver fresh(names_);
  EXPECT_EQ(Outcome(fresh.File("C:\\G\\FILES.BBS")), linked + "/g/FILES.BBS");
}

}  // namespace
}  // namespace quorvell
