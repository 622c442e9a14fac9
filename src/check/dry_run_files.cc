/*
 * Lets a run work on a board without changing it: reads go through to the board, while writes end
 * up in memory. Text appended to any file collects in appended_, and the one listing file lives in
 * listing_, which CreateWhole sets up, HeldListing fills, OpenForReading serves and Remove drops.
 * Before a change is simulated, the board is asked whether it would refuse the real one, so a run
 * meets the same refusals.
 */
#include "check/dry_run_files.h"

#include <cstdio>
#include <algorithm>

#include "listing/list_area_folder.h"
#include "platform/failure.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

// Reads up to `size` bytes; fewer only at the end.
std::size_t ReadFully(InputFile& file, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    std::size_t got = file.Read(buffer + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Skips `count` bytes of a file that cannot seek.
void SkipBytes(InputFile& file, std::uint64_t count) {
  char buffer[65536];
  while (count > 0) {
    // The minimum is taken in 64 bits before narrowing, so a large count cannot be cut short by
    // the cast.
    std::size_t got = file.Read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof buffer)));
    if (got == 0) return;
    count -= got;
  }
}

// A file opened for appending that is only ever read: each look at its
// tail opens it for reading, and what is written is kept aside.
class HeldOutput : public OutputFile {
 public:
  HeldOutput(FileService& board, std::string name, std::vector<std::string>& appended)
      : board_(board), name_(std::move(name)), appended_(appended) {}

  std::uint64_t Size() override {
    std::unique_ptr<InputFile> file = board_.OpenForReading(name_);
    // Without a seek, the size is found by reading the file to its end.
    if (auto end = file->Seek(0, SEEK_END)) return *end;
    std::uint64_t size = 0;
    char buffer[65536];
    while (std::size_t got = file->Read(buffer, sizeof buffer)) size += got;
    return size;
  }
  // Each call opens the file afresh, so no position carries over from an earlier call.
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::unique_ptr<InputFile> file = board_.OpenForReading(name_);
    if (!file->Seek(static_cast<std::int64_t>(offset), SEEK_SET)) SkipBytes(*file, offset);
    return ReadFully(*file, buffer, size);
  }
  std::optional<WriteFault> Write(std::string_view bytes) override {
    // Drops a line end that leads this output's first write, because CheckArea takes an entry's
    // key from its first characters: "\r\nNEW.ZIP" is kept as "NEW.ZIP". Later writes are kept
    // whole.
    if (appended_.size() == written_before_ && bytes.starts_with("\r\n")) bytes.remove_prefix(2);
    // One write makes one element, and CheckArea counts each element as a file to add.
    appended_.emplace_back(bytes);
    return std::nullopt;
  }
  void TruncateTo(std::uint64_t) override {}

 private:
  FileService& board_;
  std::string name_;
  std::vector<std::string>& appended_;
  // Initialized from appended_, so it must stay declared after it.
  std::size_t written_before_ = appended_.size();
};

// The listing DIR writes, kept as the check's listing file.
class HeldListing : public WholeFile {
 public:
  explicit HeldListing(std::optional<std::string>& listing) : listing_(listing) {}
  std::optional<DosFault> WriteAndClose(std::string_view bytes) override {
    listing_ = std::string(bytes);
    return std::nullopt;
  }

 private:
  std::optional<std::string>& listing_;
};

}  // namespace

std::variant<FolderContents, DosFault> DryRunFiles::ReadFolder(std::string_view dos_folder,
                                                               const NameFilter& wanted) {
  auto read = board_.ReadFolder(dos_folder, wanted);
  auto* folder = std::get_if<FolderContents>(&read);
  // A failed read leaves folder null and its fault is returned unchanged. Otherwise the listing
  // file is added only once CreateWhole has made it, since the board itself never holds it.
  if (folder && listing_ && wanted(kDirListingFile) &&
      board_.IsInFolder(kDirListingFile, dos_folder)) {
    // Just created, as empty as a run's; its date is never looked at.
    folder->entries.push_back({kDirListingFile, 0, folder->self.stamp, false});
  }
  return read;
}

std::variant<std::unique_ptr<WholeFile>, DosFault> DryRunFiles::CreateWhole(
    std::string_view dos_name) {
  if (dos_name != kDirListingFile) return DosFault::Code(kDosAccessDenied);
  if (auto refused = board_.WouldRefuse(dos_name, FileChange::kCreate)) return *refused;
  // Set before anything is written, so the listing already exists, empty, for ReadFolder and
  // OpenForReading.
  listing_ = std::string();
  return std::make_unique<HeldListing>(listing_);
}

std::unique_ptr<InputFile> DryRunFiles::OpenForReading(std::string_view dos_name) {
  if (dos_name == kDirListingFile) {
    // No value means the file does not exist; an empty string is an existing file without content.
    if (!listing_) Raise(kFileNotFound);
    return InputFileOf(*listing_);
  }
  return board_.OpenForReading(dos_name);
}

std::unique_ptr<OutputFile> DryRunFiles::OpenForAppending(std::string_view dos_name) {
  // Refusal has to be raised at opening, as HeldOutput's Write reports no fault.
  if (auto refused = board_.WouldRefuse(dos_name, FileChange::kAppend)) RaiseDosFault(*refused);
  return std::make_unique<HeldOutput>(board_, std::string(dos_name), appended_);
}

bool DryRunFiles::Remove(std::string_view dos_name) {
  // Removing any other name reports success and leaves the board's file in place.
  if (dos_name != kDirListingFile) return true;
  if (board_.WouldRefuse(dos_name, FileChange::kRemove)) return false;
  listing_.reset();
  return true;
}

}  // namespace quorvell
