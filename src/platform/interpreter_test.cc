/*
 * Checks the time bound and the splitting of the tail with tables of cases, without starting a
 * program.
 */
#include "platform/interpreter.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(InterpreterBound, TakesWholeSecondsAndFallsBackLoudly) {
  struct Case {
    std::optional<std::string> setting;
    long seconds;
    bool complains;
  };
  // Leading zeros are accepted. 1000000 is the longest bound; 1000001 has as many digits, so its
  // value rules it out, while the twenty nines are already too long.
  const Case cases[] = {
      {std::nullopt, 300, false}, {"", 300, false},      {"2", 2, false},
      {"0600", 600, false},       {"1000000", 1000000, false},
      {"0", 300, true},           {"-5", 300, true},     {"1.5", 300, true},
      {" 7", 300, true},          {"7s", 300, true},     {"1000001", 300, true},
      {"99999999999999999999", 300, true},
  };
  for (const Case& c : cases) {
    InterpreterBound bound = InterpreterBoundFrom(c.setting);
    std::string shown = c.setting.value_or("(unset)");
    EXPECT_EQ(bound.seconds.count(), c.seconds) << shown;
    EXPECT_EQ(bound.complaint.has_value(), c.complains) << shown;
    // An unset variable gives no complaint, so the setting can be read here.
    if (bound.complaint) {
      EXPECT_NE(bound.complaint->find("QUORVELL_INTERPRETER_SECONDS=\"" + *c.setting + "\""),
                std::string::npos);
      EXPECT_NE(bound.complaint->find("300 seconds"), std::string::npos);
    }
  }
}

TEST(TailWords, AreWhatLiesBetweenBlanks) {
  using Words = std::vector<std::string>;
  // In the last row only the blank after "/C" separates; the tab and the ">" stay inside the
  // second word.
  struct Case {
    std::string tail;
    Words words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"/C dir C:\\FILES > ~~~~~~~~.~~~", {"/C", "dir", "C:\\FILES", ">", "~~~~~~~~.~~~"}},
      {"  /C   dir  >  out  ", {"/C", "dir", ">", "out"}},
      {"/C dir\tC:\\A>out", {"/C", "dir\tC:\\A>out"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TailWords(c.tail), c.words) << "[" << c.tail << "]";
}

}  // namespace
}  // namespace quorvell
