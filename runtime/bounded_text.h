#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pidemo {

// A text of at most Capacity 8-bit characters (1 to 255), held in place:
// nothing is allocated, and copying copies the characters. Writing past the
// capacity keeps the first characters that fit and drops the rest, so a text
// never fails to take what it is given.
//
//   BoundedText<4> text;
//   text.Append("12345");   // text.View() == "1234"
//   text.Append('6');       // still "1234"
template <std::size_t Capacity>
class BoundedText {
  static_assert(Capacity >= 1 && Capacity <= 255, "a bounded text holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = Capacity;

  BoundedText() = default;

  std::string_view View() const { return {characters_.data(), length_}; }
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }

  void Clear() { length_ = 0; }

  void Append(char character) {
    if (length_ < Capacity) characters_[length_++] = character;
  }

  // Whole runs at once: a store of a char may alias length_, so a loop of
  // single Appends would reload and store the length for every character.
  void Append(std::string_view text) {
    const std::size_t count = std::min(text.size(), Capacity - length_);
    std::copy_n(text.data(), count, characters_.data() + length_);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }

  void AppendRepeated(char character, std::size_t count) {
    count = std::min(count, Capacity - length_);
    std::fill_n(characters_.data() + length_, count, character);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }

  friend bool operator==(const BoundedText& text, std::string_view other) {
    return text.View() == other;
  }

 private:
  std::uint8_t length_ = 0;
  std::array<char, Capacity> characters_{};
};

}  // namespace pidemo
