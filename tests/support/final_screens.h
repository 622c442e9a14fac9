// The final screen texts of a run (standard output when it is not a
// terminal), as the end-to-end tests expect them, whole.
#pragma once

#include <string>
#include <string_view>

namespace quorvell::testing {

// The summary: banner, the two counts on rows 4 and 5, the prompt on row 8.
std::string SummaryScreen(int areas_searched, int new_files);

// The "Can't find" screen for `name` (shown as given), prompt on row 7.
std::string CantFindScreen(std::string_view name);

// The error-number screen for `error` during `stage`, prompt on row 7.
std::string ErrorNumberScreen(int error, std::string_view stage);

}  // namespace quorvell::testing
