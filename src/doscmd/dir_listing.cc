/*
 * Builds the text of a DIR listing from facts already gathered, without touching the file system.
 * ListingText joins the header, the "." and ".." lines, the visible entries and the summary;
 * VisibleEntries decides which host names show and in what order, and EntryLine lays out one entry
 * in columns. Numbers go through PutNumber, which fills a buffer backwards from its end, so its
 * callers must leave room to the left. The texts for a missing folder or drive are made of lines
 * with the same line end.
 */
#include "doscmd/dir_listing.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/text.h"

namespace quorvell {

namespace {

constexpr std::string_view kForbidden = ".\"/\\[]:|<>+=;,*? ";

// Bytes from 0x80 up are refused whether char is signed or not: as negative values they fail the
// first test, as positive ones the second.
bool IsNameCharacter(char c) {
  return c > ' ' && c < 0x7f && kForbidden.find(c) == std::string_view::npos;
}

// True for an empty part, so callers have to test for emptiness themselves.
bool AllNameCharacters(std::string_view part) {
  return std::all_of(part.begin(), part.end(), IsNameCharacter);
}

// Base and extension; "." and ".." are all base.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  // Without this case ".." would be split at its first dot into an empty base and the extension
  // ".".
  if (name == "." || name == "..") return {name, {}};
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Text longer than `width` is kept whole, not cut.
std::string PaddedRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

// Writes `value` right-aligned in `width` columns ending just before `end`,
// padded with `pad`; a wider number takes the columns it needs to the left.
char* PutNumber(char* end, std::uint64_t value, int width, char pad) {
  char* at = end;
  // Runs at least once, so 0 prints as "0". The value 1234 in width 9 gets five pad characters
  // before its digits.
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (end - at < width) *--at = pad;
  return at;
}

// "MM-DD-YY  HH:MMa" with the month and hour blank-padded.
void PutStamp(std::string& line, const DosStamp& stamp) {
  // Exactly the 16 characters of the stamp, with no terminating zero. Each PutNumber call gets the
  // end of its own field; month, day and minute must have at most two digits, since a wider number
  // would spread to the left.
  char text[16];
  PutNumber(text + 2, static_cast<std::uint64_t>(stamp.month), 2, ' ');
  text[2] = '-';
  PutNumber(text + 5, static_cast<std::uint64_t>(stamp.day), 2, '0');
  text[5] = '-';
  // The second remainder keeps a negative year within 0 to 99 too: 1987 gives 87, and -1 gives 99.
  PutNumber(text + 8, static_cast<std::uint64_t>(((stamp.year % 100) + 100) % 100), 2, '0');
  text[8] = text[9] = ' ';
  // Hour 0 becomes 12 with 'a', 12 stays 12 with 'p', and 15 becomes 3 with 'p'.
  int hour = stamp.hour % 12 == 0 ? 12 : stamp.hour % 12;
  PutNumber(text + 12, static_cast<std::uint64_t>(hour), 2, ' ');
  text[12] = ':';
  PutNumber(text + 15, static_cast<std::uint64_t>(stamp.minute), 2, '0');
  text[15] = stamp.hour < 12 ? 'a' : 'p';
  line.append(text, sizeof text);
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += kLineEnd;
  }
  return text;
}

}  // namespace

// Takes a base of one to eight characters, alone or followed by a dot and one to three more.
// "README." fails on its empty extension, ".rc" on its empty base, and "A.B.C" because a dot is
// forbidden inside a part.
bool IsDosShortName(std::string_view host_name) {
  auto dot = host_name.find('.');
  std::string_view base = host_name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllNameCharacters(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = host_name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && AllNameCharacters(extension);
}

// Names that differ only in case collapse into one entry: of "a.zip" and "A.zip" the second is
// chosen, as 'A' sorts before 'a', and its size and stamp are shown under the upper-case name. The
// map points into `host_entries`, so the copies are made before returning.
std::vector<DirEntry> VisibleEntries(const std::vector<DirEntry>& host_entries) {
  // Keyed by (base, extension) in DOS form, which is also the listing order.
  std::map<std::pair<std::string, std::string>, const DirEntry*> chosen;
  for (const auto& entry : host_entries) {
    if (!IsDosShortName(entry.name)) continue;
    auto [base, extension] = SplitName(entry.name);
    // A pair sorts differently from the joined name: A.ZIP comes before A-1.ZIP, because base "A"
    // is a prefix of "A-1", although '-' sorts before '.'.
    auto key = std::make_pair(UpperCase(base), UpperCase(extension));
    auto [it, added] = chosen.try_emplace(std::move(key), &entry);
    // The name layer opens the first case variant in byte order; show that one.
    if (!added && entry.name < it->second->name) it->second = &entry;
  }
  std::vector<DirEntry> visible;
  visible.reserve(chosen.size());
  for (const auto& [key, entry] : chosen) {
    DirEntry shown = *entry;
    shown.name = UpperCase(entry->name);
    visible.push_back(std::move(shown));
  }
  return visible;
}

std::string EntryLine(const DirEntry& entry) {
  auto [base, extension] = SplitName(entry.name);
  std::string line = PaddedRight(base, 8);
  line += ' ';
  line += PaddedRight(extension, 3);
  if (entry.is_folder) {
    // Nine characters, the width of the size column, so that the stamps of folders and files line
    // up.
    line += " <DIR>   ";
  } else {
    // Enough for the 20 digits of the largest 64-bit number. A size of more than nine digits is
    // printed in full and moves the stamp to the right.
    char size[24];
    char* end = size + sizeof size;
    line.append(PutNumber(end, entry.size, 9, ' '), end);
  }
  line += "  ";
  PutStamp(line, entry.stamp);
  return line;
}

std::string SummaryLine(std::uint64_t entry_count, std::uint64_t free_bytes) {
  char number[24];
  char* end = number + sizeof number;
  std::string line(PutNumber(end, entry_count, 9, ' '), end);
  line += " File(s) ";
  line.append(PutNumber(end, free_bytes, 9, ' '), end);
  line += " bytes free";
  return line;
}

std::vector<std::string> HeaderLines(char drive, std::string_view dos_form) {
  return {"", std::string(" Volume in drive ") + drive + " has no label",
          " Directory of  " + std::string(dos_form), ""};
}

std::string ListingText(const FolderListing& listing) {
  std::vector<std::string> lines = HeaderLines(listing.drive, listing.dos_form);
  std::uint64_t count = 0;
  // The root of a drive has no "." and ".." lines. Elsewhere both are counted, so a folder with
  // three visible files ends in "5 File(s)".
  if (!listing.at_drive_root) {
    DirEntry self = listing.self, parent = listing.parent;
    self.name.assign(1, '.');
    parent.name.assign(2, '.');
    self.is_folder = parent.is_folder = true;
    lines.push_back(EntryLine(self));
    lines.push_back(EntryLine(parent));
    count += 2;
  }
  for (const auto& entry : VisibleEntries(listing.host_entries)) {
    lines.push_back(EntryLine(entry));
    ++count;
  }
  lines.push_back(SummaryLine(count, listing.free_bytes));
  return Lines(lines);
}

std::string NotFoundText(char drive, std::string_view dos_form) {
  std::vector<std::string> lines = HeaderLines(drive, dos_form);
  lines.emplace_back(message::kFileNotFound);
  return Lines(lines);
}

std::string InvalidDriveText() { return Lines({std::string(message::kInvalidDrive)}); }

}  // namespace quorvell
