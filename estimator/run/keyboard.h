#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "runtime/assertion.h"

namespace pidemo {

class Keyboard;

// Where key presses come from (a window, a script). The keyboard asks it for
// news only when its poll budget is spent, so the sampling loop's poll is a
// decrement and a load, not a call into the platform.
class InputSource {
 public:
  virtual ~InputSource() = default;

  // The budget is spent: push whatever arrived (Keyboard::Push*), do any
  // housekeeping (present a frame, pump events) and set the next budget with
  // Keyboard::ServiceAfter. May end the program (the window was closed).
  virtual void Service(Keyboard& keyboard) = 0;

  // The program has nothing to do until a key arrives: block until there is
  // input or housekeeping to do, then behave as Service.
  virtual void AwaitInput(Keyboard& keyboard) = 0;
};

// The PC keyboard as the demonstration sees it: a small buffer of key
// presses, each a character code and a scan code. An extended key (function
// keys, cursor keys, Alt+key) has character code 0 and reads as 0 followed
// by its scan code. Ctrl-Break is held in the buffer in its place among the
// keys, as character and scan code 0.
//
// Polls: KeyAvailable on an empty buffer counts one poll against the budget
// that the input source set; when the budget reaches zero the source is
// serviced before the answer is given. A non-empty buffer answers at once
// and costs no budget.
class Keyboard {
 public:
  static constexpr std::uint64_t kNeverService = std::numeric_limits<std::uint64_t>::max();

  explicit Keyboard(InputSource& source) : source_(source) {}

  // Whether a key code is waiting, the scan code held back after an extended
  // key's 0 included; consumes nothing.
  bool KeyAvailable() {
    if (HasCode()) return true;
    if (--polls_until_service_ != 0) return false;
    source_.Service(*this);
    return HasCode();
  }

  // Removes one key code, waiting for one if none is there. Meeting a
  // Ctrl-Break empties the buffer and ends the program with "^C" and 255.
  std::uint8_t ReadKeyCode();

  // Nothing to do until a key arrives: lets the input source block instead
  // of the caller spinning.
  void AwaitInput() { source_.AwaitInput(*this); }

  // For input sources. A full buffer drops the new key, as the PC did.
  void PushKey(std::uint8_t character_code, std::uint8_t scan_code);
  void PushExtendedKey(std::uint8_t scan_code) { PushKey(0, scan_code); }
  void PushCtrlBreak() { PushKey(0, 0); }
  // The next service comes on the polls-th empty poll from now (at least 1).
  void ServiceAfter(std::uint64_t polls) { polls_until_service_ = polls == 0 ? 1 : polls; }
  std::uint64_t PollsUntilService() const { return polls_until_service_; }

  // For the sampling loop, which makes its passes a block at a time: how
  // many of the coming polls are sure to find no key and to leave the input
  // source alone (none while a code waits), and making that many at once.
  std::uint64_t QuietPollsAhead() const { return HasCode() ? 0 : polls_until_service_ - 1; }
  void SkipEmptyPolls(std::uint64_t polls) {
    PIDEMO_ASSERT(polls <= QuietPollsAhead(),
                  "SkipEmptyPolls: more polls than QuietPollsAhead() promised empty; the last "
                  "of them would have serviced the input source or found a key");
    polls_until_service_ -= polls;
  }

 private:
  static constexpr std::size_t kCapacity = 16;  // one slot stays free: 15 keys, as on the PC

  bool HasCode() const { return head_ != tail_ || held_scan_code_ != 0; }

  InputSource& source_;
  std::uint64_t polls_until_service_ = 1;
  std::array<std::uint16_t, kCapacity> buffer_{};  // character code in the low byte
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
  std::uint8_t held_scan_code_ = 0;
};

}  // namespace pidemo
