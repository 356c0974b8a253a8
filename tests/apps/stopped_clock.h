#pragma once

#include <optional>

#include "tests/apps/child_process.h"

namespace pidemo::testing {

// The environment that starts a child with its clock stopped at midnight,
// local time, at 00:00:00.00: Debian's libfaketime preloaded with a fixed
// date and time (its stopped-clock form), the child's time zone UTC so that
// midnight is midnight whatever zone the machine is in. The monotonic clock
// stays real, as frame pacing, timeouts and sleeps run on it. Nothing when
// libfaketime is not installed.
std::optional<EnvironmentChanges> ClockStoppedAtMidnight();

}  // namespace pidemo::testing
