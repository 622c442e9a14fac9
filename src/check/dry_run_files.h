// The file services of a board check: reads go to the board, while the
// DIR listing and every line a run would append stay in memory, so that a
// check changes nothing anywhere.
#pragma once

#include <string>
#include <vector>

#include "platform/file_service.h"

namespace quorvell {

class DryRunFiles : public FileService {
 public:
  explicit DryRunFiles(FileService& board) : board_(board) {}

  // "~~~~~~~~.~~~" is the listing last set here; error 53 before any.
  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  // Never opens the file for writing: its content is read for the tail
  // mend, and what is written is kept in appended(). Raises what the run's
  // open would meet where this user may not write the file.
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;
  std::optional<FileFacts> Facts(std::string_view dos_name) override {
    return board_.Facts(dos_name);
  }
  // Removes nothing on the board; the listing file is the one held here.
  // False where this user could not remove the board's listing file.
  bool Remove(std::string_view dos_name) override;
  // The board's, for reading the files a run would describe.
  std::unique_ptr<FolderFiles> OpenFolder(std::string_view dos_folder) override {
    return board_.OpenFolder(dos_folder);
  }

  // The board's folder, with the listing file in it while one is held here
  // and the board would hold it there, as the run's DIR would find the file
  // it has just created.
  std::variant<FolderContents, DosFault> ReadFolder(std::string_view dos_folder,
                                                    const NameFilter& wanted) override;
  // Only "~~~~~~~~.~~~", held here from then on (where this user could
  // create it on the board); nothing else is created.
  std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(
      std::string_view dos_name) override;
  std::optional<std::vector<std::string>> FolderNames(std::string_view dos_folder) override {
    return board_.FolderNames(dos_folder);
  }
  bool IsInFolder(std::string_view dos_name, std::string_view dos_folder) override {
    return board_.IsInFolder(dos_name, dos_folder);
  }
  std::optional<DosFault> WouldRefuse(std::string_view dos_name, FileChange change) override {
    return board_.WouldRefuse(dos_name, change);
  }

  void SetListing(std::string text) { listing_ = std::move(text); }
  void ClearListing() { listing_.reset(); }
  const std::optional<std::string>& listing() const { return listing_; }
  // Each write a run would make, without the line end added before the
  // first one; a write is one whole entry.
  const std::vector<std::string>& appended() const { return appended_; }
  void ClearAppended() { appended_.clear(); }

 private:
  FileService& board_;
  std::optional<std::string> listing_;
  std::vector<std::string> appended_;
};

}  // namespace quorvell
