#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace pidemo {

// The window's title, from the estimation's thread to the window's: the
// newest text wins, and each text is taken once. Posted a few times a
// second at most, so a lock is no cost.
class TitleMailbox {
 public:
  void Post(std::string title);
  // The text posted since the last call, if any.
  std::optional<std::string> TakeNew();

 private:
  std::mutex mutex_;
  std::optional<std::string> title_;
};

}  // namespace pidemo
