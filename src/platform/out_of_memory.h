// A failed allocation anywhere in the run, received by the traps as the
// program's error 7 like any other failure.
#pragma once

#include <new>

#include "platform/failure.h"

namespace quorvell {

// What the new-handler throws: a bad_alloc for the library code that
// expects one, a Failure for the program's traps.
class OutOfMemoryFailure : public std::bad_alloc, public Failure {
 public:
  explicit OutOfMemoryFailure(unsigned site)
      : Failure(kOutOfMemory, site,
                FailureDetails{.reason = "not enough memory", .run_wide = true}) {}
  const char* what() const noexcept override { return "QUORVELL out of memory"; }
};

// From here on, an allocation that fails raises OutOfMemoryFailure.
void RaiseErrorSevenOnFailedAllocation();

}  // namespace quorvell
