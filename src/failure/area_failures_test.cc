/*
 * Checks how the QUORVELL_AREA_ERRORS setting is read, which failures count as an area's own, how
 * the two together decide whether the sweep goes on, and how the closing line is worded. No sweep
 * is run: a test builds a FakeRun, sets its environment, flag or display by hand, and calls the
 * functions on its state directly.
 */
#include "failure/area_failures.h"

#include <gtest/gtest.h>

#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;

TEST(AreaErrorsSetting, ContinueInEitherCaseElseStop) {
  struct Case {
    const char* value;  // nullptr: not set
    bool continues;
    // An unknown value means stop and one complaint that quotes it as given. Case is ignored but
    // blanks are not trimmed, so "continue " is refused.
    bool complained;
  } cases[] = {
      {nullptr, false, false},  {"", false, false},        {"stop", false, false},
      {"STOP", false, false},   {"continue", true, false}, {"Continue", true, false},
      {"go on", false, true},   {"continue ", false, true}, {"1", false, true},
  };
  for (const Case& c : cases) {
    FakeRun run;
    if (c.value) run.environment.Set(kAreaErrorsSetting, c.value);
    run.state.continue_after_area_errors = !c.continues;  // the reading sets it either way
    ReadAreaErrorsSetting(run.state);
    EXPECT_EQ(run.state.continue_after_area_errors, c.continues) << (c.value ? c.value : "unset");
    if (c.complained)
      EXPECT_EQ(run.diagnostics.lines,
                std::vector<std::string>{std::string("QUORVELL_AREA_ERRORS=") + c.value +
                                         " is not a known setting (only stop and continue "
                                         "are); stop holds"});
    else
      EXPECT_TRUE(run.diagnostics.lines.empty()) << c.value;
  }
}

TEST(AreaErrorsSetting, OnlyAnAreasOwnFailuresArePassedOver) {
  FakeRun run;
  Failure listing(kFileNotFound, 0, "no such file");
  Failure terminal = Failure(kDeviceIoError, 0).mark_run_wide();
  // Out of memory needs no mark: its number alone rules it out, while the device error above is
  // marked run-wide.
  Failure memory(kOutOfMemory, 0);
  EXPECT_TRUE(IsAreasOwn(listing));
  EXPECT_FALSE(IsAreasOwn(terminal));
  EXPECT_FALSE(IsAreasOwn(memory));
  EXPECT_FALSE(PassesOverArea(run.state, listing)) << "stop by default";
  run.state.continue_after_area_errors = true;
  EXPECT_TRUE(PassesOverArea(run.state, listing));
  EXPECT_FALSE(PassesOverArea(run.state, terminal));
  EXPECT_FALSE(PassesOverArea(run.state, memory));
}

TEST(AreaErrorsSetting, TheTerminalFailingIsNoAreasOwn) {
  FakeRun run;
  run.display.on_refresh = [](const Screen&) { throw Failure(kDeviceIoError, 0); };
  try {
    run.screen.ShowText("x");
    FAIL() << "the display did not fail";
  } catch (const Failure& failure) {
    EXPECT_FALSE(IsAreasOwn(failure));
  }
  // The display must work again from here, or a failing refresh could stand in for the missing
  // key.
  run.display.on_refresh = nullptr;
  try {
    run.screen.ReadOperatorLine();  // no key to be had
    FAIL() << "the keyboard did not fail";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), kDeviceIoError);
    EXPECT_FALSE(IsAreasOwn(failure));
  }
}

TEST(AreaErrorsSetting, TheClosingLineNamesTheFailedAreas) {
  EXPECT_EQ(FailedAreasLine({7}),
            "area 7 failed, and the sweep went on past it (QUORVELL_AREA_ERRORS=continue)");
  // Two areas are joined by "and" alone; with three, a comma parts the first two and "and" still
  // comes before the last.
  EXPECT_EQ(FailedAreasLine({0, 2}),
            "areas 0 and 2 failed, and the sweep went on past them "
            "(QUORVELL_AREA_ERRORS=continue)");
  EXPECT_EQ(FailedAreasLine({0, 2, 99}),
            "areas 0, 2 and 99 failed, and the sweep went on past them "
            "(QUORVELL_AREA_ERRORS=continue)");
}

}  // namespace
}  // namespace quorvell
