// The program's fixed multi-line texts, shown a run of entries at a time, and
// the banner that heads every screen.
#pragma once

#include <array>
#include <string_view>

namespace quorvell {

class Screen;

inline constexpr int kTextTableSize = 30;

// Where each run of the table starts and how many entries it has.
inline constexpr int kHelpRun = 0, kHelpRunLength = 21;
inline constexpr int kHelpPointerRun = 21, kHelpPointerRunLength = 3;
inline constexpr int kErrorHeadRun = 24, kErrorHeadRunLength = 2;
inline constexpr int kErrorTailRun = 26, kErrorTailRunLength = 2;
inline constexpr int kBannerRun = 28, kBannerRunLength = 2;
inline constexpr std::size_t kTitleLength = 69;

const std::array<std::string_view, kTextTableSize>& TextTable();

// Each entry of the run, followed by CR LF, through ShowText.
void ShowTextRun(Screen& screen, int first, int count);

// Clears the screen and shows the title and the rule on rows 0 and 1.
void ShowBanner(Screen& screen);

}  // namespace quorvell
