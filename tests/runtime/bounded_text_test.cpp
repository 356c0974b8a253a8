/*
 * Checks that a fixed-capacity text keeps the leading characters that fit and drops the rest, at
 * several capacities, and that a copy can grow apart from its original.
 */
#include "runtime/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pidemo {
namespace {

TEST(BoundedTextTest, KeepsTheFirstCharactersThatFit) {
  BoundedText<4> text;
  EXPECT_TRUE(text.Empty());
  text.Append("12");
  text.Append('3');
  // Three of the four places are taken, so "456" adds just its 4: an append that is too long is
  // cut, not refused whole.
  text.Append("456");
  text.Append('7');
  EXPECT_EQ(text.View(), "1234");
  EXPECT_EQ(text.Length(), 4u);
  text.Clear();
  text.AppendRepeated(' ', 9);
  EXPECT_EQ(text, "    ");
}

TEST(BoundedTextTest, CapacitiesFromOneTo255) {
  BoundedText<1> one;
  one.Append("ab");
  EXPECT_EQ(one, "a");

  BoundedText<255> most;
  most.AppendRepeated('x', 300);
  EXPECT_EQ(most.View(), std::string(255, 'x'));
}

TEST(BoundedTextTest, CopiesAreIndependent) {
  BoundedText<8> original;
  original.Append("abc");
  BoundedText<8> copy = original;
  copy.Append('d');
  EXPECT_EQ(original, "abc");
  EXPECT_EQ(copy, "abcd");
}

}  // namespace
}  // namespace pidemo
