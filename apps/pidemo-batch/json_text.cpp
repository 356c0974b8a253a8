/*
 * Builds JSON text by appending to strings, with no parser or document tree behind it. Both object
 * writers escape member names through JsonString but paste member values in unchanged, so a caller
 * must have put a text value through JsonString first.
 */
#include "apps/pidemo-batch/json_text.h"

#include <array>
#include <cstdio>

namespace pidemo {
namespace {

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

}  // namespace

std::string JsonString(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      std::array<char, 8> escape{};
      std::snprintf(escape.data(), escape.size(), "\\u%04x",
                    unsigned{static_cast<unsigned char>(c)});
      literal += escape.data();
    } else {
      literal += c;
    }
  }
  literal += '"';
  return literal;
}

std::string JsonObjectOnOneLine(const std::vector<JsonMember>& members) {
  std::string object = "{";
  for (const JsonMember& member : members) {
    // Before the first member the object holds only its brace, so a size above 1 means a comma is
    // due.
    if (object.size() > 1) object += ", ";
    object += JsonString(member.Name);
    object += ": ";
    object += member.Value;
  }
  object += "}";
  return object;
}

std::string JsonObjectOnLines(const std::vector<JsonMember>& members, int depth) {
  std::string object = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) {
    object += Indent(depth + 1);
    object += JsonString(members[i].Name);
    object += ": ";
    object += members[i].Value;
    object += i + 1 < members.size() ? ",\n" : "\n";
  }
  object += Indent(depth);
  object += "}";
  return object;
}

}  // namespace pidemo
