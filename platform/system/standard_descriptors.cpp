/*
 * Fills closed standard descriptors with a read-only /dev/null, and tells whether a descriptor is
 * open for writing.
 */
#include "platform/system/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace pidemo {

void OccupyClosedStandardDescriptors() {
  // Ascending order matters: with 0 and 1 both closed, the first open gives 0, the next 1.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(descriptor, F_GETFD) >= 0) continue;
    // open gives the lowest free number, which is this one.
    const int taken = ::open("/dev/null", O_RDONLY);
    if (taken >= 0 && taken != descriptor) {
      ::dup2(taken, descriptor);
      ::close(taken);
    }
  }
}

bool IsOpenForWriting(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace pidemo
