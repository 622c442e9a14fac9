#include "faults/faulty_folders.h"

#include <cerrno>
#include <cstring>

namespace quorvell::faults {

FaultyFolderReader::FaultyFolderReader(FolderReader& host, FaultPlan plan)
    : host_(host), plan_(std::move(plan)), fired_(plan_.rules.size(), false) {}

int FaultyFolderReader::Read(int folder_fd, const FolderEntrySeen& seen) {
  const FaultRule* stop = nullptr;
  std::size_t stop_index = 0;
  for (std::size_t i = 0; i < plan_.rules.size(); ++i)
    if (plan_.rules[i].where == FaultRule::Where::kFolderRead && !fired_[i]) {
      stop = &plan_.rules[i];
      stop_index = i;
      break;
    }
  if (!stop) return host_.Read(folder_fd, seen);
  // The host reads the whole folder; what follows the entry is held back,
  // as a read that failed there never gave it.
  bool stopped = false;
  int error = host_.Read(folder_fd, [&](const char* name, unsigned char type) {
    if (!stopped && std::strcmp(name, stop->entry.c_str()) == 0) stopped = true;
    if (!stopped) seen(name, type);
  });
  if (!stopped) return error;
  fired_[stop_index] = true;
  return EIO;
}

}  // namespace quorvell::faults
