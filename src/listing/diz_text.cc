#include "listing/diz_text.h"

#include "listing/descriptions.h"
#include "listing/listing_keys.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

constexpr char kEscape = 27;
constexpr char kTab = 9;
constexpr char kDelete = 127;

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

bool IsControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == kDelete;
}

// Where the escape sequence starting at `at` (an ESC) ends. A control
// sequence (ESC [) runs through parameter and intermediate bytes to its
// final byte; a byte that cannot be part of it ends it without being taken.
// Any other ESC takes the one printable character after it.
std::size_t EscapeEnd(std::string_view text, std::size_t at) {
  std::size_t next = at + 1;
  if (next == text.size()) return next;
  if (text[next] != '[') return IsControl(text[next]) ? next : next + 1;
  for (++next; next < text.size(); ++next) {
    auto byte = static_cast<unsigned char>(text[next]);
    if (byte >= 0x40 && byte <= 0x7e) return next + 1;
    if (byte < 0x20 || byte > 0x3f) return next;
  }
  return next;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<Text> DizDescriptionLines(std::string_view diz) {
  if (auto mark = diz.find(kEndOfFileMark); mark != std::string_view::npos)
    diz = diz.substr(0, mark);
  std::vector<Text> lines;
  Text line;
  auto end_line = [&] {
    std::string_view kept = Trimmed(line);
    if (!kept.empty()) lines.emplace_back(kept.substr(0, kMaxDescription));
    line.clear();
  };
  std::size_t at = 0;
  while (at < diz.size() && lines.size() <= kMaxDizContinuationLines) {
    char c = diz[at];
    if (c == kEscape) {
      at = EscapeEnd(diz, at);
      continue;
    }
    ++at;
    if (IsLineBreak(c)) {
      end_line();
    } else if (c == kTab) {
      line.push_back(' ');
    } else if (!IsControl(c)) {
      line.push_back(c);
    }
  }
  if (lines.size() <= kMaxDizContinuationLines) end_line();
  return lines;
}

std::vector<Text> DizEntryLines(std::string_view name_key, const std::vector<Text>& description) {
  std::vector<Text> entry;
  entry.reserve(description.size());
  for (const Text& line : description)
    entry.push_back(entry.empty() ? Joined(name_key, line) : Text(kNameKeyLength, ' ') + line);
  return entry;
}

}  // namespace quorvell
