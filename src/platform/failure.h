// The program's one failure type: a numbered error raised by the operation
// that fails and received by the nearest armed trap (a catch scope).
#pragma once

#include <exception>
#include <string_view>

namespace quorvell {

// The error numbers that can reach the handlers.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfTextSpace = 14,
  kOutOfPaper = 27,
  kOtherDeviceFailure = 51,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class Failure : public std::exception {
 public:
  // `site` names the failing operation in the untrapped-error report.
  Failure(int number, unsigned site) : number_(number), site_(site) {}

  int number() const { return number_; }
  unsigned site() const { return site_; }
  const char* what() const noexcept override { return "QUORVELL failure"; }

 private:
  int number_;
  unsigned site_;
};

// A stable number for a place in the source, shown as the "pgm-ctr".
unsigned SiteNumber(std::string_view file, unsigned line);

// Raises error `number` from the caller's position (the defaults take the
// caller's file and line).
[[noreturn]] void Raise(int number, const char* file = __builtin_FILE(),
                        unsigned line = __builtin_LINE());

// Ends the run: thrown by EndRun and caught only by the program's entry, so
// that no trap sees it.
struct RunEnded {
  int exit_status;
};

}  // namespace quorvell
