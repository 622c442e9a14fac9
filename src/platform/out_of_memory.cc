/*
 * Installs a new-handler that throws; one that returned would make operator new try again.
 */
#include "platform/out_of_memory.h"

namespace quorvell {

namespace {

[[noreturn]] void FailedAllocation() {
  throw OutOfMemoryFailure(SiteNumber(__FILE__, __LINE__));
}

}  // namespace

void RaiseErrorSevenOnFailedAllocation() { std::set_new_handler(FailedAllocation); }

}  // namespace quorvell
