// The screen and keyboard on the host: drawn live on a terminal (full screen,
// or plain lines where the cursor cannot be placed), otherwise silent until
// the final screen text.
#pragma once

#include <memory>

#include "screen/terminal.h"

namespace quorvell {

// Live on standard output when it is a terminal. When it is not, a run that
// reads keys (`reads_keys`) is drawn on the controlling terminal, and any
// other run is silent. Keys always come from the controlling terminal.
std::unique_ptr<Terminal> OpenHostTerminal(bool reads_keys);

}  // namespace quorvell
