// What is wrong or suspicious in an area, worded once for both the run's
// diagnostics and the board check's report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_lines.h"

namespace quorvell {

struct Finding {
  std::string tag;   // one word the check's report begins the line with
  std::string what;
  std::string todo;  // what the sysop can do about it; may be empty
};

// Line ends in LF alone, end-of-file marks inside, a key text past 90% of
// its limit.
std::vector<Finding> ShapeFindings(const ListingShape& shape);

// The key text filled up at a name line, so every run stops at this area.
Finding KeysOverflowFinding(long line_number, long name_lines);

Finding UnmappedDriveFinding(char drive);

// The program COMSPEC names could not be found.
Finding InterpreterNotFoundFinding();

// A new file whose line would begin with "-" (or a blank), which is no name
// line: added, it would be read back as a comment and added again every run.
Finding UnlistableFinding(std::string_view file_name);

// The area's folder holds two listings equal blind to case, `first` being
// the one the name layer opens: the words of the area's failure.
Finding TwoListingsFinding(std::string_view first, std::string_view second);

// "what: todo", or "what" alone.
std::string FindingText(const Finding& finding);

// A diagnostic of the run: "area 3: C:\FILES\GAMES\FILES.BBS: what: todo".
std::string AreaDiagnostic(int area_index, std::string_view file, const Finding& finding);

}  // namespace quorvell
