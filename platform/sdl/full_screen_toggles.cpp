/*
 * Merges full-screen requests into at most one change, held back until the run has taken enough
 * keys.
 */
#include "platform/sdl/full_screen_toggles.h"

#include <algorithm>

namespace pidemo {

void FullScreenToggles::Ask(std::uint64_t keys_queued) {
  ++asked_;
  keys_before_ = std::max(keys_before_, keys_queued);
}

bool FullScreenToggles::ChangeDue(std::uint64_t keys_taken) {
  if (asked_ == 0 || keys_taken < keys_before_) return false;
  const bool odd = asked_ % 2 == 1;
  // Cleared for an even count too: two requests cancel out, three give one change.
  asked_ = 0;
  return odd;
}

}  // namespace pidemo
