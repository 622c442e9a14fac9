/*
 * Keeps the fixed texts in one compile-time table and prints runs of it through ShowText. The
 * title is put together from its parts during compilation, and assertions stop the build when its
 * length differs from the rule's or a build setting is wider than a row. Callers pick a run by
 * first index and count, so the order of the entries is tied to the run constants in the header:
 * adding or moving an entry means adjusting those too.
 */
#include "screen/text_table.h"

#include "screen/build_settings.h"
#include "screen/screen.h"

namespace quorvell {

namespace {

constexpr std::string_view kProgramFile = "QUORVELL.EXE";
constexpr std::string_view kVersion = "Version 2.00";
constexpr std::string_view kJoin = " - ";

// sizeof counts the notice's closing NUL, hence the - 1; the string_view sizes leave it out.
constexpr std::size_t kTitleSize =
    kProgramFile.size() + kJoin.size() + sizeof(build_settings::kMakerNotice) - 1 +
    kJoin.size() + kVersion.size();
static_assert(kTitleSize == kTitleLength,
              "the title line must be as long as the rule beneath it (69)");

// N includes the closing NUL, so a text of exactly 80 characters has N = 81 and still passes.
template <std::size_t N>
constexpr bool FitsOneRow(const char (&)[N]) {
  return N - 1 <= 80;
}
static_assert(FitsOneRow(build_settings::kMaintainerName) &&
                  FitsOneRow(build_settings::kContactLine) &&
                  FitsOneRow(build_settings::kSupportRequest),
              "every fixed text must fit 80 columns");

constexpr std::array<char, kTitleSize + 1> TitleLine() {
  std::array<char, kTitleSize + 1> title{};
  std::size_t at = 0;
  auto put = [&](std::string_view part) {
    for (char c : part) title[at++] = c;
  };
  put(kProgramFile);
  put(kJoin);
  put(std::string_view(build_settings::kMakerNotice));
  put(kJoin);
  put(kVersion);
  title[at] = '\0';
  return title;
}

// The table holds only a view of these characters, so they need static storage.
constexpr std::array<char, kTitleSize + 1> kTitle = TitleLine();
constexpr char kRule[] =
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";
static_assert(sizeof(kRule) - 1 == kTitleLength);

// A surplus entry fails to compile, but a missing one would just leave an empty view at the end.
constexpr std::array<std::string_view, kTextTableSize> kTable = {
    "This program will search each file area for files not contained in the",
    "FILES.BBS listing.  If such a file is encountered, it is added to the end",
    "of the FILES.BBS listing.  In manual mode, the user is prompted for the",
    "file description.  In batch mode, the following description is added",
    "automagically to FILES.BBS:",
    "",
    "    FILENAME.EXT No description given at upload",
    "",
    "USAGE:",
    "",
    "    QUORV200 /B   Batch mode (description added automagically)",
    "    QUORV200 /M   Manual mode (user enters description)",
    "    QUORV200 /H   Display this Help Screen (same as QUORV200 w/o parameters)",
    "",
    "QUORVELL.EXE is guaranteed only to take up space on your hard disk drive.",
    "As for a warranty... If you break it you own both pieces!",
    "",
    "Enjoy!",
    "",
    build_settings::kMaintainerName,
    build_settings::kContactLine,
    "",
    "QUORV200    <------ Try this for a help screen.",
    "",
    "What the heck WAS that error, Bub?",
    "",
    build_settings::kSupportRequest,
    "",
    std::string_view(kTitle.data(), kTitleSize),
    kRule,
};

}  // namespace

const std::array<std::string_view, kTextTableSize>& TextTable() { return kTable; }

void ShowTextRun(Screen& screen, int first, int count) {
  // Stops at the table's end even when count reaches further: first 28 with count 5 prints entries
  // 28 and 29.
  for (int i = first; i < first + count && i < kTextTableSize; ++i) {
    std::string line(kTable[i]);
    line += "\r\n";
    screen.ShowText(line);
  }
}

void ShowBanner(Screen& screen) {
  screen.ClearScreen();
  // ClearScreen leaves the output position alone, so without this the banner would start wherever
  // the last text stopped.
  screen.CursorTo(0);
  ShowTextRun(screen, kBannerRun, kBannerRunLength);
}

}  // namespace quorvell
