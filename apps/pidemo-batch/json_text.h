#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pidemo {

// text as a JSON string literal, quotes included: '"' and '\' are escaped,
// control characters written as \u00XX, everything else kept as it is.
//   " 8.1E-0001" -> "\" 8.1E-0001\""
std::string JsonString(std::string_view text);

// A member of a JSON object: its name, and its value already as JSON.
struct JsonMember {
  std::string Name;
  std::string Value;
};

// {"a": 1, "b": "x"}
std::string JsonObjectOnOneLine(const std::vector<JsonMember>& members);

// One member a line, indented two blanks a level below `depth`; the
// closing brace at `depth`, with no line break after it. Values that are
// objects written this way at depth + 1 nest properly.
std::string JsonObjectOnLines(const std::vector<JsonMember>& members, int depth = 0);

}  // namespace pidemo
