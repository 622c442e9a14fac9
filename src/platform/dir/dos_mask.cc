/*
 * Compiles a mask once into 11 columns, base in 0 to 7 and extension in 8 to 10, and then compares
 * names with it column by column. Both sides pad with blanks, so a blank in the pattern demands
 * that the name's part has ended.
 */
#include "platform/dir/dos_mask.h"

#include "platform/dir/dir_listing.h"
#include "platform/text.h"

namespace quorvell {

namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;

// Fills `field` (`width` columns) from `part`; false when the part is too
// long or holds a character no mask may hold.
bool FillField(std::string_view part, char* field, std::size_t width) {
  std::size_t column = 0;
  for (char c : part) {
    // Tested before the width, so "ABCDEFGH*" is accepted: the field is already full and the star
    // fills nothing.
    if (c == '*') {
      for (; column < width; ++column) field[column] = '?';
      return true;
    }
    if (c != '?' && !IsDosNameCharacter(c)) return false;
    if (column == width) return false;
    field[column++] = UpperCase(c);
  }
  for (; column < width; ++column) field[column] = ' ';
  return true;
}

}  // namespace

std::optional<DosMask> DosMask::Parse(std::string_view text) {
  std::size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // A second full stop must be caught here, because FillField stops at "*" and would not see the
  // one in "A.*.B".
  if (base.empty() || extension.find('.') != std::string_view::npos) return std::nullopt;
  DosMask mask;
  if (!FillField(base, mask.pattern_.data(), kBaseWidth) ||
      !FillField(extension, mask.pattern_.data() + kBaseWidth, kExtensionWidth))
    return std::nullopt;
  mask.text_ = std::string(text);
  return mask;
}

bool DosMask::Matches(std::string_view dos_name) const {
  std::size_t dot = dos_name.find('.');
  std::string_view base = dos_name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : dos_name.substr(dot + 1);
  // Without this, "A.TMPX" would match "*.TMP", as only three extension columns are compared.
  if (base.size() > kBaseWidth || extension.size() > kExtensionWidth) return false;
  for (std::size_t column = 0; column < kFields; ++column) {
    char wanted = pattern_[column];
    if (wanted == '?') continue;
    bool in_base = column < kBaseWidth;
    std::size_t at = in_base ? column : column - kBaseWidth;
    std::string_view part = in_base ? base : extension;
    char c = at < part.size() ? UpperCase(part[at]) : ' ';
    if (c != wanted) return false;
  }
  return true;
}

}  // namespace quorvell
