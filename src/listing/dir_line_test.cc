#include "listing/dir_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/failure.h"
#include "support/error_of.h"

namespace quorvell {
namespace {

// The number of the Failure that `action` raises, 0 when it raises none.

constexpr std::optional<const char*> kSkipped = std::nullopt;

TEST(DirLine, EntryLinesGiveThe13ColumnNameKey) {
  struct Case {
    const char* dir_line;
    std::optional<const char*> name_key;
  } cases[] = {
      {"FOO      ZIP     1234   1-05-94   3:04p", "FOO.ZIP      "},
      {"README              17  12-31-99  12:00a", "README.      "},
      {"ABCDEFGH TXT       400   6-15-93  11:59p", "ABCDEFGH.TXT "},
      {"A        B           1   1-01-80  12:00a", "A.B          "},
      // The listing file itself, when the system folder is an area.
      {"~~~~~~~~ ~~~       512   1-05-94   3:04p", "~~~~~~~~.~~~ "},
      // Lower case is not what DIR writes, but the key is upper case anyway.
      {"foo      zip     1234   1-05-94   3:04p", "FOO.ZIP      "},
      // Lines shorter than the extension columns: as much as exists.
      {"FOO ", "FOO.         "},
      {"FOO      Z", "FOO.Z        "},
      {"FOO      ZI", "FOO.ZI       "},
      // The name is what stands before the first blank.
      {"AB CD    EXT", "AB.EXT       "},
      {" LEADING BLANK", ".BLA         "},
      // A name longer than 8 columns pushes the extension out of the key.
      {"LONGNAMEOFMANY.TXT     1", "LONGNAMEOFMAN"},
      {".            <DIR>      1-05-94   3:04p", kSkipped},
      {"..           <DIR>      1-05-94   3:04p", kSkipped},
      {"GAMES        <DIR>      1-05-94   3:04p", kSkipped},
      {"GAMES    OLD <DIR>      1-05-94   3:04p", kSkipped},
      {"games        <dir>      1-05-94   3:04p", kSkipped},
      {"GAMES        <Dir>", kSkipped},
      {"        5 File(s)  123456789 bytes free", kSkipped},
      {"       12 File(s)", kSkipped},
      {"        0 Fi", kSkipped},
      // " fi" in lower case is not the summary.
      {"        5 files", ". FI         "},
      // "<DIR>" elsewhere, or cut short, is not a folder.
      {"GAMES       <DIR>", "GAMES.       "},
      {"GAMES        <DIR", "GAMES.       "},
  };
  for (const auto& c : cases) {
    std::optional<Text> key = NameKeyOfDirLine(c.dir_line);
    if (c.name_key) {
      ASSERT_TRUE(key.has_value()) << c.dir_line;
      EXPECT_EQ(*key, *c.name_key) << c.dir_line;
      EXPECT_EQ(key->size(), 13u);
    } else {
      EXPECT_FALSE(key.has_value()) << c.dir_line << " -> " << key.value_or("");
    }
  }
}

TEST(DirLine, ALineWithoutABlankIsError5) {
  for (const char* line : {"", "FOO", "FOO.ZIP", "~~~~~~~~.~~~", "<DIR>"})
    EXPECT_EQ(ErrorOf([&] { NameKeyOfDirLine(line); }), kIllegalFunctionCall) << line;
}

}  // namespace
}  // namespace quorvell
