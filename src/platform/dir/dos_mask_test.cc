#include "platform/dir/dos_mask.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(DosMask, MatchesAsDosMatchesBaseAndExtensionApart) {
  struct Case {
    std::string mask;
    std::vector<std::string> matched;
    std::vector<std::string> missed;
  } cases[] = {
      {"*.TMP", {"UPLOAD.TMP", "A.TMP", "ABCDEFGH.TMP", "x.tmp"}, {"UPLOAD.TM", "TMP", "A.TMPX"}},
      {"*.*", {"README", "UPLOAD.TMP", "A.B"}, {}},
      // No full stop: no extension.
      {"*", {"README", "TEMP"}, {"README.TXT"}},
      {"README", {"README", "readme"}, {"README.TXT", "READMEX"}},
      // "?" is one character, or none at a field's end.
      {"UPLOAD?.*", {"UPLOAD.ZIP", "UPLOADS.ZIP", "UPLOAD", "UPLOAD1.TMP"},
       {"UPLOADED.ZIP", "UPLOA.ZIP"}},
      {"A?C.ZIP", {"ABC.ZIP", "A1C.ZIP"}, {"AC.ZIP", "ABBC.ZIP"}},
      {"??.T?", {"AB.TX", "A.T", "AB.T"}, {"ABC.TX", "AB.TXT"}},
      // "*" is the rest of its field; what follows it there counts for nothing.
      {"UP*.ZIP", {"UP.ZIP", "UPLOADED.ZIP"}, {"DOWN.ZIP", "UP.ARJ"}},
      {"*X.ZIP", {"A.ZIP", "X.ZIP"}, {"A.ARJ"}},
      {"FILE.*", {"FILE", "FILE.TXT", "FILE.ZI"}, {"FILES.TXT"}},
      {"FILE_ID.DIZ", {"FILE_ID.DIZ", "file_id.diz"}, {"FILE_ID.DI"}},
      {"*.", {"README"}, {"READ.ME"}},
  };
  for (const Case& c : cases) {
    std::optional<DosMask> mask = DosMask::Parse(c.mask);
    ASSERT_TRUE(mask) << c.mask;
    EXPECT_EQ(mask->text(), c.mask);
    for (const std::string& name : c.matched) EXPECT_TRUE(mask->Matches(name)) << c.mask << " " << name;
    for (const std::string& name : c.missed) EXPECT_FALSE(mask->Matches(name)) << c.mask << " " << name;
  }
}

TEST(DosMask, RefusesWhatIsNoDosMask) {
  for (const char* text : {"", ".TMP", "LONGERNAME.TXT", "A.TEXT", "A.B.C", "A B.TXT", "A+B.TXT",
                           "A/B", "A\\B", "A:B", "\x81.TMP"})
    EXPECT_FALSE(DosMask::Parse(text)) << text;
  // What follows a "*" is not looked at, as DOS does not look.
  EXPECT_TRUE(DosMask::Parse("*LONGER.TMP"));
  EXPECT_TRUE(DosMask::Parse("ABCDEFGH.TX?"));
}

}  // namespace
}  // namespace quorvell
