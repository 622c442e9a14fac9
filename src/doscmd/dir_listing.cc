#include "doscmd/dir_listing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace quorvell {

namespace {

constexpr std::string_view kForbidden = ".\"/\\[]:|<>+=;,*? ";

bool IsNameCharacter(char c) {
  return c > ' ' && c < 0x7f && kForbidden.find(c) == std::string_view::npos;
}

bool AllNameCharacters(std::string_view part) {
  return std::all_of(part.begin(), part.end(), IsNameCharacter);
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Base and extension; "." and ".." are all base.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  auto dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string PaddedRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string DateText(const DosStamp& stamp) {
  char text[32];
  std::snprintf(text, sizeof text, "%2d-%02d-%02d", stamp.month, stamp.day,
                ((stamp.year % 100) + 100) % 100);
  return text;
}

std::string TimeText(const DosStamp& stamp) {
  int hour = stamp.hour % 12 == 0 ? 12 : stamp.hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d%c", hour, stamp.minute,
                stamp.hour < 12 ? 'a' : 'p');
  return text;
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

bool IsDosShortName(std::string_view host_name) {
  auto dot = host_name.find('.');
  std::string_view base = host_name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !AllNameCharacters(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = host_name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && AllNameCharacters(extension);
}

std::vector<DirEntry> VisibleEntries(const std::vector<DirEntry>& host_entries) {
  // Keyed by (base, extension) in DOS form, which is also the listing order.
  std::map<std::pair<std::string, std::string>, const DirEntry*> chosen;
  for (const auto& entry : host_entries) {
    if (!IsDosShortName(entry.name)) continue;
    auto [base, extension] = SplitName(entry.name);
    auto key = std::make_pair(UpperAscii(base), UpperAscii(extension));
    auto [it, added] = chosen.try_emplace(std::move(key), &entry);
    // The name layer opens the first case variant in byte order; show that one.
    if (!added && entry.name < it->second->name) it->second = &entry;
  }
  std::vector<DirEntry> visible;
  visible.reserve(chosen.size());
  for (const auto& [key, entry] : chosen) {
    DirEntry shown = *entry;
    shown.name = UpperAscii(entry->name);
    visible.push_back(std::move(shown));
  }
  return visible;
}

std::string EntryLine(const DirEntry& entry) {
  auto [base, extension] = SplitName(entry.name);
  std::string line = PaddedRight(base, 8) + " " + PaddedRight(extension, 3);
  if (entry.is_folder) {
    line += " <DIR>   ";
  } else {
    char size[32];
    std::snprintf(size, sizeof size, "%9llu", static_cast<unsigned long long>(entry.size));
    line += size;
  }
  line += "  " + DateText(entry.stamp) + "  " + TimeText(entry.stamp);
  return line;
}

std::string SummaryLine(std::uint64_t entry_count, std::uint64_t free_bytes) {
  char text[96];
  std::snprintf(text, sizeof text, "%9llu File(s) %9llu bytes free",
                static_cast<unsigned long long>(entry_count),
                static_cast<unsigned long long>(free_bytes));
  return text;
}

std::vector<std::string> HeaderLines(char drive, std::string_view dos_form) {
  return {"", std::string(" Volume in drive ") + drive + " has no label",
          " Directory of  " + std::string(dos_form), ""};
}

std::string ListingText(const FolderListing& listing) {
  std::vector<std::string> lines = HeaderLines(listing.drive, listing.dos_form);
  std::uint64_t count = 0;
  if (!listing.at_drive_root) {
    DirEntry self = listing.self, parent = listing.parent;
    self.name = ".";
    parent.name = "..";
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
  lines.emplace_back(kFileNotFound);
  return Lines(lines);
}

std::string InvalidDriveText() { return Lines({std::string(kInvalidDrive)}); }

}  // namespace quorvell
