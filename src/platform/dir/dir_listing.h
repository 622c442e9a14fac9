// The text of a DIR listing as the DOS 2.x/3.x command interpreter wrote it:
// header, 39-column entry lines, summary; which host names DOS can see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_service.h"

namespace quorvell {

// Everything one listing of an existing folder shows.
struct FolderListing {
  char drive = 'C';
  std::string dos_form;  // "C:\FILES\GAMES"
  bool at_drive_root = false;
  FolderEntry self;    // stamps of "." and "..", used below a drive root only
  FolderEntry parent;
  std::vector<FolderEntry> host_entries;  // host names, any case, unfiltered
  std::uint64_t free_bytes = 0;
};

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::size_t kEntryLineWidth = 39;

// The interpreter's messages, in a namespace of their own so that they do not
// meet the error numbers of the same names.
namespace message {
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kInvalidDrive = "Invalid drive specification";
inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kFileCreationError = "File creation error";
inline constexpr std::string_view kInsufficientDiskSpace = "Insufficient disk space";
}  // namespace message

// A character DOS allows in a name: printable ASCII but the blank and
// ."/\[]:|<>+=;,*?
bool IsDosNameCharacter(char c);

// A name DOS could have stored: a base of 1 to 8 characters and an optional
// extension of 1 to 3 after one dot, printable ASCII without blanks and
// without any of ."/\[]:|<>+=;,*? (the dot only as the separator).
bool IsDosShortName(std::string_view host_name);

// The entries DOS would show, upper-cased and sorted by base name, then
// extension; of names equal but for case only the first in byte order stays,
// and each one left out goes to `twins` when it is given.
std::vector<FolderEntry> VisibleEntries(const std::vector<FolderEntry>& host_entries,
                                        std::vector<CaseTwin>* twins = nullptr);

// The 39-column line of one entry whose name is already in DOS form.
std::string EntryLine(const FolderEntry& entry);

// "        5 File(s)  1234567 bytes free" (wider for more than 9 digits).
std::string SummaryLine(std::uint64_t entry_count, std::uint64_t free_bytes);

// The four header lines: empty, volume, directory, empty.
std::vector<std::string> HeaderLines(char drive, std::string_view dos_form);

// The whole listing of an existing folder, each line ended by CR LF; the
// names it shows once for several go to `twins` when it is given.
std::string ListingText(const FolderListing& listing, std::vector<CaseTwin>* twins = nullptr);

// The listing of a path that names no folder.
std::string NotFoundText(char drive, std::string_view dos_form);

// What DIR writes for a path on a drive that does not exist.
std::string InvalidDriveText();

}  // namespace quorvell
