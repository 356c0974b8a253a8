/*
 * Runs the same raw text through OneLine and QuotedName and compares both escaped forms.
 */
#include "platform/system/message_text.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

TEST(MessageTextTest, ControlCharactersBecomeEscapesAndTheRestStays) {
  struct Case {
    std::string text, one_line, quoted;
  };
  // Only the quoted form escapes an apostrophe, its own delimiter. The nul case passes the length
  // 8 because a bare literal would stop at the zero byte.
  const Case cases[] = {
      {"out/picture.png", "out/picture.png", "'out/picture.png'"},
      {"a\nb", "a\\nb", "'a\\nb'"},
      {"tab\there\r", "tab\\there\\r", "'tab\\there\\r'"},
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f", "'\\x1b[2J\\x7f'"},
      {"back\\slash", "back\\\\slash", "'back\\\\slash'"},
      {"it's", "it's", "'it\\'s'"},
      {"łódź.csv", "łódź.csv", "'łódź.csv'"},
      {std::string("nul\0here", 8), "nul\\x00here", "'nul\\x00here'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneLine(c.text), c.one_line);
    EXPECT_EQ(QuotedName(c.text), c.quoted);
  }
}

}  // namespace
}  // namespace pidemo
