// Whether a directory listing was written to its end: only then is it
// compared with FILES.BBS, so that a listing cut short adds nothing.
#pragma once

#include "platform/file_service.h"

namespace quorvell {

// Read as the listing's walk reads it (a CR ends a line unless it follows an
// LF inside the line, the LFs after it are skipped, a line gives reads of at
// most 255 characters, an end-of-file mark ends the text): at least four
// lines, the last of them the summary (" Fi" in columns 10 to 12) ended by
// CR LF.
bool IsWholeListing(InputFile& file);

}  // namespace quorvell
