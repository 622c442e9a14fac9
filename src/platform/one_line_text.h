// Texts written as one line where a sysop reads them (standard error, the
// run log): a path from an area record may hold any byte.
#pragma once

#include <string>
#include <string_view>

namespace quorvell {

// `text` with each control byte and DEL written as \xNN (two lower-case hex
// digits), so that it stays one line and drives no terminal, and with a
// backslash written as \x5c where an x follows it, so that the text
// "C:\x1b" and a path holding ESC read differently. Every other byte,
// a backslash before anything but an x included, stays as it is, so that
// ordinary DOS paths read as they are.
std::string OneLineText(std::string_view text);

}  // namespace quorvell
