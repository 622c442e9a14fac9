#include "listing/prompt_information.h"

#include <optional>
#include <vector>

namespace quorvell {

namespace {

constexpr unsigned char kDelete = 127;
constexpr unsigned char kControlN = 14;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the line has blanks (or its end) from column `first` to `last`.
bool BlankColumns(std::string_view dir_line, std::size_t first, std::size_t last) {
  for (std::size_t column = first; column <= last && column <= dir_line.size(); ++column)
    if (dir_line[column - 1] != ' ') return false;
  return true;
}

// Columns 13 to 21 of an entry line: the size, right-aligned, blanks after
// it. A line of another layout shows no size rather than a wrong one.
std::optional<std::string> SizeOf(std::string_view dir_line) {
  if (dir_line.size() < 21 || !BlankColumns(dir_line, 22, 23)) return std::nullopt;
  std::string_view field = dir_line.substr(12, 9);
  field.remove_prefix(std::min(field.size(), field.find_first_not_of(' ')));
  if (field.empty()) return std::nullopt;
  for (char c : field)
    if (!IsDigit(c)) return std::nullopt;
  return std::string(field) + (field == "1" ? " byte" : " bytes");
}

// Columns 24 to 31: the date, MM-DD-YY with the month blank-padded, between
// blanks.
std::optional<std::string> DateOf(std::string_view dir_line) {
  if (dir_line.size() < 31 || !BlankColumns(dir_line, 22, 23) || !BlankColumns(dir_line, 32, 33))
    return std::nullopt;
  std::string_view date = dir_line.substr(23, 8);
  bool shaped = (date[0] == ' ' || IsDigit(date[0])) && IsDigit(date[1]) && date[2] == '-' &&
                IsDigit(date[3]) && IsDigit(date[4]) && date[5] == '-' && IsDigit(date[6]) &&
                IsDigit(date[7]);
  if (!shaped) return std::nullopt;
  if (date[0] == ' ') date.remove_prefix(1);
  return std::string(date);
}

// Which pieces a row holds, from the fullest row to the barest; the place
// and the stop key are in every one.
struct Layout {
  bool size, date, tab_and_skip, suspend, short_names;
};
constexpr Layout kLayouts[] = {
    {true, true, true, true, false},   {true, true, true, false, false},
    {true, true, true, false, true},   {true, false, true, false, true},
    {false, false, true, false, true}, {false, false, false, false, true},
};

}  // namespace

std::string KeyName(unsigned char key, bool short_form) {
  if (key >= 128) return "M-" + KeyName(static_cast<unsigned char>(key - 128), short_form);
  if (key == kDelete) return short_form ? "^?" : "Del";
  if (key == ' ') return "Space";
  if (key > ' ') return std::string(1, static_cast<char>(key));
  return (short_form ? "^" : "Ctrl-") + std::string(1, static_cast<char>('@' + key));
}

std::string PromptInformation(const NewFilePlace& place, std::string_view dir_line,
                              const JobKeys& keys) {
  std::string where = std::to_string(place.number) + " of " + std::to_string(place.of) +
                      " new in area " + std::to_string(place.area);
  std::optional<std::string> size = SizeOf(dir_line);
  std::optional<std::string> date = DateOf(dir_line);
  for (const Layout& layout : kLayouts) {
    std::vector<std::string> pieces{where};
    if (layout.size && size) pieces.push_back(*size);
    if (layout.date && date) pieces.push_back(*date);
    if (layout.tab_and_skip) {
      pieces.push_back("Tab archive text");
      pieces.push_back(KeyName(kControlN, layout.short_names) + " skip");
    }
    if (keys.interrupt != 0) pieces.push_back(KeyName(keys.interrupt, layout.short_names) + " stop");
    if (layout.suspend && keys.suspend != 0)
      pieces.push_back(KeyName(keys.suspend, layout.short_names) + " suspend");
    std::string row;
    for (const std::string& piece : pieces) row += (row.empty() ? "" : "  ") + piece;
    if (row.size() <= kInformationWidth) return row;
  }
  return where.substr(0, kInformationWidth);
}

}  // namespace quorvell
