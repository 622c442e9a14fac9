/*
 * Composes the expected final screens as exact strings, each starting with the shared Banner, so
 * every blank line and space counts in a comparison.
 */
#include "support/final_screens.h"

#include "screen/text_table.h"

namespace quorvell::testing {

namespace {

// The title line and the rule: the title is a build setting.
std::string Banner() {
  // Taking the title from the program's own text table keeps the expectation in step with it.
  return std::string(TextTable()[kBannerRun]) + "\n" + std::string(kTitleLength, '~') + "\n";
}

}  // namespace

std::string SummaryScreen(int areas_searched, int new_files) {
  return Banner() + "\n\nFile Areas Searched:   " + std::to_string(areas_searched) +
         "\n# of New Files Found:  " + std::to_string(new_files) + "\n\n\n";
}

std::string CantFindScreen(std::string_view name) {
  std::string row = "Can't find " + std::string(name);
  // Trailing blanks go, so a name padded as "GAMES   " ends the row at "GAMES", and an empty name
  // leaves "Can't find".
  row.erase(row.find_last_not_of(' ') + 1);
  return Banner() + row + "\n\nQUORV200    <------ Try this for a help screen.\n\n\n";
}

std::string ErrorNumberScreen(int error, std::string_view stage) {
  return Banner() + "What the heck WAS that error, Bub?\n\nError Number " +
         std::to_string(error) + " has occurred during the " + std::string(stage) +
         " routine!\n" + std::string(TextTable()[kErrorTailRun]) + "\n\n";
}

}  // namespace quorvell::testing
