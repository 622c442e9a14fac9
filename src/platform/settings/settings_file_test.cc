/*
 * Feeds whole settings texts to ParseSettingsText and compares what comes back: the variables with
 * their values, the lines they came from and the wording of the complaints. One test goes through
 * a text of good values, one through a table of faulty texts, and one through a table of texts at
 * the edges of the syntax. Each text is parsed into a SettingsFile of its own, so no case depends
 * on another. The expected complaints spell out ranges, defaults and key lists that the reader
 * takes from the table of setting keys, so a change to that table can fail tests here.
 */
#include "platform/settings/settings_file.h"

#include <gtest/gtest.h>

#include "platform/settings/setting_keys.h"

namespace quorvell {
namespace {

using Values = std::map<std::string, std::string>;

// Drops the line numbers so that a whole map can be compared at once; where a line matters, the
// test looks into file.values itself.
Values ValuesOf(const SettingsFile& file) {
  Values values;
  for (const auto& [variable, setting] : file.values) values[variable] = setting.value;
  return values;
}

// The map is compared whole, so a variable too many fails as much as one missing. The drive keys
// are written once as C and once as d, and both must end in an upper-case variable name.
TEST(SettingsFile, EveryKeyOfTheTableSetsItsVariable) {
  const std::string text =
      "; a board's settings\n"
      "[drives]\n"
      "C = /srv/bbs/c\n"
      "d=/mnt/cdrom\n"
      "[run]\n"
      "log = /var/log/quorvell/quorvell.log\n"
      "interpreter_seconds = 120\n"
      "area_errors = continue\n"
      "lock_seconds = 10\n"
      "[descriptions]\n"
      "sources = diz, sdi, descript\n"
      "archive_seconds = 30\n"
      "[uploads]\n"
      "ignore = *.TMP, *.BAK UPLOAD?.*\n"
      "skip_empty = yes\n"
      "settle_seconds = 600\n";
  SettingsFile file = ParseSettingsText("QUORVELL.INI", text);
  EXPECT_EQ(file.complaints, std::vector<std::string>{});
  EXPECT_EQ(ValuesOf(file), (Values{
                                {"QUORVELL_DRIVE_C", "/srv/bbs/c"},
                                {"QUORVELL_DRIVE_D", "/mnt/cdrom"},
                                {"QUORVELL_LOG", "/var/log/quorvell/quorvell.log"},
                                {"QUORVELL_INTERPRETER_SECONDS", "120"},
                                {"QUORVELL_AREA_ERRORS", "continue"},
                                {"QUORVELL_LOCK_SECONDS", "10"},
                                {"QUORVELL_DESCRIPTIONS", "diz, sdi, descript"},
                                {"QUORVELL_ARCHIVE_SECONDS", "30"},
                                {"QUORVELL_IGNORE", "*.TMP, *.BAK UPLOAD?.*"},
                                {"QUORVELL_SKIP_EMPTY", "yes"},
                                {"QUORVELL_SETTLE_SECONDS", "600"},
                            }));
  EXPECT_EQ(file.values.at("QUORVELL_SETTLE_SECONDS").line, 16);
  EXPECT_EQ(file.values.at("QUORVELL_DRIVE_C").line, 3);
  // Every key but the drives' is in the text above.
  std::size_t keys = 0;
  // Guards the text above against a table that grows: four keys in [run], two in [descriptions]
  // and three in [uploads] make nine. A new key outside [drives] breaks the count, and then
  // belongs in the text and in the expected map as well.
  for (const SettingKey& key : SettingKeys())
    if (key.section != "drives") ++keys;
  EXPECT_EQ(keys, 9u);
}

TEST(SettingsFile, EachFaultIsOneLineNamingTheFileAndTheLineAndTheSettingKeepsItsDefault) {
  struct Case {
    std::string text;
    std::string complaint;  // without "QUORVELL.INI line "
    // What must be set in spite of the fault: nothing, except where a good section follows the
    // unknown one.
    Values values;
  } cases[] = {
      {"[uploads]\nsettle_seconds = soon\n",
       "2: settle_seconds = soon is not a whole number of seconds from 0 to 1000000; the "
       "default, 0, holds",
       {}},
      {"[uploads]\nsettle_seconds = 1000001\n",
       "2: settle_seconds = 1000001 is not a whole number of seconds from 0 to 1000000; the "
       "default, 0, holds",
       {}},
      {"[uploads]\nskip_empty = perhaps\n",
       "2: skip_empty = perhaps is not yes or no; the default, no, holds", {}},
      {"[uploads]\nignore = *.TMP LONGERNAME.TXT\n",
       "2: ignore = *.TMP LONGERNAME.TXT is not a list of DOS masks such as *.TMP (a base of up "
       "to 8 characters, an extension of up to 3); it stays unset",
       {}},
      {"[run]\ninterpreter_seconds = 0\n",
       "2: interpreter_seconds = 0 is not a whole number of seconds from 1 to 1000000; the "
       "default, 300, holds",
       {}},
      {"[run]\narea_errors = carry on\n",
       "2: area_errors = carry on is not stop or continue; the default, stop, holds", {}},
      {"[descriptions]\nsources = diz, nfo\n",
       "2: sources = diz, nfo is not a list of diz, sdi and descript; it stays unset", {}},
      {"[uploads]\nignor = *.TMP\n",
       "2: [uploads] has no key ignor (its keys are ignore, skip_empty and settle_seconds); it "
       "is not read",
       {}},
      {"[drives]\nCD = /mnt/cdrom\n",
       "2: [drives] has no key CD (its keys are the drive letters A to Z); it is not read", {}},
      {"[upload]\nignore = *.TMP\n[run]\nlog = x.log\n",
       "1: there is no section [upload] (there are [drives], [run], [descriptions] and "
       "[uploads]); the settings under it are not read",
       {{"QUORVELL_LOG", "x.log"}}},
      {"log = x.log\n", "1: log comes before any section; it is not read", {}},
      {"[run]\nlog\n",
       "2: the line is no setting (key = value), section ([name]) or comment; it is not read",
       {}},
      {"[run ; no closing bracket\n",
       "1: the line is no setting (key = value), section ([name]) or comment; it is not read",
       {}},
      {"[run]\nlog = a\tb\x1b.log\n",
       "2: the line holds a control character; it is not read", {}},
      // A bad value after a good one: the default holds, not the earlier value.
      {"[uploads]\nsettle_seconds = 60\nsettle_seconds = an hour\n",
       "3: settle_seconds = an hour is not a whole number of seconds from 0 to 1000000; the "
       "default, 0, holds",
       {}},
  };
  for (const Case& c : cases) {
    SettingsFile file = ParseSettingsText("QUORVELL.INI", c.text);
    EXPECT_EQ(file.complaints, std::vector<std::string>{"QUORVELL.INI line " + c.complaint})
        << c.text;
    EXPECT_EQ(ValuesOf(file), c.values) << c.text;
  }
}

TEST(SettingsFile, ReadsLinesAsTheLibraryDoesWithinItsLineLimit) {
  struct Case {
    std::string text;
    Values values;
    // Only the number of complaints, since their wording is tested above. The indented *.BAK
    // counts as one: it has no key and value, so it is refused as a line of its own.
    std::size_t complaints;
  } cases[] = {
      // Inline comments after a blank; a ";" inside a value stays.
      {"[run]\nlog = /var/log/q.log ; nightly\n", {{"QUORVELL_LOG", "/var/log/q.log"}}, 0},
      {"[run]\nlog = /var/log/q;1.log\n", {{"QUORVELL_LOG", "/var/log/q;1.log"}}, 0},
      // Comments, blank lines, indented keys, names and sections blind to
      // case, CR LF line ends, a byte-order mark, no line end at the end.
      {"\xEF\xBB\xBF# settings\r\n\r\n[RUN]\r\n  LOG = q.log\r\n[Drives]\r\nc: /srv/c",
       {{"QUORVELL_LOG", "q.log"}, {"QUORVELL_DRIVE_C", "/srv/c"}}, 0},
      // An indented line is a line of its own, never more of the last value.
      {"[uploads]\nignore = *.TMP\n  *.BAK\n", {{"QUORVELL_IGNORE", "*.TMP"}}, 1},
      // A later line wins; an empty value leaves the key unset.
      {"[run]\nlog = a.log\nlog = b.log\n", {{"QUORVELL_LOG", "b.log"}}, 0},
      {"[run]\nlog = a.log\nlog =\n", {}, 0},
      // Keys of an unknown section are not each refused again.
      {"[nightly]\na = 1\nb = 2\n", {}, 1},
      // The longest line the library reads whole, and one longer.
      {"[run]\nlog = " + std::string(kLongestSettingsLine - 6, 'x') + "\n",
       {{"QUORVELL_LOG", std::string(kLongestSettingsLine - 6, 'x')}}, 0},
      {"[run]\nlog = " + std::string(kLongestSettingsLine - 5, 'x') + "\n", {}, 1},
  };
  // For the two longest lines, "log = " takes 6 characters: 191 more make 197, which is read, and
  // 192 more make 198, which is refused before the library sees it.
  for (const Case& c : cases) {
    SettingsFile file = ParseSettingsText("QUORVELL.INI", c.text);
    EXPECT_EQ(ValuesOf(file), c.values) << c.text;
    EXPECT_EQ(file.complaints.size(), c.complaints) << c.text;
  }
  SettingsFile long_line =
      ParseSettingsText("Q.INI", "[run]\n\nlog = " + std::string(300, 'x') + "\n");
  EXPECT_EQ(long_line.complaints,
            std::vector<std::string>{"Q.INI line 3: the line is longer than 197 characters, the "
                                     "most one may hold; it is not read"});
}

}  // namespace
}  // namespace quorvell
