#include "estimator/run/scripted_input.h"

#include <stdexcept>

namespace pidemo {

ScriptedInput& ScriptedInput::At(std::uint64_t pass, std::vector<ScriptedKey> keys) {
  if (pass == 0 || (!arrivals_.empty() && pass < arrivals_.back().pass)) {
    throw std::logic_error("scripted passes start at 1 and must not decrease");
  }
  arrivals_.push_back({pass, std::move(keys)});
  return *this;
}

void ScriptedInput::Deliver(const Arrival& arrival, Keyboard& keyboard) {
  for (const ScriptedKey& key : arrival.keys) keyboard.PushKey(key.CharacterCode, key.ScanCode);
}

void ScriptedInput::Service(Keyboard& keyboard) {
  const std::uint64_t pass = service_pass_;
  bool delivered = false;
  while (next_ < arrivals_.size() && arrivals_[next_].pass <= pass) {
    delivered = delivered || !arrivals_[next_].keys.empty();
    Deliver(arrivals_[next_++], keyboard);
  }
  if (next_ == arrivals_.size()) {
    keyboard.ServiceAfter(Keyboard::kNeverService);
    return;
  }
  // Every pass polls the empty buffer once; a pass that finds keys polls it
  // once more when its drain comes to the end of them.
  service_pass_ = arrivals_[next_].pass;
  keyboard.ServiceAfter(service_pass_ - pass + (delivered ? 1 : 0));
}

void ScriptedInput::AwaitInput(Keyboard& keyboard) {
  if (next_ == arrivals_.size()) {
    throw std::logic_error("the program waits for a key, but the script has none left");
  }
  Deliver(arrivals_[next_++], keyboard);
  keyboard.ServiceAfter(Keyboard::kNeverService);
}

}  // namespace pidemo
