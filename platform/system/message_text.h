#pragma once

#include <string>
#include <string_view>

namespace pidemo {

// A message is one line on standard error, whatever the names in it hold.
// Control characters (a newline, a tab, an escape) become C escapes, "\n",
// "\t", "\x1b", and a backslash is doubled; every other byte, UTF-8
// included, is kept as it is.
//   OneLine("a\nb") == "a\\nb"
std::string OneLine(std::string_view text);

// A file or folder name as messages show it: in single quotes, escaped as
// OneLine does, with a quote inside written \'.
//   QuotedName("out/it's.png") == "'out/it\\'s.png'"
std::string QuotedName(std::string_view name);

}  // namespace pidemo
