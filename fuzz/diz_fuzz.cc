// Fuzzes the FILE_ID.DIZ step: the bytes as an uploaded archive (found
// within its bounds, or one of the outcomes, never a crash or a hang), and
// as DIZ text, whose description lines must be clean, short and few.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "listing/descriptions.h"
#include "listing/diz_text.h"
#include "listing/listing_keys.h"
#include "platform/archive/archive_reader.h"
#include "platform/text_reader.h"

namespace {

using quorvell::Text;

void Check(bool holds) {
  if (!holds) std::abort();
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

void CheckDescription(std::string_view diz) {
  std::vector<Text> lines = quorvell::DizDescriptionLines(diz);
  Check(lines.size() <= 1 + quorvell::kMaxDizContinuationLines);
  Text joined;
  for (const Text& line : lines) {
    Check(!line.empty() && line.size() <= quorvell::kMaxDescription);
    Check(line.front() != ' ');
    // Only a cut can leave a blank at the end.
    Check(line.back() != ' ' || line.size() == quorvell::kMaxDescription);
    for (unsigned char c : line) Check(c >= 32 && c != 127);
    joined += line + "\r\n";
  }
  // Clean lines come back as they are, less the blanks a cut left.
  std::vector<Text> again = quorvell::DizDescriptionLines(joined);
  Check(again.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    Check(again[i] == WithoutTrailingBlanks(lines[i]));

  std::vector<Text> entry = quorvell::DizEntryLines("CHESS.ZIP    ", lines);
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
  bounds.max_diz_size = 4096;
  bounds.time_limit = std::chrono::seconds(1);
  auto file = quorvell::InputFileOf(bytes);
  quorvell::DizFound found = quorvell::FindFileIdDiz(*file, bounds);
  if (found.outcome == quorvell::DizSearch::kFound) {
    Check(found.text.size() <= bounds.max_diz_size);
    CheckDescription(found.text);
  } else {
    Check(found.text.empty());
  }
  return 0;
}
