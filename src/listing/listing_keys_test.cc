#include "listing/listing_keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "listing/maintain_area.h"
#include "platform/failure.h"
#include "support/error_of.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

ListingKeys KeysOf(std::initializer_list<std::string_view> name_lines) {
  ListingKeys keys;
  for (std::string_view line : name_lines) keys.AddNameLine(line);
  return keys;
}

// The keys of a FILES.BBS with these bytes, read the way an area reads it.
Text KeyTextOfFilesBbs(const std::string& bytes) {
  testing::FakeRun fake;
  fake.files.files["C:\\FILES\\FILES.BBS"] = bytes;
  fake.state.area_path = "C:\\FILES";
  ReadListingKeys(fake.state);
  return fake.state.listing_keys.text();
}

TEST(ListingKeys, EachNameLineGivesItsFirst13CharactersUpperCased) {
  struct Case {
    const char* line;
    const char* key_text;
  } cases[] = {
      {"FOO.ZIP      A chess game", "FOO.ZIP      "},
      // One blank before the description: the key runs into it.
      {"FOO.ZIP A chess game", "FOO.ZIP A CHE"},
      {"FOO.ZIP", "FOO.ZIP"},
      {"foo.zip      lower case", "FOO.ZIP      "},
      {"ABCDEFGH.TXT x", "ABCDEFGH.TXT "},
      {"r\xe9sum\xe9.txt   only a to z change", "R\xe9SUM\xe9.TXT   "},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf({c.line}).text(), c.key_text) << c.line;
}

TEST(ListingKeys, ANameIsKnownOnlyWhenItsWhole13ColumnKeyOccurs) {
  struct Case {
    const char* name_line;
    const char* name_key;
    bool is_new;
  } cases[] = {
      {"FOO.ZIP      A chess game", "FOO.ZIP      ", false},
      {"foo.zip      lower case in the listing", "FOO.ZIP      ", false},
      {"FOO.ZIP A chess game", "FOO.ZIP      ", true},
      {"FOO.ZIP", "FOO.ZIP      ", true},
      {"FOO.ZIP      ", "FOO.ZI       ", true},
      {"ABCDEFGH.TXT described", "ABCDEFGH.TXT ", false},
      {"README.      no extension", "README.      ", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNewFile(KeysOf({c.name_line}), c.name_key), c.is_new) << c.name_line;
}

TEST(ListingKeys, AMatchMayStraddleTwoKeys) {
  // Keys are not separated, so "READ" and "ME.TXT" together make README.TXT.
  ListingKeys keys = KeysOf({"READ", "ME.TXT       split over two lines"});
  EXPECT_EQ(keys.text(), "README.TXT       ");
  EXPECT_FALSE(IsNewFile(keys, "README.TXT   "));
  // The end of one full key and the start of the next.
  ListingKeys full = KeysOf({"AAAAAAAA.ZIP desc", "BBB.ZIP      desc"});
  EXPECT_EQ(full.text(), "AAAAAAAA.ZIP BBB.ZIP      ");
  EXPECT_FALSE(IsNewFile(full, "ZIP BBB.ZIP  "));
  EXPECT_TRUE(IsNewFile(full, "ZIP BBB.ZIP X"));
}

TEST(ListingKeys, TheBoardsOwnFilesAreNeverNew) {
  ListingKeys empty;
  for (const char* key : {"FILES.BBS    ", "FILECHEK.IDX ", "FILES.BAK    ", "DIR.BBS      "})
    EXPECT_FALSE(IsNewFile(empty, key)) << key;
  // Only those exact keys; their neighbours are ordinary files.
  for (const char* key : {"FILES.BB     ", "FILES.TXT    ", "DIR.BAK      ", "FILECHEK.ID  ",
                          "DIR.BBS     X", "FILES.BBS   X"})
    EXPECT_TRUE(IsNewFile(empty, key)) << key;
}

TEST(ListingKeys, ReadingFilesBbsSkipsContinuationCommentAndEmptyLines) {
  EXPECT_EQ(KeyTextOfFilesBbs("FOO.ZIP      A game\r\n"
                              "             with a second line\r\n"
                              " one blank in front\r\n"
                              "-------- a comment --------\r\n"
                              "\r\n"
                              "bar.arc      lower case\r\n"
                              "BAZ\r\n"),
            "FOO.ZIP      BAR.ARC      BAZ");
}

TEST(ListingKeys, ReadingFilesBbsFollowsTheTextLineRules) {
  struct Case {
    std::string bytes;
    Text key_text;
  } cases[] = {
      {"", ""},
      // An end-of-file mark with more bytes after it ends a line; reading
      // goes on, so what was listed after it is known.
      {"\x1a" "FOO.ZIP      after a mark\r\n", "FOO.ZIP      "},
      {"FOO.ZIP      x\r\n\x1a" "BAR.ZIP      after the mark\r\n", "FOO.ZIP      BAR.ZIP      "},
      {"FOO.ZIP      x\x1a\x1a" "BAR.ZIP      y", "FOO.ZIP      BAR.ZIP      "},
      // Marks at the very end end the file.
      {"FOO.ZIP      x\r\n\x1a\x1a", "FOO.ZIP      "},
      {"FOO.ZIP      no line end", "FOO.ZIP      "},
      // CR LF, CR and an LF alone each end a line; an LF right after a CR
      // belongs to that line end.
      {"FOO.ZIP\nBAR.ZIP      x\n", "FOO.ZIPBAR.ZIP      "},
      {"FOO.ZIP      a\rBAR.ZIP      b\r", "FOO.ZIP      BAR.ZIP      "},
      {"FOO.ZIP      a\n\rBAR.ZIP      b", "FOO.ZIP      BAR.ZIP      "},
      {"FOO.ZIP      a\r\n\nBAR.ZIP      b", "FOO.ZIP      BAR.ZIP      "},
      {std::string("A\0B.ZIP      nul\r\n", 18), std::string("A\0B.ZIP      ", 13)},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyTextOfFilesBbs(c.bytes), c.key_text) << c.bytes;
}

TEST(ListingKeys, AnEmptyListingMakesEveryOrdinaryFileNew) {
  ListingKeys keys;
  keys.AddNameLine("FOO.ZIP      the last area's");
  EXPECT_FALSE(IsNewFile(keys, "FOO.ZIP      "));
  keys.Clear();
  EXPECT_EQ(keys.text(), "");
  EXPECT_TRUE(IsNewFile(keys, "FOO.ZIP      "));
  EXPECT_TRUE(IsNewFile(keys, "~~~~~~~~.~~~ "));
  // The next area's keys start afresh.
  keys.AddNameLine("BAR.ZIP      this area's");
  EXPECT_FALSE(IsNewFile(keys, "BAR.ZIP      "));
  EXPECT_TRUE(IsNewFile(keys, "FOO.ZIP      "));
}

TEST(ListingKeys, KeyTextStopsAt32767CharactersWithError14) {
  ListingKeys keys;
  for (int i = 0; i < 2520; ++i) keys.AddNameLine("ABCDEFGH.ZIP a file");  // 32,760
  keys.AddNameLine("LAST.ZI");                                            // 32,767
  EXPECT_EQ(keys.text().size(), kMaxTextLength);
  EXPECT_EQ(ErrorOf([&] { keys.AddNameLine("X"); }), kOutOfTextSpace);
  EXPECT_EQ(keys.text().size(), kMaxTextLength);
  EXPECT_FALSE(IsNewFile(keys, "H.ZIP LAST.ZI"));
}

TEST(ListingKeys, AFilesBbsWithTooManyNameLinesFailsWithError14) {
  std::string bytes;
  for (int i = 0; i < 2600; ++i) bytes += "F" + std::to_string(10000 + i) + ".ZIP   a file\r\n";
  EXPECT_EQ(ErrorOf([&] { KeyTextOfFilesBbs(bytes); }), kOutOfTextSpace);
}

TEST(ListingKeys, ACopyAnswersOnItsOwn) {
  auto copy = std::make_unique<ListingKeys>(KeysOf({"FOO.ZIP      x"}));
  {
    ListingKeys original = KeysOf({"BAR.ZIP      x"});
    EXPECT_TRUE(original.Contains("BAR.ZIP      "));
    *copy = original;
  }
  EXPECT_TRUE(copy->Contains("BAR.ZIP      "));
  EXPECT_FALSE(copy->Contains("FOO.ZIP      "));
  ListingKeys moved_into = std::move(*copy);
  copy.reset();
  moved_into.AddNameLine("BAZ.ZIP      x");
  EXPECT_TRUE(moved_into.Contains("ZIP      BAZ."));
}

TEST(ListingKeys, ALineNamesTheFileOfItsFirstWord) {
  ListingKeys keys = KeysOf({"a0trk1.mp3 ATB - 9 PM", "TEMP         a folder", "ICONS. Pictures",
                             "tabbed.zip\tdescribed", "ALONE.ZIP", "LONGERNAME.ZIP description",
                             "A.B.C        two full stops", "\tA TAB first",
                             "ABCDEFGH.EXT a name of twelve"});
  struct Case {
    std::string key;
    bool listed;
  } cases[] = {
      {"A0TRK1.MP3   ", true}, {"TEMP.        ", true},  {"ICONS.       ", true},
      {"TABBED.ZIP   ", true}, {"ALONE.ZIP    ", true},  {"ABCDEFGH.EXT ", true},
      {"A0TRK1.MP    ", false}, {"TEMP.A       ", false}, {"LONGERNA.ZIP ", false},
      {"A.B          ", false}, {"A.           ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(keys.ListsByFirstWord(c.key), c.listed) << c.key;

  // A copy looks in its own text, once the original is gone.
  auto original = std::make_unique<ListingKeys>(keys);
  EXPECT_TRUE(original->ListsByFirstWord("TEMP.        "));
  ListingKeys copy = *original;
  ListingKeys assigned = KeysOf({"OTHER.ZIP x"});
  EXPECT_TRUE(assigned.ListsByFirstWord("OTHER.ZIP    "));
  assigned = *original;
  original.reset();
  EXPECT_TRUE(copy.ListsByFirstWord("ICONS.       "));
  EXPECT_TRUE(assigned.ListsByFirstWord("ICONS.       "));
  EXPECT_FALSE(assigned.ListsByFirstWord("OTHER.ZIP    "));
  copy.Clear();
  EXPECT_FALSE(copy.ListsByFirstWord("ICONS.       "));
}

// The index must say exactly what a plain substring search says, however the
// key text grew and whatever the key's length.
TEST(ListingKeys, ContainsAgreesWithAPlainSubstringSearch) {
  std::mt19937 random(20240611);
  // A small alphabet, so that keys often occur, straddling ones included.
  constexpr std::string_view kAlphabet = "AB .";
  auto random_text = [&](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(kAlphabet[random() % kAlphabet.size()]);
    return text;
  };
  int found = 0, checked = 0;
  // One object for all rounds, cleared between them as areas clear it.
  ListingKeys keys;
  for (int round = 0; round < 200; ++round) {
    keys.Clear();
    int lines = static_cast<int>(random() % 40);
    for (int line = 0; line < lines; ++line) {
      keys.AddNameLine(random_text(1 + random() % 20));
      // Queries between additions exercise the index as it catches up.
      for (int query = 0; query < 5; ++query) {
        std::string key;
        const Text& text = keys.text();
        if (random() % 2 == 0 && !text.empty()) {
          std::size_t length = 1 + random() % 16;
          std::size_t start = random() % text.size();
          key = text.substr(start, length);
        } else {
          key = random_text(1 + random() % 16);
        }
        bool expected = text.find(key) != std::string::npos;
        ASSERT_EQ(keys.Contains(key), expected) << "text [" << text << "] key [" << key << "]";
        found += expected;
        ++checked;
      }
    }
  }
  // Both answers must have been exercised.
  EXPECT_GT(found, checked / 10);
  EXPECT_LT(found, checked - checked / 10);
}

}  // namespace
}  // namespace quorvell
