#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/text.h"

namespace quorvell {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const auto& part : parts) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += part;
  }
  return path.empty() ? "/" : path;
}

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

// Applies "." and ".." to `parts`, never climbing above the start.
void Walk(std::vector<std::string>& parts, const std::vector<std::string>& more) {
  for (const auto& part : more) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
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

std::optional<std::string> MatchEntryBlindToCase(const std::string& folder,
                                                 const std::string& name) {
  struct stat info;
  std::string exact = folder == "/" ? "/" + name : folder + "/" + name;
  if (lstat(exact.c_str(), &info) == 0) return name;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (EqualBlindToCase(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  return best;
}

DosNames::DosNames(EnvironmentLookup environment, std::string current_directory)
    : environment_(std::move(environment)),
      current_directory_(std::move(current_directory)) {}

std::optional<std::string> DosNames::DriveRoot(char drive) const {
  std::string variable = "QUORVELL_DRIVE_";
  variable.push_back(UpperCase(drive));
  auto root = environment_(variable);
  if (!root || root->empty()) return std::nullopt;
  return root;
}

std::variant<std::string, DosFault> DosNames::HostPath(std::string_view dos_name,
                                                       bool for_creation) const {
  std::string root;
  std::vector<std::string> parts;
  if (HasDrive(dos_name)) {
    auto drive_root = DriveRoot(dos_name[0]);
    if (!drive_root) return DosFault::Code(kDosInvalidDrive);
    root = *drive_root;
    dos_name.remove_prefix(2);
  } else if (!dos_name.empty() && IsSeparator(dos_name.front())) {
    root = "/";
  } else {
    root = "/";
    parts = HostComponents(current_directory_);
  }
  Walk(parts, SplitDosComponents(dos_name));

  std::vector<std::string> resolved;
  bool folder_exists = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::optional<std::string> match;
    if (folder_exists) match = MatchEntryBlindToCase(JoinHost(root, resolved), part);
    if (match) {
      resolved.push_back(*match);
    } else {
      // Nothing below a missing component can exist; opening it tells.
      folder_exists = false;
      bool last = i + 1 == parts.size();
      resolved.push_back(last && for_creation ? UpperCase(part) : part);
    }
  }
  return JoinHost(root, resolved);
}

std::string DosNames::DosForm(std::string_view dos_name) const {
  std::string drive = "C";
  std::vector<std::string> parts;
  if (HasDrive(dos_name)) {
    drive = std::string(1, UpperCase(dos_name[0]));
    dos_name.remove_prefix(2);
  } else if (dos_name.empty() || !IsSeparator(dos_name.front())) {
    parts = HostComponents(current_directory_);
  }
  Walk(parts, SplitDosComponents(dos_name));
  std::string form = drive + ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) form += "\\";
    form += parts[i];
  }
  return UpperCase(form);
}

}  // namespace quorvell
