/*
 * Turns text into a form that stays on one line. Both public functions walk the input byte by byte
 * and share one escaping step; the quoting one deals with the single quote itself before handing
 * over the rest.
 */
#include "platform/system/message_text.h"

#include <array>

namespace pidemo {
namespace {

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  // Unsigned first: where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as
  // below 0x20.
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte == 0x7f) {
    constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xf];
    return;
  }
  out += c;
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendEscaped(out, c);
  return out;
}

std::string QuotedName(std::string_view name) {
  std::string out = "'";
  for (const char c : name) {
    if (c == '\'') {
      out += "\\'";
    } else {
      AppendEscaped(out, c);
    }
  }
  out += "'";
  return out;
}

}  // namespace pidemo
