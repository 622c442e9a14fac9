#include "listing/description_text.h"

#include "listing/descriptions.h"
#include "listing/listing_keys.h"
#include "platform/text_reader.h"
#include "screen/cp437.h"

namespace quorvell {

namespace {

constexpr char kEscape = 27;
constexpr char kBell = 7;
constexpr char kTab = 9;
constexpr char kDelete = 127;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kLacking = '?';

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == kDelete;
}

bool InRange(char c, unsigned char low, unsigned char high) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // 0: no valid character starts here
};

CodePoint DecodeUtf8(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t value, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    value = value << 6 | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

bool HoldsNonAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

// Valid UTF-8 `text` in code page 437, one byte a character.
Text Cp437Of(std::string_view text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    CodePoint c = DecodeUtf8(text, at);
    at += c.length;
    if (c.value < 0x80) {
      out.push_back(static_cast<char>(c.value));
    } else {
      std::optional<unsigned char> byte = Cp437ByteOf(c.value);
      out.push_back(byte ? static_cast<char>(*byte) : kLacking);
    }
  }
  return out;
}

// Where the escape sequence starting at `at` (an ESC) ends.
// - A control sequence (ESC [) runs through parameter and intermediate bytes
//   to its final byte; a byte that cannot be part of it ends it untaken.
// - An OSC (ESC ]), DCS (ESC P), SOS (ESC X), PM (ESC ^) or APC (ESC _)
//   string runs to its terminator, ESC \ (and BEL for OSC); one left open
//   ends at its line's end, so that it cannot swallow the lines after it.
// - Any other takes its intermediate bytes and its final byte (ESC 7,
//   ESC ( B).
std::size_t EscapeEnd(std::string_view text, std::size_t at) {
  std::size_t next = at + 1;
  if (next == text.size()) return next;
  char kind = text[next];
  if (kind == '[') {
    for (++next; next < text.size(); ++next) {
      if (InRange(text[next], 0x40, 0x7e)) return next + 1;
      if (!InRange(text[next], 0x20, 0x3f)) return next;
    }
    return next;
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
    for (++next; next < text.size(); ++next) {
      char c = text[next];
      if (c == kBell && kind == ']') return next + 1;
      if (c == kEscape) return next + 1 < text.size() && text[next + 1] == '\\' ? next + 2 : next;
      if (IsLineBreak(c)) return next;
    }
    return next;
  }
  while (next < text.size() && InRange(text[next], 0x20, 0x2f)) ++next;
  if (next < text.size() && InRange(text[next], 0x30, 0x7e)) return next + 1;
  return next;
}

// The text's lines with the codes gone, as they stand.
std::vector<Text> CleanLines(std::string_view text) {
  std::vector<Text> lines(1);
  for (std::size_t at = 0; at < text.size();) {
    char c = text[at];
    if (c == kEscape) {
      at = EscapeEnd(text, at);
      continue;
    }
    ++at;
    if (IsLineBreak(c)) {
      lines.emplace_back();
    } else if (c == kTab) {
      lines.back().push_back(' ');
    } else if (!IsControl(c)) {
      lines.back().push_back(c);
    }
  }
  return lines;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

// Adds `line` (no trailing blanks) in pieces of at most 48 characters,
// while there is room.
void AddWrapped(std::string_view line, std::vector<Text>& lines) {
  while (!line.empty() && lines.size() <= kMaxDescriptionContinuationLines) {
    if (line.size() <= kMaxDescription) {
      lines.emplace_back(line);
      return;
    }
    // The last blank that leaves text before it (leading blanks are art).
    std::size_t cut = std::string_view::npos;
    for (std::size_t at = kMaxDescription; at > 0; --at) {
      if (line[at] == ' ' && line.find_first_not_of(' ') < at) {
        cut = at;
        break;
      }
    }
    if (cut == std::string_view::npos) {
      // An indent of 48 blanks or more shows nothing in its first piece.
      std::string_view piece = line.substr(0, kMaxDescription);
      if (!WithoutTrailingBlanks(piece).empty()) lines.emplace_back(piece);
      line.remove_prefix(kMaxDescription);
    } else {
      lines.emplace_back(WithoutTrailingBlanks(line.substr(0, cut)));
      line = WithoutLeadingBlanks(line.substr(cut));
    }
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = DecodeUtf8(text, at).length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::vector<Text> DescriptionLines(std::string_view text) {
  if (auto mark = text.find(kEndOfFileMark); mark != std::string_view::npos)
    text = text.substr(0, mark);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Text converted;
  if (HoldsNonAscii(text) && IsValidUtf8(text)) text = converted = Cp437Of(text);

  std::vector<Text> lines;
  for (const Text& clean : CleanLines(text)) {
    std::string_view line = WithoutTrailingBlanks(clean);
    if (lines.empty()) line = WithoutLeadingBlanks(line);
    AddWrapped(line, lines);
    if (lines.size() > kMaxDescriptionContinuationLines) break;
  }
  return lines;
}

std::vector<Text> EntryLines(std::string_view name_key, const std::vector<Text>& description) {
  std::vector<Text> entry;
  entry.reserve(description.size());
  for (const Text& line : description)
    entry.push_back(entry.empty() ? Joined(name_key, line) : Text(kNameKeyLength, ' ') + line);
  return entry;
}

}  // namespace quorvell
