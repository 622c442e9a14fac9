#include "listing/dir_line.h"

#include "listing/listing_keys.h"

namespace quorvell {

std::optional<Text> NameKeyOfDirLine(std::string_view dir_line) {
  if (UpperCase(MiddlePart(dir_line, 14, 5)) == "<DIR>") return std::nullopt;
  Text extension = MiddlePart(dir_line, 10, 3);
  if (extension == " Fi") return std::nullopt;
  long first_blank = Find(dir_line, " ");
  // Without a blank the name would be a leading part of length -1: error 5.
  Text name = UpperCase(LeadingPart(dir_line, first_blank - 1) + "." + extension);
  Text key(kNameKeyLength, ' ');
  key.replace(0, std::min(name.size(), kNameKeyLength), name, 0, kNameKeyLength);
  return key;
}

}  // namespace quorvell
