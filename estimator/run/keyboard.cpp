/*
 * Keys pass through a ring buffer: PushKey packs each press into one word at the tail, and
 * ReadKeyCode unpacks it at the head, over two calls for an extended key.
 */
#include "estimator/run/keyboard.h"

#include "runtime/program_termination.h"

namespace pidemo {

void Keyboard::PushKey(std::uint8_t character_code, std::uint8_t scan_code) {
  const std::size_t next = (tail_ + 1) % kCapacity;
  // Equal indices mean empty, so filling the last slot would lose every waiting key.
  if (next == head_) return;
  buffer_[tail_] = static_cast<std::uint16_t>(scan_code << 8 | character_code);
  tail_ = next;
}

std::uint8_t Keyboard::ReadKeyCode() {
  if (held_scan_code_ != 0) {
    const std::uint8_t scan_code = held_scan_code_;
    held_scan_code_ = 0;
    return scan_code;
  }
  while (head_ == tail_) source_.AwaitInput(*this);
  const std::uint16_t key = buffer_[head_];
  head_ = (head_ + 1) % kCapacity;
  if (key == 0) {
    head_ = tail_;
    RaiseCtrlBreak();
  }
  const auto character_code = static_cast<std::uint8_t>(key & 0xFF);
  // The scan code is nonzero here, since a zero word was Ctrl-Break, so zero can mark nothing
  // held.
  if (character_code == 0) held_scan_code_ = static_cast<std::uint8_t>(key >> 8);
  return character_code;
}

}  // namespace pidemo
