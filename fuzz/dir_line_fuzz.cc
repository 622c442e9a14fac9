// Fuzzes the parsing of a DIR listing line into its 13-column name key.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "listing/dir_line.h"
#include "listing/listing_keys.h"
#include "platform/failure.h"
#include "support/upper_case.h"

namespace {

using quorvell::testing::Upper;

void Check(bool holds) {
  if (!holds) std::abort();
}

// Columns `first` to `first + count - 1`, 1-based, as many as exist.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t count) {
  if (line.size() < first) return {};
  return line.substr(first - 1, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  bool skipped = Upper(Columns(line, 14, 5)) == "<DIR>" || Columns(line, 10, 3) == " Fi";
  std::optional<quorvell::Text> key;
  try {
    key = quorvell::NameKeyOfDirLine(line);
  } catch (const quorvell::Failure& failure) {
    // Only an entry line without any blank fails.
    Check(failure.number() == quorvell::kIllegalFunctionCall);
    Check(!skipped && line.find(' ') == std::string_view::npos);
    return 0;
  }
  Check(key.has_value() != skipped);
  if (!key) return 0;
  Check(line.find(' ') != std::string_view::npos);
  Check(key->size() == quorvell::kNameKeyLength);
  for (char c : *key) Check(!(c >= 'a' && c <= 'z'));
  // The name before the first blank, a full stop, the extension columns.
  std::string name = Upper(line.substr(0, line.find(' '))) + "." + Upper(Columns(line, 10, 3));
  name.resize(quorvell::kNameKeyLength, ' ');
  Check(*key == name);
  return 0;
}
