#include "platform/posix/files/case_variants.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/posix/files/errno_faults.h"
#include "platform/text.h"

namespace quorvell {

bool IsFirstCaseVariant(int folder, const std::string& name) {
  if (name.find('\0') != std::string::npos) return false;
  if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  struct stat info;
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::variant<std::vector<std::string>, DosFault> CaseVariants(int folder,
                                                              const std::string& name) {
  std::vector<std::string> variants;
  if (name.find('\0') != std::string::npos) return variants;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(nullptr, closedir);
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    dir.reset(fdopendir(fd));
    if (!dir) {
      int error = errno;
      close(fd);
      return DosFaultForErrno(error, false);
    }
  } else if (errno == EACCES) {
    // A folder that may be passed but not read: only the name as written.
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) variants.push_back(name);
    return variants;
  } else {
    // Never "not there" for a folder that could not be read (no memory, no
    // descriptor left): that would send the run on as if it were empty.
    return DosFaultForErrno(errno, false);
  }
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir.get());
    if (!entry) {
      if (errno != 0) return DosFaultForErrno(errno, false);
      break;
    }
    std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (EqualBlindToCase(candidate, name)) variants.emplace_back(candidate);
  }
  std::sort(variants.begin(), variants.end());
  return variants;
}

}  // namespace quorvell
