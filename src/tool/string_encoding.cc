// The string rules that decompile must undo. A STRING line's token is unescaped by the
// tokenizer, and the exact token {} means the empty string, so the two-byte string "{}" has
// no spelling at all. Lines are read in text mode: a CR byte is dropped and 0x1A ends the
// file, so those bytes (and the line feed) can only come from escapes on a STRING line. An
// included file gives one string per read of at most 255 characters; a trailing line feed,
// then a trailing 04 byte, are removed from each read.
#include "tool/string_encoding.h"

#include <cstdint>

namespace mrnx::tool {
namespace {

constexpr std::uint8_t kEndOfText = 0x04;  // dropped from the end of an included line
constexpr std::uint8_t kCtrlZ = 0x1A;      // ends a file read in text mode

bool needsEscapeOnLine(unsigned char c) { return c == '\n' || c == '\r' || c == kCtrlZ; }

// A token that needs no quotes: printable ASCII without blanks, not opening a quote.
bool isBareToken(std::string_view text) {
  if (text.empty() || text == "{}" || text[0] == '"' || text[0] == '\'') return false;
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string quoteForDefinition(std::string_view text, bool minimal) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '^') {
      out += "^^";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == kCtrlZ) {
      out += "^Z";
    } else if (!minimal && c == '\t') {
      out += "\\t";
    } else if (!minimal && c == 0x08) {
      out += "\\b";
    } else if (!minimal && c == 0x0C) {
      out += "\\f";
    } else if (!minimal && c >= 0x01 && c < kCtrlZ) {
      out += '^';
      out += static_cast<char>('A' + c - 1);
    } else if (!minimal && c == 0x7F) {
      out += "^?";
    } else {
      // 0x1B to 0x1F have no escape, and bytes from 0x80 on are taken as they are.
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

std::string overlongStringReason(std::size_t length) {
  return "a string of " + std::to_string(length) +
         " bytes is longer than the 255 bytes one read of an included file gives";
}

EncodedString encodeString(std::string_view text) {
  EncodedString result;
  const std::string prefix = "STRING ";
  if (text.empty()) {
    result.placement = StringPlacement::kLine;
    result.text = prefix + "{}";
    return result;
  }
  if (text == "{}") {
    result.text = "the two characters {} are read as the empty string wherever they stand";
    return result;
  }
  const std::size_t room = kMaxDefinitionLine - prefix.size();
  std::string token;
  if (isBareToken(text) && text.size() <= room) {
    token = std::string(text);
  } else if (std::string readable = quoteForDefinition(text, false); readable.size() <= room) {
    token = readable;
  } else if (std::string minimal = quoteForDefinition(text, true); minimal.size() <= room) {
    token = minimal;
  }
  if (!token.empty()) {
    result.placement = StringPlacement::kLine;
    result.text = prefix + token;
    return result;
  }
  if (text.size() > kMaxIncludeRead) {
    result.text = overlongStringReason(text.size());
    return result;
  }
  for (unsigned char c : text) {
    if (needsEscapeOnLine(c)) {
      result.text = "a string of " + std::to_string(text.size()) +
                    " bytes holding a line feed, carriage return or 0x1A byte is too long for "
                    "a STRING line, and an included file cannot hold that byte";
      return result;
    }
  }
  // A trailing 04 byte needs a second one behind it, as the reader removes one.
  std::string line(text);
  if (static_cast<unsigned char>(line.back()) == kEndOfText) line += static_cast<char>(kEndOfText);
  if (line.size() + 1 <= kMaxIncludeRead) {
    result.placement = StringPlacement::kInclude;
    result.text = line + "\n";
  } else if (line.size() <= kMaxIncludeRead) {
    // A full read without its line end: only the end of the file can follow it.
    result.placement = StringPlacement::kIncludeLast;
    result.text = line;
  } else {
    result.text =
        "a string of 255 bytes ending in the 04 byte cannot be read from an included "
        "file, which removes that byte";
  }
  return result;
}

}  // namespace mrnx::tool
