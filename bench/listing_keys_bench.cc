// Cost of the FILES.BBS key text: building it from N name lines and asking
// whether N listed and N unlisted files are new. The per-line and per-test
// counters should stay about flat as N grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing/listing_keys.h"

namespace {

// DOS names of assorted lengths, as a board's listing holds them.
std::string FileName(int n, char prefix) {
  static const char* const kExtensions[] = {"ZIP", "ARC", "TXT", "EXE", "LZH", ""};
  std::string base(1, prefix);
  base += std::to_string(n * 7919 % 1000003);
  base.resize(2 + n % 7, 'Q');
  const char* extension = kExtensions[n % 6];
  return *extension ? base + "." + extension : base;
}

std::string NameKey(const std::string& name) {
  std::string key = name;
  key.resize(quorvell::kNameKeyLength, ' ');
  return key;
}

std::vector<std::string> ListingLines(int count) {
  std::vector<std::string> lines;
  for (int n = 0; n < count; ++n)
    lines.push_back(NameKey(FileName(n, 'F')) + "Description of file number " + std::to_string(n));
  return lines;
}

std::vector<std::string> Keys(int count, char prefix) {
  std::vector<std::string> keys;
  for (int n = 0; n < count; ++n) keys.push_back(NameKey(FileName(n, prefix)));
  return keys;
}

benchmark::Counter PerItem(double items) {
  return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

// Reading a listing of N lines, up to the first answer (which completes the
// index of the text).
void BM_BuildKeys(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  std::vector<std::string> lines = ListingLines(count);
  for (auto _ : state) {
    quorvell::ListingKeys keys;
    for (const std::string& line : lines) keys.AddNameLine(line);
    benchmark::DoNotOptimize(quorvell::IsNewFile(keys, lines.front().substr(0, 13)));
  }
  state.counters["per_line"] = PerItem(count);
}

void Lookups(benchmark::State& state, char prefix) {
  int count = static_cast<int>(state.range(0));
  quorvell::ListingKeys keys;
  for (const std::string& line : ListingLines(count)) keys.AddNameLine(line);
  std::vector<std::string> probes = Keys(count, prefix);
  bool expected_new = prefix != 'F';
  for (const std::string& probe : probes)
    if (quorvell::IsNewFile(keys, probe) != expected_new) {
      state.SkipWithError("a probe gave the wrong answer");
      return;
    }
  for (auto _ : state)
    for (const std::string& probe : probes) benchmark::DoNotOptimize(quorvell::IsNewFile(keys, probe));
  state.counters["per_test"] = PerItem(count);
}

void BM_IsNewFileListed(benchmark::State& state) { Lookups(state, 'F'); }
void BM_IsNewFileNew(benchmark::State& state) { Lookups(state, 'N'); }

BENCHMARK(BM_BuildKeys)->Arg(300)->Arg(1000)->Arg(2500);
BENCHMARK(BM_IsNewFileListed)->Arg(300)->Arg(1000)->Arg(2500);
BENCHMARK(BM_IsNewFileNew)->Arg(300)->Arg(1000)->Arg(2500);

}  // namespace

BENCHMARK_MAIN();
