/*
 * Writes a failed check's location, message and condition to standard error, flushing because
 * abort need not.
 */
#include "runtime/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace pidemo {

void FailAssertion(const char* file, int line, const char* message, const char* condition) {
  std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pidemo
