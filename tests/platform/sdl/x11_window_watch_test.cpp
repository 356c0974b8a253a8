/*
 * Feeds DisplayLostMessage names that hold control bytes, quotes, backslashes and UTF-8, and
 * compares the whole message each time.
 */
#include "platform/sdl/x11_window_watch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pidemo {
namespace {

TEST(DisplayLostMessageTest, NamesTheDisplayQuotedOnOneLine) {
  struct Case {
    std::string display_name;
    std::string message;
  };
  const Case cases[] = {
      {":0", "pidemo: lost the X display \":0\"\n"},
      {"host.example:10.0", "pidemo: lost the X display \"host.example:10.0\"\n"},
      {"", "pidemo: lost the X display \"\"\n"},
      {":1\nnext\tline", "pidemo: lost the X display \":1\\x0Anext\\x09line\"\n"},
      {"a\"b\\c", "pidemo: lost the X display \"a\\\"b\\\\c\"\n"},
      {std::string("\x7F\x1B", 2), "pidemo: lost the X display \"\\x7F\\x1B\"\n"},
      {"\xC5\x82\xC3\xB3", "pidemo: lost the X display \"\xC5\x82\xC3\xB3\"\n"},  // UTF-8 stays
  };
  for (const Case& c : cases) {
    const std::string message = DisplayLostMessage(c.display_name);
    EXPECT_EQ(message, c.message);
    // The name ":1\nnext\tline" holds a raw line feed, which must come out as \x0A; the one line
    // feed counted is the message's own ending.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
}

}  // namespace
}  // namespace pidemo
