#pragma once

#include <cstdint>
#include <vector>

#include "estimator/run/keyboard.h"

namespace pidemo {

// One key press of a script.
struct ScriptedKey {
  std::uint8_t CharacterCode = 0;
  std::uint8_t ScanCode = 0;

  static ScriptedKey Character(std::uint8_t code) { return {code, 0}; }
  static ScriptedKey Extended(std::uint8_t scan_code) { return {0, scan_code}; }
  static ScriptedKey CtrlBreak() { return {0, 0}; }
};

// Keys that arrive at chosen passes of the sampling loop: keys scripted for
// pass p are waiting when the loop polls in its p-th pass (pass 1 means they
// were typed before the run started); no keys for a pass is a service of the
// source in that pass and nothing else. Keys scripted for passes the loop never
// reaches arrive as soon as the frozen picture waits for a key, one pass's
// keys at a time. A program still waiting when the script is used up is a
// mistake of the script's author, reported as std::logic_error.
class ScriptedInput final : public InputSource {
 public:
  // Passes must not decrease from one call to the next.
  ScriptedInput& At(std::uint64_t pass, std::vector<ScriptedKey> keys);

  void Service(Keyboard& keyboard) override;
  void AwaitInput(Keyboard& keyboard) override;

 private:
  struct Arrival {
    std::uint64_t pass;
    std::vector<ScriptedKey> keys;
  };

  static void Deliver(const Arrival& arrival, Keyboard& keyboard);

  std::vector<Arrival> arrivals_;
  std::size_t next_ = 0;
  // The pass whose poll the next service answers; the keyboard's first
  // poll, in pass 1, is always serviced.
  std::uint64_t service_pass_ = 1;
};

}  // namespace pidemo
