// Whether a directory listing was written to its end: only then is it
// compared with FILES.BBS, so that a listing cut short adds nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/file_service.h"

namespace quorvell {

// About 25,000 entries of a folder.
inline constexpr std::size_t kHeldDirListingBytes = 1 << 20;

// The empty line, volume, directory and empty line before the entries.
inline constexpr std::size_t kDirListingHeaderLines = 4;

// Read as the listing's walk reads it (a CR ends a line unless it follows an
// LF inside the line, the LFs after it are skipped, a line gives reads of at
// most 255 characters, an end-of-file mark ends the text): at least four
// lines, the last of them the summary (" Fi" in columns 10 to 12) ended by
// CR LF.
bool IsWholeDirListing(InputFile& file);

// The listing named `name` when it is whole, ready to be walked from its
// start; none when it is not. It is read once: a listing of up to
// `held_bytes` is walked from memory, a longer one from its file again.
std::unique_ptr<InputFile> OpenWholeDirListing(FileService& files, std::string_view name,
                                               std::size_t held_bytes = kHeldDirListingBytes);

}  // namespace quorvell
