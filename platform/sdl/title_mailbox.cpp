/*
 * Hands over the latest title under one mutex: Post overwrites an untaken text, TakeNew empties
 * the slot.
 */
#include "platform/sdl/title_mailbox.h"

#include <utility>

namespace pidemo {

void TitleMailbox::Post(std::string title) {
  const std::lock_guard lock(mutex_);
  title_ = std::move(title);
}

std::optional<std::string> TitleMailbox::TakeNew() {
  const std::lock_guard lock(mutex_);
  return std::exchange(title_, std::nullopt);
}

}  // namespace pidemo
