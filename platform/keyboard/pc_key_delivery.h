#pragma once

#include "estimator/run/keyboard.h"
#include "platform/keyboard/pc_key_translation.h"

namespace pidemo {

// Puts a translated key press into the run's key buffer, as the PC's
// keyboard interrupt would, for every back end. True for a press that
// counts as a key to the run (a character or the Ctrl-Break); extended keys
// are buffered but never count.
inline bool DeliverKeyPress(const PcKeyPress& press, Keyboard& keyboard) {
  switch (press.Kind) {
    case PcKeyKind::Nothing:
      return false;
    case PcKeyKind::CtrlBreak:
      keyboard.PushCtrlBreak();
      return true;
    case PcKeyKind::Character:
      keyboard.PushKey(press.CharacterCode, press.ScanCode);
      return true;
    case PcKeyKind::Extended:
      keyboard.PushKey(press.CharacterCode, press.ScanCode);
      return false;
  }
  return false;
}

}  // namespace pidemo
