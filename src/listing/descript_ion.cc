/*
 * Splits the text once, at construction, into a map from name key to the place of its description,
 * so that a lookup never rescans the lines. NameKeyOf makes the key both for storing and for
 * finding, which is what lets the two meet. Find hands out a view into bytes_, so it must not
 * outlive the object.
 */
#include "listing/descript_ion.h"

#include "platform/dir/dir_listing.h"
#include "platform/text.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

constexpr char kEndOfDescription = 4;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

std::string NameKeyOf(std::string_view name) {
  std::string key = UpperCase(name);
  if (key.ends_with('.')) key.pop_back();
  return key;
}

}  // namespace

DescriptIon::DescriptIon(std::string bytes) : bytes_(std::move(bytes)) {
  std::string_view text = bytes_;
  if (auto mark = text.find(kEndOfFileMark); mark != std::string_view::npos)
    text = text.substr(0, mark);
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    std::string_view line = text.substr(0, end);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    // An unended last line has no break to skip, and removing more than is left would be
    // undefined.
    text.remove_prefix(std::min(end + 1, text.size()));

    std::string_view name;
    if (line.starts_with('"')) {
      std::size_t close = line.find('"', 1);
      if (close == std::string_view::npos) continue;
      name = line.substr(1, close - 1);
      line.remove_prefix(close + 1);
    } else {
      // With no blank, find gives npos and the whole line is the name: "EMPTY.ZIP" is stored with
      // an empty description, not left out.
      name = line.substr(0, line.find(' '));
      line.remove_prefix(name.size());
    }
    // One blank between name and description; what more there is belongs
    // to the description.
    if (line.starts_with(' ')) line.remove_prefix(1);
    line = line.substr(0, line.find(kEndOfDescription));
    std::string key = NameKeyOf(name);
    // try_emplace leaves an existing key alone, so the first line for a name wins.
    if (IsDosShortName(key))
      descriptions_.try_emplace(std::move(key),
                                Place{static_cast<std::size_t>(line.data() - bytes_.data()), line.size()});
  }
}

std::optional<std::string_view> DescriptIon::Find(std::string_view dos_name) const {
  auto found = descriptions_.find(NameKeyOf(dos_name));
  if (found == descriptions_.end()) return std::nullopt;
  return std::string_view(bytes_).substr(found->second.at, found->second.size);
}

}  // namespace quorvell
