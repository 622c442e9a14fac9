#include "listing/listing_lines.h"

#include <algorithm>

#include "listing/listing_keys.h"

namespace quorvell {

ListingShape ReadListingLines(Channels& channels, int channel, const NameLineSeen& seen,
                              bool stop_when_keys_overflow) {
  ListingShape shape;
  while (!channels.AtEnd(channel)) {
    // Keys come from the starts of lines only: what follows the first 255
    // characters of a long line is still that line, never another's name.
    Text line = channels.ReadTextLine(channel);
    channels.SkipRestOfLine(channel);
    ++shape.lines;
    if (shape.first_mark_line != 0 && !line.empty()) ++shape.lines_after_mark;
    LineStop stop = channels.LastStop(channel);
    if (stop == LineStop::kLf) ++shape.lf_only_lines;
    if (stop == LineStop::kInnerMark && ++shape.inner_marks == 1)
      shape.first_mark_line = shape.lines;
    shape.unended_last_line = stop == LineStop::kEnd;
    if (IsNameLine(line)) {
      ++shape.name_lines;
      shape.key_characters += std::min(line.size(), kNameKeyLength);
      if (stop_when_keys_overflow && shape.key_characters > kMaxTextLength) {
        shape.keys_overflow = true;
        shape.unended_last_line = false;  // the last line is not known
        return shape;
      }
      if (seen) seen(shape.lines, line);
    }
  }
  return shape;
}

bool KeysNearlyFull(const ListingShape& shape) {
  return shape.key_characters * 10 > kMaxTextLength * 9;
}

}  // namespace quorvell
