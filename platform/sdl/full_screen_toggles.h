#pragma once

#include <cstdint>

namespace pidemo {

// When the window carries out the full-screen toggles that its keys ask
// for. Without a window manager that answers, each change holds the
// window's thread some 100 ms, so:
// - a toggle waits until the run has taken every key typed before it, so
//   that no key waits behind the change, to reach the run late and
//   together with the keys typed after it;
// - toggles asked while that wait or a change goes on are merged: an even
//   number of them changes nothing, an odd number changes once. Toggles
//   typed faster than they can be carried out thus never pile up.
// Keys are counted as the window's key queue counts them (KeyQueue's
// KeysQueued and KeysTaken).
class FullScreenToggles {
 public:
  // A toggle asked by the key press that brought the keys queued so far to
  // `keys_queued`.
  void Ask(std::uint64_t keys_queued);
  // Whether to change now, the run having taken `keys_taken` keys: once for
  // all the toggles asked, when the run has every key typed before the last
  // of them and they are odd in number. They are done with either way.
  bool ChangeDue(std::uint64_t keys_taken);
  // Forgets the toggles asked: the window is gone.
  void Clear() { *this = {}; }

 private:
  std::uint64_t asked_ = 0;
  std::uint64_t keys_before_ = 0;
};

}  // namespace pidemo
