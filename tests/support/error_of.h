// The number of the error an operation raises, for tests: 0 when it raises
// none.
#pragma once

#include <functional>

#include "platform/failure.h"

namespace quorvell {

inline int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace quorvell
