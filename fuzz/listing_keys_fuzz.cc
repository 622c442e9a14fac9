// Fuzzes the FILES.BBS key text and the new-file test against a plain
// substring search over the same text.
//
// Input: an optional first line "x<count>" (the listing is added that many
// times, to reach the text limit), the FILES.BBS lines, a line "%%", then one
// probe per line (cut or blank-padded to 13 columns).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "listing/listing_keys.h"
#include "platform/failure.h"
#include "support/upper_case.h"

namespace {

using quorvell::ListingKeys;
using quorvell::testing::Upper;

constexpr std::size_t kKey = quorvell::kNameKeyLength;
constexpr std::size_t kMaxRepeat = 3000;
// Checking against the oracle costs a pass over the whole text, so only the
// first additions are checked one by one.
constexpr std::size_t kProbedAdditions = 200;
constexpr std::size_t kMaxProbes = 200;

constexpr std::array<std::string_view, 4> kExcluded = {"FILES.BBS    ", "FILECHEK.IDX ",
                                                       "FILES.BAK    ", "DIR.BBS      "};

void Check(bool holds) {
  if (!holds) std::abort();
}

std::string Padded(std::string_view line) {
  std::string key(line.substr(0, kKey));
  key.resize(kKey, ' ');
  return key;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool OracleIsNew(const std::string& text, std::string_view key) {
  // The runtime's search finds nothing in an empty text, not even "".
  bool listed = !text.empty() && text.find(key) != std::string::npos;
  if (listed) return false;
  return std::find(kExcluded.begin(), kExcluded.end(), key) == kExcluded.end();
}

void Probe(const ListingKeys& keys, const std::string& oracle, std::string_view key) {
  Check(quorvell::IsNewFile(keys, key) == OracleIsNew(oracle, key));
}

// `stride` 1 tries every window; a larger one (prime to 13) samples them.
void ProbeAll(const ListingKeys& keys, const std::string& oracle,
              const std::vector<std::string>& probes, std::size_t stride) {
  for (const std::string& probe : probes) Probe(keys, oracle, probe);
  for (std::string_view excluded : kExcluded) Check(!quorvell::IsNewFile(keys, excluded));
  // Every 13-character window of the text is listed, across key boundaries.
  for (std::size_t at = 0; at + kKey <= oracle.size(); at += stride)
    Check(!quorvell::IsNewFile(keys, std::string_view(oracle).substr(at, kKey)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines = SplitLines(input);

  std::size_t repeat = 1;
  if (!lines.empty() && lines.front().size() > 1 && lines.front().size() <= 5 &&
      lines.front()[0] == 'x' &&
      std::all_of(lines.front().begin() + 1, lines.front().end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    repeat = std::clamp<std::size_t>(std::stoul(std::string(lines.front().substr(1))), 1,
                                     kMaxRepeat);
    lines.erase(lines.begin());
  }
  auto separator = std::find(lines.begin(), lines.end(), "%%");
  std::vector<std::string_view> listing(lines.begin(), separator);
  std::vector<std::string> probes;
  for (auto it = separator; it != lines.end() && probes.size() < kMaxProbes; ++it) {
    if (it == separator) continue;
    probes.push_back(Padded(*it));
    if (it->size() != kKey) probes.emplace_back(*it);
  }

  ListingKeys keys;
  std::string oracle;
  std::size_t additions = 0;
  bool full = false;
  for (std::size_t round = 0; round < repeat && !full; ++round) {
    for (std::string_view line : listing) {
      bool name_line = !line.empty() && line[0] != ' ' && line[0] != '-';
      Check(quorvell::IsNameLine(line) == name_line);
      if (!name_line) continue;
      std::string key = Upper(line.substr(0, kKey));
      bool fits = oracle.size() + key.size() <= quorvell::kMaxTextLength;
      try {
        keys.AddNameLine(line);
        Check(fits);
        oracle += key;
      } catch (const quorvell::Failure& failure) {
        // The text stays as it was.
        Check(failure.number() == quorvell::kOutOfTextSpace && !fits);
        full = true;
      }
      if (++additions <= kProbedAdditions) {
        Check(keys.text() == oracle);
        Probe(keys, oracle, Padded(line));
        if (!probes.empty()) Probe(keys, oracle, probes[additions % probes.size()]);
      }
      if (full) break;
    }
  }
  Check(keys.text() == oracle);
  // Indexing a long text costs most of a run under the sanitizers, and most
  // inputs grown from a long one stay long; so only one in eight of them is
  // probed (always the same ones), and then with a sample of the windows.
  bool long_text = oracle.size() > 4096;
  if (long_text && size % 8 != 0) return 0;
  ProbeAll(keys, oracle, probes, long_text ? 5 : 1);

  // A copy answers from its own text, even after the original is cleared.
  // Each copy builds a whole index of its own, so long texts skip this.
  if (long_text) return 0;
  ListingKeys copy(keys);
  ListingKeys assigned;
  assigned.AddNameLine("OTHER.ZIP    x");
  assigned = keys;
  keys.Clear();
  Check(keys.text().empty());
  ProbeAll(keys, std::string(), probes, 1);
  ProbeAll(copy, oracle, probes, 7);
  ProbeAll(assigned, oracle, probes, 11);
  return 0;
}
