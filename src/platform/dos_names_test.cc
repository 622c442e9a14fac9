#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/board.h"

namespace quorvell {
namespace {

using testing::MakeFolders;
using testing::TempDir;
using testing::WriteFile;

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The temporary folder's path as the layer builds paths: no "//" in it.
std::string Normal(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A temporary tree: drive C is <tmp>/c, the current directory <tmp>/bbs.
class DosNamesTest : public ::testing::Test {
 protected:
  DosNamesTest()
      : c_(Normal(dir_.path() + "/c")),
        bbs_(Normal(dir_.path() + "/bbs")),
        names_([this](const std::string& name) -> std::optional<std::string> {
          auto it = variables_.find(name);
          if (it == variables_.end()) return std::nullopt;
          return it->second;
        }, bbs_) {
    MakeFolders(c_ + "/files/games");
    MakeFolders(bbs_);
    variables_["QUORVELL_DRIVE_C"] = c_;
  }

  std::string Path(std::string_view dos_name, bool for_creation = false) {
    auto path = names_.HostPath(dos_name, for_creation);
    if (auto* fault = std::get_if<DosFault>(&path)) {
      ADD_FAILURE() << dos_name << " gave DOS fault " << fault->code;
      return {};
    }
    return std::get<std::string>(path);
  }

  TempDir dir_;
  std::string c_, bbs_;
  std::map<std::string, std::string> variables_;
  DosNames names_;
};

TEST_F(DosNamesTest, ComponentsMatchBlindToCaseExactMatchFirst) {
  std::string games = c_ + "/files/games";
  WriteFile(games + "/files.bbs", "lower");
  WriteFile(games + "/Files.bbs", "mixed");
  // Only case variants of "FILES.BBS": the first in byte order wins.
  EXPECT_EQ(Path("C:\\FILES\\GAMES\\FILES.BBS"), games + "/Files.bbs");
  EXPECT_EQ(Path("c:\\Files\\Games\\fILES.bBS"), games + "/Files.bbs");
  // An exact match beats an earlier variant.
  EXPECT_EQ(Path("C:\\files\\games\\files.bbs"), games + "/files.bbs");
  WriteFile(games + "/FILES.BBS", "upper");
  EXPECT_EQ(Path("C:\\FILES\\GAMES\\FILES.BBS"), games + "/FILES.BBS");
  EXPECT_EQ(Path("C:\\FILES\\GAMES\\Files.Bbs"), games + "/FILES.BBS");
}

TEST_F(DosNamesTest, FoldersOnTheWayMatchBlindToCaseToo) {
  MakeFolders(c_ + "/Upload/New");
  EXPECT_EQ(Path("C:\\UPLOAD\\NEW\\X.ZIP"), c_ + "/Upload/New/X.ZIP");
}

TEST_F(DosNamesTest, DotDotIsHeldAtTheDriveRoot) {
  struct Case {
    const char* dos_name;
    std::string host;
  } cases[] = {
      {"C:\\..", c_},
      {"C:\\..\\..\\files", c_ + "/files"},
      {"C:\\files\\..\\..\\..\\files\\games", c_ + "/files/games"},
      {"C:\\files\\.\\games\\..\\games", c_ + "/files/games"},
      {"C:..\\files", c_ + "/files"},
  };
  for (const auto& c : cases) EXPECT_EQ(Path(c.dos_name), c.host) << c.dos_name;
}

TEST_F(DosNamesTest, BothSeparatorsAndRepeatedOnesCountAsOne) {
  std::string games = c_ + "/files/games";
  for (const char* name : {"C:\\files\\games", "C:/files/games", "C:\\\\files//\\games\\",
                           "C:files\\games", "C:/\\/files\\\\\\games//"})
    EXPECT_EQ(Path(name), games) << name;
}

TEST_F(DosNamesTest, DriveAloneAndDriveWithSeparatorNameTheRoot) {
  EXPECT_EQ(Path("C:"), c_);
  EXPECT_EQ(Path("C:\\"), c_);
  EXPECT_EQ(Path("c:/"), c_);
}

TEST_F(DosNamesTest, DriveLetterInLowerCaseUsesTheUpperCaseVariable) {
  EXPECT_EQ(Path("c:\\files"), c_ + "/files");
  EXPECT_EQ(names_.DriveRoot('c'), c_);
}

TEST_F(DosNamesTest, DriveWithoutVariableIsAnInvalidDrive) {
  variables_["QUORVELL_DRIVE_E"] = "";  // set but empty: no drive either
  for (const char* name : {"D:\\FILES", "d:", "E:\\", "Z:x"}) {
    auto path = names_.HostPath(name);
    ASSERT_TRUE(std::holds_alternative<DosFault>(path)) << name;
    EXPECT_EQ(std::get<DosFault>(path).kind, DosFault::Kind::kCode);
    EXPECT_EQ(std::get<DosFault>(path).code, kDosInvalidDrive) << name;
  }
}

TEST_F(DosNamesTest, SeparatorFirstWithoutDriveIsAHostPath) {
  EXPECT_EQ(Path(c_ + "/files"), c_ + "/files");
  EXPECT_EQ(Path(Backslashed(c_) + "\\FILES\\GAMES"), c_ + "/files/games");
  EXPECT_EQ(Path("\\..\\..\\" + Backslashed(c_)), c_);
  EXPECT_EQ(Path("/"), "/");
}

TEST_F(DosNamesTest, OtherNamesAreRelativeToTheCurrentDirectory) {
  WriteFile(bbs_ + "/system.bbs", "");
  EXPECT_EQ(Path("SYSTEM.BBS"), bbs_ + "/system.bbs");
  EXPECT_EQ(Path("~~~~~~~~.~~~"), bbs_ + "/~~~~~~~~.~~~");
  EXPECT_EQ(Path("."), bbs_);
  // ".." climbs out of the current directory into the host folders above it.
  EXPECT_EQ(Path("..\\C\\FILES\\GAMES"), c_ + "/files/games");
  EXPECT_EQ(Path("..\\bbs\\..\\c"), c_);
  std::string climbed = "..";
  for (std::size_t i = 0; i < 64; ++i) climbed += "\\..";
  EXPECT_EQ(Path(climbed), "/");
  EXPECT_EQ(Path(climbed + Backslashed(c_)), c_);
}

TEST_F(DosNamesTest, CurrentDirectoryIsSplitOnlyAtHostSeparators) {
  std::string odd = Normal(dir_.path() + "/back\\slash");
  MakeFolders(odd);
  DosNames names([](const std::string&) { return std::nullopt; }, odd);
  auto path = names.HostPath("FILES.BBS");
  ASSERT_TRUE(std::holds_alternative<std::string>(path));
  EXPECT_EQ(std::get<std::string>(path), odd + "/FILES.BBS");
}

TEST_F(DosNamesTest, MissingNamesForCreationAreUpperCase) {
  std::string games = c_ + "/files/games";
  EXPECT_EQ(Path("C:\\files\\games\\files.bbs", true), games + "/FILES.BBS");
  // Without creation the name is kept; the open will tell it is missing.
  EXPECT_EQ(Path("C:\\files\\games\\files.bbs"), games + "/files.bbs");
  // An existing case variant is the file, created or not.
  WriteFile(games + "/Files.Bbs", "");
  EXPECT_EQ(Path("C:\\FILES\\GAMES\\FILES.BBS", true), games + "/Files.Bbs");
  // Only the last component is created; a missing folder stays as given.
  EXPECT_EQ(Path("C:\\nope\\files.bbs", true), c_ + "/nope/FILES.BBS");
}

TEST_F(DosNamesTest, DosFormIsUpperCaseWithTheDrive) {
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
      {"files", Upper("C:" + Backslashed(bbs_) + "\\FILES")},
  };
  for (const auto& c : cases) EXPECT_EQ(names_.DosForm(c.dos_name), c.form) << c.dos_name;
}

TEST(DosNameParts, SplitAtEitherSeparatorDroppingEmptyComponents) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitDosComponents("a\\b/c"), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitDosComponents("\\\\a//\\b\\"), (V{"a", "b"}));
  EXPECT_EQ(SplitDosComponents(""), V{});
  EXPECT_EQ(SplitDosComponents("\\/"), V{});
}

}  // namespace
}  // namespace quorvell
