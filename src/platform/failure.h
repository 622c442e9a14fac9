// The program's one failure type: a numbered error raised by the operation
// that fails and received by the nearest armed trap (a catch scope).
#pragma once

#include <exception>
#include <optional>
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

// What a failure can say beyond its number, for the sysop's line on
// standard error. The screens never show any of it.
struct FailureDetails {
  // Why it failed, in a few words: "permission denied", "replaced during
  // the run".
  std::string reason{};
  // What it concerns, where the stage alone does not tell: "COMSPEC
  // C:\DOS\COMMAND.COM", "~~~~~~~~.~~~". Nothing: the stage's own file;
  // empty: no file at all.
  std::optional<std::string> subject{};
  // What the sysop can do about it.
  std::string todo{};
  // A failure of what every area needs (memory, the terminal, the system
  // folder, the command interpreter), so that no area can be passed over
  // for it.
  bool run_wide = false;
};

class Failure : public std::exception {
 public:
  // `site` names the failing operation in the untrapped-error report;
  // `reason`, when known, says in a few words why it failed ("permission
  // denied", "replaced during the run"), for the sysop's line on standard
  // error. The screens never show it.
  Failure(int number, unsigned site, std::string reason = {})
      : number_(number), site_(site) {
    details_.reason = std::move(reason);
  }
  Failure(int number, unsigned site, FailureDetails details)
      : number_(number), site_(site), details_(std::move(details)) {}

  int number() const { return number_; }
  unsigned site() const { return site_; }
  const std::string& reason() const { return details_.reason; }
  const std::optional<std::string>& subject() const { return details_.subject; }
  const std::string& todo() const { return details_.todo; }
  bool run_wide() const { return details_.run_wide; }
  const char* what() const noexcept override { return "QUORVELL failure"; }

  // Told on the way up by a caller that knows more, before it throws the
  // failure on.
  Failure& set_reason(std::string reason) {
    details_.reason = std::move(reason);
    return *this;
  }
  Failure& set_subject(std::string subject) {
    details_.subject = std::move(subject);
    return *this;
  }
  Failure& set_todo(std::string todo) {
    details_.todo = std::move(todo);
    return *this;
  }
  Failure& mark_run_wide() {
    details_.run_wide = true;
    return *this;
  }

 private:
  int number_;
  unsigned site_;
  FailureDetails details_;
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
// The same, saying all it knows.
[[noreturn]] void RaiseWith(int number, FailureDetails details,
                            const char* file = __builtin_FILE(),
                            unsigned line = __builtin_LINE());

// Ends the run: thrown by EndRun and caught only by the program's entry, so
// that no trap sees it.
struct RunEnded {
  int exit_status;
};

}  // namespace quorvell
