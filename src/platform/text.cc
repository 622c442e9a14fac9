/*
 * Cuts, searches and joins texts with 1-based positions, taking views and mostly returning new
 * texts. Positions and counts arrive as signed numbers and are checked before they are cast: a
 * count of -1 cast first would become a huge length and pass for "all of it".
 */
#include "platform/text.h"

#include "platform/failure.h"

namespace quorvell {

Text UpperCase(std::string_view text) {
  Text result(text);
  // A char argument picks the one-character overload from the header, so this is no recursion.
  for (char& c : result) c = UpperCase(c);
  return result;
}

bool EqualBlindToCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  return true;
}

Text LeadingPart(std::string_view text, long count) {
  if (count < 0) Raise(kIllegalFunctionCall);
  return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text TrailingPart(std::string_view text, long count) {
  if (count < 0) Raise(kIllegalFunctionCall);
  // Without the cap, 5 characters of "abc" would start at 3 - 5, which wraps round to a huge
  // position.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(count));
  return Text(text.substr(text.size() - n));
}

Text MiddlePart(std::string_view text, long start) {
  if (start < 1) Raise(kIllegalFunctionCall);
  // substr throws for a position past the end, as start 5 in "abc" would give.
  if (static_cast<std::size_t>(start) > text.size()) return Text();
  return Text(text.substr(static_cast<std::size_t>(start) - 1));
}

Text MiddlePart(std::string_view text, long start, long count) {
  if (start < 1 || count < 0) Raise(kIllegalFunctionCall);
  if (static_cast<std::size_t>(start) > text.size()) return Text();
  return Text(text.substr(static_cast<std::size_t>(start) - 1,
                          static_cast<std::size_t>(count)));
}

long Find(std::string_view text, std::string_view pattern) {
  // An empty pattern is found at position 0 even in an empty text, which would give 1.
  if (text.empty()) return 0;
  std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

Text NumberText(long number) {
  if (number < 0) return "-" + std::to_string(-number);
  return " " + std::to_string(number);
}

void AppendChecked(Text& text, std::string_view more) {
  // Checked before appending, so a refused text stays as it was.
  if (text.size() + more.size() > kMaxTextLength) Raise(kOutOfTextSpace);
  text.append(more);
}

Text Joined(std::string_view a, std::string_view b) {
  Text result(a);
  AppendChecked(result, b);
  return result;
}

}  // namespace quorvell
