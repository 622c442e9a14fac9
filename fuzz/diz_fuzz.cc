// Fuzzes the FILE_ID.DIZ step: the bytes as an uploaded archive (found
// within its bounds, or one of the outcomes, never a crash or a hang), and
// as description text, whose lines must be clean, short and few.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "listing/descriptions.h"
#include "listing/description_text.h"
#include "listing/listing_keys.h"
#include "platform/archive/archive_search.h"
#include "platform/text_reader.h"

namespace {

using quorvell::Text;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckDescription(std::string_view text) {
  std::vector<Text> lines = quorvell::DescriptionLines(text);
  Check(lines.size() <= 1 + quorvell::kMaxDescriptionContinuationLines);
  Text joined;
  for (const Text& line : lines) {
    Check(!line.empty() && line.size() <= quorvell::kMaxDescription);
    Check(line.back() != ' ');
    for (unsigned char c : line) Check(c >= 32 && c != 127);
    joined += line + "\r\n";
  }
  if (!lines.empty()) Check(lines.front().front() != ' ');
  // Clean lines come back as they are, unless they now read as UTF-8 (or
  // begin with a byte-order mark) and would be converted again.
  bool reads_as_unicode = joined.starts_with("\xef\xbb\xbf") ||
                          (quorvell::IsValidUtf8(joined) &&
                           std::any_of(joined.begin(), joined.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 128; }));
  if (!reads_as_unicode) Check(quorvell::DescriptionLines(joined) == lines);

  std::vector<Text> entry = quorvell::EntryLines("CHESS.ZIP    ", lines);
  Check(entry.size() == lines.size());
  for (std::size_t i = 0; i < entry.size(); ++i) {
    Check(entry[i].size() == quorvell::kNameKeyLength + lines[i].size());
    Check(quorvell::IsNameLine(entry[i]) == (i == 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckDescription(bytes);

  quorvell::ArchiveBounds bounds;
  bounds.max_entries = 1000;
  bounds.max_bytes_read = 1 << 20;
  bounds.max_text_size = 4096;
  bounds.time_limit = std::chrono::seconds(1);
  auto file = quorvell::InputFileOf(bytes);
  quorvell::ArchiveAnswer answer =
      quorvell::SearchArchive(*file, {{"FILE_ID.DIZ", "DESC.SDI"}, bounds});
  Check(answer.members.size() == 2);
  for (const quorvell::MemberFound& member : answer.members) {
    if (member.state == quorvell::MemberState::kFound) {
      Check(member.text.size() <= bounds.max_text_size);
      CheckDescription(member.text);
    } else {
      Check(member.text.empty());
    }
  }
  return 0;
}
