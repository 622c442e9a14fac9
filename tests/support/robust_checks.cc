/*
 * Runs the fault build on a board and judges what a run left in its listing. GainedWholeEntries
 * does the judging: it first requires the old content as an unchanged prefix, then walks the added
 * bytes entry by entry, asking `entry_of` what each 13-byte key should bring.
 * GainedWholeBatchLines is that walk with the one-line batch entry. The other helpers prepare
 * binaries and command words for a run as another user, and build expected keys and messages.
 */
#include "support/robust_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "support/upper_case.h"

namespace quorvell::testing {

std::string FaultBuildBinary() { return BuildBinary("quorv200_faults"); }

RunResult RunFaultBuild(const Board& board, const std::vector<std::string>& arguments,
                        const std::string& plan, RunOptions options) {
  options.environment["QUORVELL_TEST_FAULTS"] = plan;
  return Run(FaultBuildBinary(), arguments, board.OnBoard(std::move(options)));
}

std::string CopyBinariesInto(const Board& board) {
  std::string bin = board.root() + "/bin";
  MakeFolders(bin);
  for (const char* name : {"quorv200", "doscmd", "quorvell-check"}) {
    // copy_file refuses an existing target by throwing, so this works once per board.
    std::filesystem::copy_file(InstalledBinary(name), bin + "/" + name);
    chmod((bin + "/" + name).c_str(), 0755);
  }
  return bin;
}

std::vector<std::string> AsNobody(const std::vector<std::string>& command) {
  std::vector<std::string> words = {"--reuid=65534", "--regid=65534", "--clear-groups"};
  words.insert(words.end(), command.begin(), command.end());
  return words;
}

std::string NameKey(std::string_view file_name) {
  std::string key(file_name.substr(0, 13));
  // Pads a short name and leaves a cut one alone: "FOO.ZIP" gets six blanks.
  key.resize(13, ' ');
  return key;
}

namespace {

std::string Shown(std::string_view bytes) {
  std::string shown;
  // Unsigned bytes keep both hex digit indexes within 0 to 15: 0xE9 becomes \xE9.
  for (unsigned char c : bytes.substr(0, 120)) {
    if (c >= 32 && c < 127) {
      shown.push_back(static_cast<char>(c));
    } else {
      static const char* digits = "0123456789ABCDEF";
      shown += "\\x";
      shown.push_back(digits[c >> 4]);
      shown.push_back(digits[c & 15]);
    }
  }
  return shown;
}

}  // namespace

std::vector<std::string> ListedKeys(const std::string& files_bbs) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < files_bbs.size()) {
    std::size_t end = files_bbs.find("\r\n", start);
    // A last line without CR LF runs to the end, and `start` then passes the size and ends the
    // loop.
    if (end == std::string::npos) end = files_bbs.size();
    std::string_view line(files_bbs.data() + start, end - start);
    if (!line.empty() && line[0] != ' ' && line[0] != '-')
      keys.push_back(Upper(line.substr(0, 13)));
    start = end + 2;
  }
  return keys;
}

::testing::AssertionResult GainedWholeBatchLines(const std::string& before,
                                                 const std::string& after,
                                                 std::vector<std::string>* gained) {
  return GainedWholeEntries(
      before, after,
      [](const std::string& key) { return key + std::string(kBatchDescription) + "\r\n"; },
      gained);
}

::testing::AssertionResult GainedWholeEntries(const std::string& before, const std::string& after,
                                              const EntryOfKey& entry_of,
                                              std::vector<std::string>* gained,
                                              std::size_t* torn_at) {
  constexpr std::size_t kPageSize = 4096;
  if (torn_at) *torn_at = std::string::npos;
  if (after.size() < before.size() || after.compare(0, before.size(), before) != 0)
    return ::testing::AssertionFailure()
           << "the old content is no longer the start of the file (old size "
           << before.size() << ", new size " << after.size() << ")";
  std::vector<std::string> old_keys = ListedKeys(before);
  // Starting from the old keys makes one check catch both a relisted file and a key gained twice.
  std::set<std::string> seen(old_keys.begin(), old_keys.end());
  std::size_t at = before.size();
  while (at < after.size()) {
    std::string_view rest(after.data() + at, after.size() - at);
    std::string key(rest.substr(0, 13));
    // Fewer than 13 bytes hold no whole key, so `entry_of` is not asked and the entry stays empty.
    std::string entry = key.size() == 13 ? entry_of(key) : std::string();
    // Only a file that ends on a page boundary can count as torn. With 45-byte batch entries,
    // growth from 4060 to 4096 bytes leaves 36 bytes, which must match the entry's start;
    // `torn_at` becomes 4060.
    if (torn_at && after.size() % kPageSize == 0 && rest.size() < entry.size() &&
        std::string_view(entry).starts_with(rest)) {
      *torn_at = at;
      return ::testing::AssertionSuccess();
    }
    if (torn_at && rest.size() < 13 && after.size() % kPageSize == 0) {
      // Cut inside the key: only a prefix of some entry's key.
      *torn_at = at;
      return ::testing::AssertionSuccess();
    }
    if (entry.empty() || !rest.starts_with(entry))
      return ::testing::AssertionFailure()
             << "not a whole entry at offset " << at << ": \"" << Shown(rest) << "\"";
    if (!seen.insert(key).second)
      return ::testing::AssertionFailure() << "\"" << key << "\" listed twice";
    // Appended to what the caller passed in; keys accepted before a later failure stay there.
    if (gained) gained->push_back(key);
    at += entry.size();
  }
  return ::testing::AssertionSuccess();
}

std::string ErrorNumberLine(int number, std::string_view stage) {
  return "Error Number " + std::to_string(number) + " has occurred during the " +
         std::string(stage) + " routine!";
}

bool RunningAsRoot() { return geteuid() == 0; }

}  // namespace quorvell::testing
