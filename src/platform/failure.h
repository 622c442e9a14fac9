// The program's one failure type: a numbered error raised by the operation
// that fails and received by the nearest armed trap (a catch scope).
#pragma once

#include <exception>
#include <string>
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
  // `site` names the failing operation in the untrapped-error report;
  // `reason`, when known, says in a few words why it failed ("permission
  // denied", "replaced during the run"), for the sysop's line on standard
  // error. The screens never show it.
  Failure(int number, unsigned site, std::string reason = {})
      : number_(number), site_(site), reason_(std::move(reason)) {}

  int number() const { return number_; }
  unsigned site() const { return site_; }
  const std::string& reason() const { return reason_; }
  const char* what() const noexcept override { return "QUORVELL failure"; }

 private:
  int number_;
  unsigned site_;
  std::string reason_;
};

// A stable number for a place in the source, shown as the "pgm-ctr".
unsigned SiteNumber(std::string_view file, unsigned line);

// Raises error `number` from the caller's position (the defaults take the
// caller's file and line).
[[noreturn]] void Raise(int number, const char* file = __builtin_FILE(),
                        unsigned line = __builtin_LINE());
// The same, saying why.
[[noreturn]] void RaiseBecause(int number, std::string reason,
                               const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE());

// Ends the run: thrown by EndRun and caught only by the program's entry, so
// that no trap sees it.
struct RunEnded {
  int exit_status;
};

}  // namespace quorvell
