#include "platform/posix/files/case_variants.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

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

std::variant<std::vector<std::string>, DosFault> CaseVariants(FolderReader& reader, int folder,
                                                              const std::string& name) {
  std::vector<std::string> variants;
  if (name.find('\0') != std::string::npos) return variants;
  int error = reader.Read(folder, [&](const char* entry, unsigned char) {
    if (EqualBlindToCase(entry, name)) variants.emplace_back(entry);
  });
  if (error == EACCES) {
    // A folder that may be passed but not read: only the name as written.
    variants.clear();
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) variants.push_back(name);
    return variants;
  }
  // Never "not there" for a folder that could not be read (no memory, no
  // descriptor left, a read that failed part way): that would send the run
  // on as if it were empty.
  if (error != 0) return DosFaultForErrno(error, false);
  std::sort(variants.begin(), variants.end());
  return variants;
}

}  // namespace quorvell
