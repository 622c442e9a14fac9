/*
 * Checks that Raise throws a Failure with its number and a site that stays the same for one place
 * in the source.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(Failure, RaiseCarriesTheNumberAndAStableSite) {
  auto site_of = [](auto&& operation) -> unsigned {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.site();
    }
    return 0;
  };
  // These two must stay on separate lines: within one file only the line number sets their sites
  // apart.
  auto here = [] { Raise(62); };
  auto there = [] { Raise(62); };
  EXPECT_EQ(site_of(here), site_of(here));
  EXPECT_NE(site_of(here), site_of(there));
  EXPECT_LE(site_of(here), 0xFFFFu);
  try {
    Raise(kInputPastEnd);
    FAIL() << "Raise returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
  }
}

}  // namespace
}  // namespace quorvell
