#include "listing/dir_line.h"

#include "listing/listing_keys.h"

namespace quorvell {

std::optional<Text> NameKeyOfDirLine(std::string_view dir_line) {
  // Columns 14 to 18 and 10 to 12, read as MID$ reads them; no copies, as
  // every line of every listing comes through here.
  if (dir_line.size() >= 18 && EqualBlindToCase(dir_line.substr(13, 5), "<DIR>"))
    return std::nullopt;
  std::string_view extension = dir_line.size() < 10 ? std::string_view() : dir_line.substr(9, 3);
  if (extension == " Fi") return std::nullopt;
  std::size_t blank = dir_line.find(' ');
  // Without a blank the name would be a leading part of length -1: error 5,
  // raised where such a part always raises it.
  if (blank == std::string_view::npos) LeadingPart(dir_line, -1);
  Text key(kNameKeyLength, ' ');
  std::size_t at = 0;
  auto put = [&](char c) {
    if (at < kNameKeyLength) key[at++] = UpperCase(c);
  };
  for (char c : dir_line.substr(0, blank)) put(c);
  put('.');
  for (char c : extension) put(c);
  return key;
}

}  // namespace quorvell
