/*
 * Pins the exact text of the JSON helpers: strings come out quoted and escaped, while member
 * values are JSON already and go in unchanged.
 */
#include "apps/pidemo-batch/json_text.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

TEST(JsonTextTest, StringsKeepTheirBlanksAndEscapeWhatJsonNeeds) {
  EXPECT_EQ(JsonString(" Blad : "), R"(" Blad : ")");
  EXPECT_EQ(JsonString(""), R"("")");
  EXPECT_EQ(JsonString("a\"b\\c"), R"("a\"b\\c")");
  // JSON demands escapes for control characters below 0x20 only, so 0x7f passes through as it is.
  EXPECT_EQ(JsonString(std::string_view("\n\x01\x1f\x7f", 4)), "\"\\u000a\\u0001\\u001f\x7f\"");
}

TEST(JsonTextTest, ObjectsOnOneLineAndOnLines) {
  EXPECT_EQ(JsonObjectOnOneLine({}), "{}");
  EXPECT_EQ(JsonObjectOnOneLine({{"a", "1"}, {"b", "\"x\""}}), R"({"a": 1, "b": "x"})");
  // The 1 is the nesting depth: inner members are indented by four blanks and their closing brace
  // by two.
  EXPECT_EQ(JsonObjectOnLines({{"a", "1"}, {"b", JsonObjectOnLines({{"c", "null"}}, 1)}}),
            "{\n  \"a\": 1,\n  \"b\": {\n    \"c\": null\n  }\n}");
}

}  // namespace
}  // namespace pidemo
