// One area from end to end: list its folder, read its FILES.BBS into keys,
// and append every file the listing does not mention yet.
#pragma once

namespace quorvell {

struct RunState;

// Uses and may shorten run.area_path; returns with every channel closed.
void MaintainArea(RunState& run);

// Reads the area's FILES.BBS on channel 3 into run.listing_keys.
void ReadListingKeys(RunState& run);

}  // namespace quorvell
