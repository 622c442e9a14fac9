#include "platform/dir/dir_listing.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/text.h"

namespace quorvell {

namespace {

constexpr std::string_view kForbidden = ".\"/\\[]:|<>+=;,*? ";

// Looked up in a table: every name of every folder passes through here.
constexpr std::array<bool, 256> kNameCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = '!'; c < 0x7f; ++c)
    table[c] = kForbidden.find(static_cast<char>(c)) == std::string_view::npos;
  return table;
}();

bool AllNameCharacters(std::string_view part) {
  return std::all_of(part.begin(), part.end(), IsDosNameCharacter);
}

// Base and extension; "." and ".." are all base.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

void AppendPadded(std::string& line, std::string_view text, std::size_t width) {
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
}

// Writes `value` right-aligned in `width` columns ending just before `end`,
// padded with `pad`; a wider number takes the columns it needs to the left.
char* PutNumber(char* end, std::uint64_t value, int width, char pad) {
  char* at = end;
  do {
    *--at = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (end - at < width) *--at = pad;
  return at;
}

// "MM-DD-YY  HH:MMa" with the month and hour blank-padded.
void PutStamp(std::string& line, const DosStamp& stamp) {
  char text[16];
  PutNumber(text + 2, static_cast<std::uint64_t>(stamp.month), 2, ' ');
  text[2] = '-';
  PutNumber(text + 5, static_cast<std::uint64_t>(stamp.day), 2, '0');
  text[5] = '-';
  PutNumber(text + 8, static_cast<std::uint64_t>(((stamp.year % 100) + 100) % 100), 2, '0');
  text[8] = text[9] = ' ';
  int hour = stamp.hour % 12 == 0 ? 12 : stamp.hour % 12;
  PutNumber(text + 12, static_cast<std::uint64_t>(hour), 2, ' ');
  text[12] = ':';
  PutNumber(text + 15, static_cast<std::uint64_t>(stamp.minute), 2, '0');
  text[15] = stamp.hour < 12 ? 'a' : 'p';
  line.append(text, sizeof text);
}

// A visible entry's place in the listing: the upper-case base padded with
// NULs to 8, then the extension to 3, so that comparing keys byte by byte
// orders by base, then extension.
struct SortKey {
  char bytes[11] = {};
  const FolderEntry* entry = nullptr;
};

SortKey SortKeyOf(const FolderEntry& entry) {
  SortKey key;
  key.entry = &entry;
  auto [base, extension] = SplitName(entry.name);
  for (std::size_t i = 0; i < base.size(); ++i) key.bytes[i] = UpperCase(base[i]);
  for (std::size_t i = 0; i < extension.size(); ++i) key.bytes[8 + i] = UpperCase(extension[i]);
  return key;
}

void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text.append(kLineEnd);
}

void AppendHeader(std::string& text, char drive, std::string_view dos_form) {
  for (const std::string& line : HeaderLines(drive, dos_form)) AppendLine(text, line);
}

// The 39-column line of one entry whose name is already in DOS form, and its
// line end.
void AppendEntryLine(std::string& text, const FolderEntry& entry) {
  auto [base, extension] = SplitName(entry.name);
  AppendPadded(text, base, 8);
  text += ' ';
  AppendPadded(text, extension, 3);
  if (entry.is_folder) {
    text += " <DIR>   ";
  } else {
    char size[24];
    char* end = size + sizeof size;
    text.append(PutNumber(end, entry.size, 9, ' '), end);
  }
  text += "  ";
  PutStamp(text, entry.stamp);
}

}  // namespace

bool IsDosNameCharacter(char c) { return kNameCharacters[static_cast<unsigned char>(c)]; }

bool IsDosShortName(std::string_view host_name) {
  auto dot = host_name.find('.');
  std::string_view base = host_name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllNameCharacters(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = host_name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && AllNameCharacters(extension);
}

std::vector<FolderEntry> VisibleEntries(const std::vector<FolderEntry>& host_entries,
                                        std::vector<CaseTwin>* twins) {
  std::vector<SortKey> keys;
  keys.reserve(host_entries.size());
  for (const auto& entry : host_entries)
    if (IsDosShortName(entry.name)) keys.push_back(SortKeyOf(entry));
  // Among names equal but for case, the name layer opens the first in byte
  // order; that one is shown.
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    int order = std::memcmp(a.bytes, b.bytes, sizeof a.bytes);
    return order != 0 ? order < 0 : a.entry->name < b.entry->name;
  });
  std::vector<FolderEntry> visible;
  visible.reserve(keys.size());
  std::size_t shown = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0 && std::memcmp(keys[i].bytes, keys[i - 1].bytes, sizeof keys[i].bytes) == 0) {
      if (twins) twins->push_back({keys[shown].entry->name, keys[i].entry->name});
      continue;
    }
    shown = i;
    visible.push_back(*keys[i].entry);
    for (char& c : visible.back().name) c = UpperCase(c);
  }
  return visible;
}

std::string EntryLine(const FolderEntry& entry) {
  std::string line;
  AppendEntryLine(line, entry);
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

std::string ListingText(const FolderListing& listing, std::vector<CaseTwin>* twins) {
  std::vector<FolderEntry> visible = VisibleEntries(listing.host_entries, twins);
  // The whole listing in one buffer, written with one write.
  std::string text;
  text.reserve(128 + listing.dos_form.size() +
               (visible.size() + 3) * (kEntryLineWidth + kLineEnd.size()));
  AppendHeader(text, listing.drive, listing.dos_form);
  std::uint64_t count = 0;
  if (!listing.at_drive_root) {
    FolderEntry self = listing.self, parent = listing.parent;
    self.name.assign(1, '.');
    parent.name.assign(2, '.');
    self.is_folder = parent.is_folder = true;
    AppendEntryLine(text, self);
    text.append(kLineEnd);
    AppendEntryLine(text, parent);
    text.append(kLineEnd);
    count += 2;
  }
  for (const auto& entry : visible) {
    AppendEntryLine(text, entry);
    text.append(kLineEnd);
    ++count;
  }
  AppendLine(text, SummaryLine(count, listing.free_bytes));
  return text;
}

std::string NotFoundText(char drive, std::string_view dos_form) {
  std::string text;
  AppendHeader(text, drive, dos_form);
  AppendLine(text, message::kFileNotFound);
  return text;
}

std::string InvalidDriveText() {
  std::string text;
  AppendLine(text, message::kInvalidDrive);
  return text;
}

}  // namespace quorvell
