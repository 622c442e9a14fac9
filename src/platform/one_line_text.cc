/*
 * Copies a text byte by byte, writing as hex escapes those that would make the shown line break or
 * mislead.
 */
#include "platform/one_line_text.h"

namespace quorvell {

namespace {

void AppendEscaped(std::string& shown, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  shown += "\\x";
  shown += kDigits[byte >> 4];
  // Byte 27 gives the digits 1 and 11, hence \x1b.
  shown += kDigits[byte & 15];
}

}  // namespace

std::string OneLineText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, 0xe9 would be negative, pass as below 32 and be escaped.
    unsigned char byte = static_cast<unsigned char>(text[i]);
    bool escapes = byte < 32 || byte == 127 ||
                   (byte == '\\' && i + 1 < text.size() && text[i + 1] == 'x');
    if (escapes)
      AppendEscaped(shown, byte);
    else
      shown += static_cast<char>(byte);
  }
  return shown;
}

}  // namespace quorvell
