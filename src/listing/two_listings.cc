/*
 * Finds names in the area folder that equal FILES.BBS blind to case, and raises a path/file access
 * error when there are two or more. RefuseTwoListings acts on the pair TwoListings returns. That
 * pair comes from the interpreter's case twins when it has them and no COMSPEC program is set,
 * else from a fresh reading of the folder.
 */
#include "listing/two_listings.h"

#include <algorithm>
#include <vector>

#include "area/area_config.h"
#include "listing/listing_findings.h"
#include "platform/failure.h"
#include "platform/interpreter.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

constexpr std::string_view kListing = "FILES.BBS";

}  // namespace

std::optional<std::pair<std::string, std::string>> TwoListings(RunState& run) {
  std::vector<std::string> listings;
  if (std::optional<std::vector<CaseTwin>> twins = run.built_in_interpreter.CaseTwinsListed();
      twins && !ComspecProgram(run.environment)) {
    for (const CaseTwin& twin : *twins)
      if (EqualBlindToCase(twin.shown, kListing)) {
        // Added for the first twin only, so a shown name with two hidden ones gives three names,
        // not four.
        if (listings.empty()) listings.push_back(twin.shown);
        listings.push_back(twin.hidden);
      }
  } else {
    std::optional<std::vector<std::string>> names = run.files.FolderNames(run.area_path);
    if (!names) return std::nullopt;
    for (std::string& name : *names)
      if (EqualBlindToCase(name, kListing)) listings.push_back(std::move(name));
  }
  if (listings.size() < 2) return std::nullopt;
  std::sort(listings.begin(), listings.end());
  return std::pair{listings[0], listings[1]};
}

void RefuseTwoListings(RunState& run) {
  auto two = TwoListings(run);
  if (!two) return;
  // The area's failure line says it, as every failure's does.
  Finding both = TwoListingsFinding(two->first, two->second);
  RaiseWith(kPathFileAccessError, {.reason = both.what, .todo = both.todo});
}

}  // namespace quorvell
