// The real FILES.BBS listings kept under tests/data/real-listings, and what
// the tests need to know of them to build a board around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvell::testing {

// The bytes of tests/data/real-listings/<file>.
std::string RealListing(std::string_view file);

// The lines of a listing ended by CR LF, CR or an LF alone.
std::vector<std::string> SplitLines(std::string_view bytes);

// The first word of every line that begins with neither a blank nor "-",
// as the listing spells it.
std::vector<std::string> ListedNames(std::string_view bytes);

// The names a folder holding the listing would hold: those it lists, but for
// its own name, which it lists too.
std::vector<std::string> ListedFiles(std::string_view bytes);

// The listing with every line ended by CR LF.
std::string WithCrLf(std::string_view bytes);

}  // namespace quorvell::testing
