/*
 * Loads a stored listing and takes it apart for the tests. SplitLines does all the line splitting:
 * ListedNames draws names from its lines, ListedFiles filters those names, and WithCrLf joins the
 * lines again.
 */
#include "support/real_listings.h"

#include "support/board.h"
#include "support/upper_case.h"

namespace quorvell::testing {

std::string RealListing(std::string_view file) {
  return ReadFile(SourceDir() + "/tests/data/real-listings/" + std::string(file));
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    // Skipping the LF makes a CR LF pair one end: "A\r\nB" gives two lines, "A\n\rB" gives three.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  // An unended last line still counts, but a final line end adds no empty line.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> ListedNames(std::string_view bytes) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(bytes))
    if (!line.empty() && line[0] != ' ' && line[0] != '-') names.push_back(line.substr(0, line.find(' ')));
  return names;
}

std::vector<std::string> ListedFiles(std::string_view bytes) {
  std::vector<std::string> files;
  for (std::string& name : ListedNames(bytes))
    if (Upper(name) != "FILES.BBS") files.push_back(std::move(name));
  return files;
}

std::string WithCrLf(std::string_view bytes) {
  std::string text;
  for (const std::string& line : SplitLines(bytes)) text += line + "\r\n";
  return text;
}

}  // namespace quorvell::testing
