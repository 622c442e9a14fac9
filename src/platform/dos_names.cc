#include "platform/dos_names.h"

#include "platform/drive_letters.h"
#include "platform/text.h"

namespace quorvell {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The current directory is a host path: only "/" separates its components
// (a host folder's name may hold a backslash).
std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    auto slash = path.find('/');
    if (slash != 0) parts.emplace_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// DOS reads "UP." as "UP": an empty extension. A name of dots alone is left
// as it is.
std::string WithoutTrailingDot(std::string part) {
  if (part.size() > 1 && part.back() == '.' && part.find_first_not_of('.') != std::string::npos)
    part.pop_back();
  return part;
}

// Applies "." and ".." to `parts`. Above the start, ".." is kept when it may
// climb (a name relative to the current directory) and dropped otherwise.
void Walk(std::vector<std::string>& parts, const std::vector<std::string>& more,
          bool may_climb) {
  for (const auto& part : more) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (may_climb)
        parts.push_back(part);
      continue;
    }
    parts.push_back(WithoutTrailingDot(part));
  }
}

}  // namespace

std::vector<std::string> SplitDosComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

DosNames::DosNames(EnvironmentLookup environment, std::string current_directory)
    : environment_(std::move(environment)),
      current_directory_(std::move(current_directory)) {}

std::optional<std::string> DosNames::DriveRoot(char drive) const {
  return quorvell::DriveRoot(environment_, drive);
}

std::variant<DosNameParts, DosFault> DosNames::Parts(std::string_view dos_name) const {
  DosNameParts parts;
  if (auto drive = DriveLetterOf(dos_name)) {
    auto root = DriveRoot(*drive);
    if (!root) return DosFault::Code(kDosInvalidDrive).Because("the drive is not mapped");
    parts.start = DosNameParts::Start::kDrive;
    parts.drive_root = std::move(*root);
    dos_name.remove_prefix(2);
  } else if (!dos_name.empty() && IsSeparator(dos_name.front())) {
    parts.start = DosNameParts::Start::kHostRoot;
  }
  Walk(parts.components, SplitDosComponents(dos_name),
       parts.start == DosNameParts::Start::kCurrentDirectory);
  return parts;
}

std::string DosNames::DosForm(std::string_view dos_name) const {
  std::string drive = "C";
  std::vector<std::string> parts;
  if (auto letter = DriveLetterOf(dos_name)) {
    drive = std::string(1, *letter);
    dos_name.remove_prefix(2);
  } else if (dos_name.empty() || !IsSeparator(dos_name.front())) {
    parts = HostComponents(current_directory_);
  }
  Walk(parts, SplitDosComponents(dos_name), /*may_climb=*/false);
  std::string form = drive + ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) form += "\\";
    form += parts[i];
  }
  return UpperCase(form);
}

}  // namespace quorvell
