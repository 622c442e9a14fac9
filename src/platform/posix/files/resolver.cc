/*
 * Walks a DOS name down the host's folders by descriptor and yields the folder an entry lies in
 * with its name there, or a DosFault. Start opens where the name begins, Descend takes the folders
 * one by one, and FollowLinks takes links by hand so that each step of a confined walk can be held
 * against the drive roots. File treats the last component apart, because it may be missing or
 * wanted as a link. The identities of the drive roots are gathered at the first check and shared
 * by later ones.
 */
#include "platform/posix/files/resolver.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/files/case_variants.h"
#include "platform/posix/files/errno_faults.h"
#include "platform/text.h"

namespace quorvell {

namespace {

// As many links as the host itself follows in one name.
constexpr int kMaxLinkHops = 40;
// Deeper than any real tree; a guard against a file system that never
// reaches its root going up.
constexpr int kMaxDepth = 4096;

// O_PATH only locates an entry: no read permission on it is needed, and a FIFO or device is not
// really opened.
constexpr int kPathFlags = O_PATH | O_CLOEXEC;

std::string HostChild(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

DosFault PathNotFound(const char* why) { return DosFault::Code(kDosPathNotFound).Because(why); }
DosFault AccessDenied(const char* why) { return DosFault::Code(kDosAccessDenied).Because(why); }

// A folder on the way that cannot be opened: missing, not a folder, a loop.
DosFault FolderFault(int error) { return DosFaultForErrno(error, false); }

UniqueFd Duplicate(int fd) { return UniqueFd(fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

// The empty name makes readlinkat read the link that `link` itself stands for. A target that fills
// the buffer may have been cut short without an error, so only a shorter length is believed;
// otherwise the buffer doubles from 256 up to 65536 bytes.
std::optional<std::string> ReadLink(int link) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t length = readlinkat(link, "", target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return target;
    }
    if (target.size() >= 65536) return std::nullopt;
    target.resize(target.size() * 2);
  }
}

// A link target split into the folder it names by host rules and the entry
// there; a target that ends as a folder (".", "..", a slash) is that folder.
std::pair<std::string, std::string> SplitTarget(std::string target) {
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  // "../pub/a.txt" gives "../pub" and "a.txt", "a.txt" gives "." and "a.txt", "/a" gives "/" and
  // "a", and "x/.." gives "x/.." and ".".
  auto slash = target.find_last_of('/');
  std::string last = slash == std::string::npos ? target : target.substr(slash + 1);
  if (last == "." || last == ".." || target == "/") return {target, "."};
  if (slash == std::string::npos) return {".", last};
  return {slash == 0 ? "/" : target.substr(0, slash), last};
}

}  // namespace

// Only a name that starts on a drive sets `confined`, which Descend then hands down to every
// folder below.
std::variant<HostFolderPlace, DosFault> HostResolver::Start(const DosNameParts& parts) const {
  HostFolderPlace place;
  switch (parts.start) {
    case DosNameParts::Start::kDrive:
      place.host_path = parts.drive_root;
      place.confined = true;
      break;
    case DosNameParts::Start::kHostRoot:
      place.host_path = "/";
      break;
    case DosNameParts::Start::kCurrentDirectory:
      // The current directory itself, even when it has no name any more.
      place.host_path = ".";
      break;
  }
  place.fd = UniqueFd(open(place.host_path.c_str(), kPathFlags | O_DIRECTORY));
  if (!place.fd.valid()) return FolderFault(errno);
  return place;
}

// Recursive, with a way back: where both "DATA" and "data" exist and the rest of the name fails
// under the one, the other is tried. The first variant under which all remaining components open
// wins.
std::variant<HostFolderPlace, DosFault> HostResolver::Descend(
    const HostFolderPlace& from, const std::vector<std::string>& components,
    std::size_t index) const {
  // `from` stays with the caller, so the result gets a descriptor of its own.
  if (index == components.size()) {
    HostFolderPlace place{Duplicate(from.fd.get()), from.host_path, from.confined};
    if (!place.fd.valid()) return FolderFault(errno);
    return place;
  }
  const std::string& component = components[index];
  std::vector<std::string> variants;
  // The other variants are only needed when the first does not lead on.
  bool others_unread = false;
  if (component == "..") {
    variants.push_back(component);  // climbing out of the current directory
  } else if (IsFirstCaseVariant(from.fd.get(), component)) {
    variants.push_back(component);
    others_unread = true;
  } else {
    auto found = CaseVariants(reader_, from.fd.get(), component);
    if (auto* fault = std::get_if<DosFault>(&found)) return *fault;
    variants = std::move(std::get<std::vector<std::string>>(found));
  }
  if (variants.empty()) return PathNotFound("no such folder");

  std::optional<DosFault> first_fault;
  // By index, because the list may grow inside the loop once the other variants are read.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const std::string variant = variants[i];
    std::variant<HostFolderPlace, DosFault> outcome = PathNotFound("no such folder");
    auto located = FollowLinks(from.fd.get(), variant, from.confined);
    if (auto* found = std::get_if<Located>(&located)) {
      // FollowLinks has ended on something that was no link; with O_NOFOLLOW a link put there
      // since fails to open instead of leading elsewhere. `host_path` keeps the name as met on the
      // way, not the link's target.
      HostFolderPlace next{
          UniqueFd(openat(found->folder.get(), found->name.c_str(),
                          kPathFlags | O_DIRECTORY | O_NOFOLLOW)),
          HostChild(from.host_path, variant), from.confined};
      if (next.fd.valid())
        outcome = Descend(next, components, index + 1);
      else
        outcome = FolderFault(errno);
    } else {
      outcome = std::get<DosFault>(located);
    }
    if (std::holds_alternative<HostFolderPlace>(outcome)) return outcome;
    // If no variant leads on, the fault of the first one tried is reported. It is set by then, as
    // the list was not empty and each failed round leaves one.
    if (!first_fault) first_fault = std::get<DosFault>(outcome);
    if (others_unread) {
      others_unread = false;
      auto others = CaseVariants(reader_, from.fd.get(), component);
      if (auto* fault = std::get_if<DosFault>(&others)) return *fault;
      for (std::string& other : std::get<std::vector<std::string>>(others))
        if (other != component) variants.push_back(std::move(other));
    }
  }
  return *first_fault;
}

// Returns the folder and name where the chain of links ends. A missing entry is a success too, so
// a dangling link yields the place where its target would be created.
std::variant<HostResolver::Located, DosFault> HostResolver::FollowLinks(
    int folder, std::string name, bool confined) const {
  Located at{Duplicate(folder), std::move(name)};
  if (!at.folder.valid()) return FolderFault(errno);
  for (int hops = 0;; ++hops) {
    if (at.name == "." || at.name == "..") return at;
    UniqueFd entry(openat(at.folder.get(), at.name.c_str(), kPathFlags | O_NOFOLLOW));
    if (!entry.valid()) {
      if (errno == ENOENT) return at;  // a missing entry: the caller tells what it means
      return FolderFault(errno);
    }
    struct stat info;
    if (fstat(entry.get(), &info) != 0) return FolderFault(errno);
    if (!S_ISLNK(info.st_mode)) return at;
    // `hops` counts links already followed: the 40th is still taken, the 41st is refused.
    if (hops == kMaxLinkHops) return PathNotFound("too many levels of links");
    auto target = ReadLink(entry.get());
    if (!target) return PathNotFound("a link that cannot be read");
    auto [target_folder, target_name] = SplitTarget(std::move(*target));
    // The folder part by host rules: the host follows its links and takes
    // ".." as going up.
    UniqueFd landing(openat(at.folder.get(), target_folder.c_str(), kPathFlags | O_DIRECTORY));
    if (!landing.valid()) return FolderFault(errno);
    // With a drive at /srv/c, a link to "/srv/c" splits into "/srv" and "c". "/srv" is outside,
    // but "c" is the drive root, so the walk goes on from that folder as ".".
    if (confined && !InsideDrives(landing.get())) {
      // A link to a drive's own folder lands in the folder above it.
      UniqueFd root = DriveRootAt(landing.get(), target_name);
      if (!root.valid()) return AccessDenied("a link that leads outside the mapped drives");
      at = Located{std::move(root), "."};
      continue;
    }
    at = Located{std::move(landing), std::move(target_name)};
  }
}

// Filled once and then kept, so a drive root that changes later is not noticed by this resolver.
// Drives without a root, or whose root is not a reachable folder, are left out.
const std::vector<std::pair<dev_t, ino_t>>& HostResolver::DriveIds() const {
  if (!drive_ids_) {
    drive_ids_.emplace();
    for (char drive = 'A'; drive <= 'Z'; ++drive) {
      auto root = names_.DriveRoot(drive);
      struct stat info;
      if (root && stat(root->c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        drive_ids_->emplace_back(info.st_dev, info.st_ino);
    }
  }
  return *drive_ids_;
}

// Device and inode are compared, not paths, since several paths can lead to one folder.
bool HostResolver::IsDriveRoot(const struct stat& info) const {
  for (const auto& [device, inode] : DriveIds())
    if (info.st_dev == device && info.st_ino == inode) return true;
  return false;
}

// An invalid descriptor means that the entry is no drive root or could not be opened.
UniqueFd HostResolver::DriveRootAt(int folder, const std::string& name) const {
  // By host rules, as the link's target is taken.
  UniqueFd entry(openat(folder, name.c_str(), kPathFlags | O_DIRECTORY));
  struct stat info;
  if (!entry.valid() || fstat(entry.get(), &info) != 0 || !IsDriveRoot(info)) return UniqueFd();
  return entry;
}

// Climbs by ".." until a drive root is met: from /srv/c/a/b with a drive at /srv/c, the third
// folder looked at matches. A folder that is its own parent is the top. Any failure on the way
// counts as outside.
bool HostResolver::InsideDrives(int folder) const {
  UniqueFd at = Duplicate(folder);
  struct stat info;
  if (!at.valid() || fstat(at.get(), &info) != 0) return false;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (IsDriveRoot(info)) return true;
    UniqueFd parent(openat(at.get(), "..", kPathFlags | O_DIRECTORY));
    struct stat parent_info;
    if (!parent.valid() || fstat(parent.get(), &parent_info) != 0) return false;
    if (parent_info.st_dev == info.st_dev && parent_info.st_ino == info.st_ino)
      return false;  // the host's root
    at = std::move(parent);
    info = parent_info;
  }
  return false;
}

std::variant<HostFolderPlace, DosFault> HostResolver::Folder(std::string_view dos_path) const {
  auto parts = names_.Parts(dos_path);
  if (auto* fault = std::get_if<DosFault>(&parts)) return *fault;
  auto start = Start(std::get<DosNameParts>(parts));
  if (auto* fault = std::get_if<DosFault>(&start)) return *fault;
  return Descend(std::get<HostFolderPlace>(start), std::get<DosNameParts>(parts).components, 0);
}

// Descend settles the folder before the last component is looked at, so a file missing there is
// not sought in another case variant of the folder.
std::variant<HostEntry, DosFault> HostResolver::File(std::string_view dos_name,
                                                     bool for_creation,
                                                     bool follow_last_link) const {
  auto parsed = names_.Parts(dos_name);
  if (auto* fault = std::get_if<DosFault>(&parsed)) return *fault;
  DosNameParts& parts = std::get<DosNameParts>(parsed);
  auto start = Start(parts);
  if (auto* fault = std::get_if<DosFault>(&start)) return *fault;

  // A name without components, such as a bare root, stands for the starting folder itself.
  std::string last = ".";
  if (!parts.components.empty()) {
    last = std::move(parts.components.back());
    parts.components.pop_back();
  }
  auto folder = Descend(std::get<HostFolderPlace>(start), parts.components, 0);
  if (auto* fault = std::get_if<DosFault>(&folder)) return *fault;
  HostFolderPlace& place = std::get<HostFolderPlace>(folder);

  std::string name = last;
  // For "readme.txt", an existing variant such as "Readme.txt" is taken. If there is none, a
  // creation uses "README.TXT", and any other use keeps the given spelling, which the caller then
  // finds missing.
  if (last != "." && last != ".." && !IsFirstCaseVariant(place.fd.get(), last)) {
    auto found = CaseVariants(reader_, place.fd.get(), last);
    if (auto* fault = std::get_if<DosFault>(&found)) return *fault;
    const auto& variants = std::get<std::vector<std::string>>(found);
    if (!variants.empty())
      name = variants.front();
    else if (for_creation)
      name = UpperCase(last);
  }
  // Built before the last link is followed: the path shows the name as reached, while the returned
  // folder and name may be those of the link's target.
  std::string host_path = name == "." ? place.host_path : HostChild(place.host_path, name);
  if (!follow_last_link)
    return HostEntry{std::move(place.fd), std::move(name), std::move(host_path), place.confined};
  auto located = FollowLinks(place.fd.get(), name, place.confined);
  if (auto* fault = std::get_if<DosFault>(&located)) return *fault;
  Located& found = std::get<Located>(located);
  return HostEntry{std::move(found.folder), std::move(found.name), std::move(host_path),
                   place.confined};
}

// `name` must be spelled as the host has it, for no case variants are sought here.
std::variant<HostEntry, DosFault> HostResolver::EntryIn(const HostFolderPlace& place,
                                                        const std::string& name) const {
  auto located = FollowLinks(place.fd.get(), name, place.confined);
  if (auto* fault = std::get_if<DosFault>(&located)) return *fault;
  Located& found = std::get<Located>(located);
  return HostEntry{std::move(found.folder), std::move(found.name),
                   HostChild(place.host_path, name), place.confined};
}

// A missing entry counts as staying. Every fault counts as leaving, a loop of links or an
// unreadable link included.
bool HostResolver::StaysInDrives(int folder, const std::string& name) const {
  return std::holds_alternative<Located>(FollowLinks(folder, name, /*confined=*/true));
}

}  // namespace quorvell
