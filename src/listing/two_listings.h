// An area folder holding two files equal blind to case to FILES.BBS (an
// uploaded FILES.BBS beside the board's files.bbs): which is the board's
// listing cannot be told, so the area is refused rather than one picked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_service.h"

namespace quorvell {

struct RunState;

// The first two of them in byte order (the first is the one the name layer
// would open); nullopt when the folder holds fewer, or cannot be read (the
// reading of FILES.BBS then says what is wrong). Told by the built-in
// listing just made of the folder, which read all its names; else the
// folder is read again.
std::optional<std::pair<std::string, std::string>> TwoListings(RunState& run);

// Error 75, saying why, when the area holds two listings.
void RefuseTwoListings(RunState& run);

}  // namespace quorvell
