#include "listing/batch_description.h"

#include <algorithm>
#include <array>
#include <optional>

#include "listing/descript_ion.h"
#include "listing/description_text.h"
#include "listing/listing_keys.h"
#include "platform/archive/archive_answer.h"
#include "platform/failure.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

constexpr std::string_view kFixedDescriptionUsed = "; the fixed description is used";
constexpr std::string_view kDescriptionFrom = "; the description from ";
constexpr std::string_view kIsUsed = " is used";
constexpr std::string_view kDescriptIonUnread = "; its descriptions are not used";
constexpr std::string_view kDescriptIonCut = " MB are used";
constexpr std::string_view kNothingForTab = "; Tab has no description to give";

struct SourceWord {
  std::string_view word;
  DescriptionSource source;
};
constexpr std::array<SourceWord, 3> kSourceWords = {{{"DIZ", DescriptionSource::kFileIdDiz},
                                                      {"SDI", DescriptionSource::kDescSdi},
                                                      {"DESCRIPT", DescriptionSource::kDescriptIon}}};

// The words of a list separated by commas, blanks or both.
std::vector<std::string> ListWords(std::string_view value) {
  std::vector<std::string> words;
  constexpr std::string_view kSeparators = ", ";
  for (std::size_t at = 0; (at = value.find_first_not_of(kSeparators, at)) != std::string_view::npos;) {
    std::size_t end = std::min(value.find_first_of(kSeparators, at), value.size());
    words.emplace_back(value.substr(at, end - at));
    at = end;
  }
  return words;
}

std::chrono::seconds ArchiveTimeFrom(RunState& run) {
  std::optional<std::string> setting = run.environment.Get(kArchiveSecondsSetting);
  if (!setting || setting->empty()) return kDefaultArchiveTime;
  long long seconds = 0;
  bool valid = setting->size() <= 7;
  for (char c : *setting) {
    if (c < '0' || c > '9') valid = false;
    if (valid) seconds = seconds * 10 + (c - '0');
  }
  if (valid && seconds >= 1 && seconds <= kLongestArchiveTime.count())
    return std::chrono::seconds(seconds);
  run.diagnostics.Report(std::string(kArchiveSecondsSetting) + "=\"" + *setting +
                         "\" is not a whole number of seconds from 1 to " +
                         std::to_string(kLongestArchiveTime.count()) + "; archive reading gets " +
                         std::to_string(kDefaultArchiveTime.count()) + " seconds a run");
  return kDefaultArchiveTime;
}

std::string_view ArchiveMemberName(DescriptionSource source) {
  return DescriptionSourceName(source);  // FILE_ID.DIZ, DESC.SDI
}

FolderFiles& AreaFiles(RunState& run) {
  // Opening each file by its whole name would read the folder afresh for
  // every one of an area's new files.
  if (!run.area_files || run.area_files_index != run.area_index) {
    run.area_files.reset();
    run.area_files = run.files.OpenFolder(UpperCase(run.area_path));
    run.area_files_index = run.area_index;
  }
  return *run.area_files;
}

// The area's DESCRIPT.ION, read once for all its new files; an empty one
// when there is none or it cannot be read (said once).
const DescriptIon& AreaDescriptIon(RunState& run) {
  if (run.area_descript_ion && run.area_descript_ion_index == run.area_index)
    return *run.area_descript_ion;
  run.area_descript_ion.reset();
  run.area_descript_ion_index = run.area_index;
  std::string name = UpperCase(run.area_path) + "\\" + kDescriptIonName;
  std::string bytes;
  try {
    std::unique_ptr<InputFile> file = AreaFiles(run).OpenForReading(kDescriptIonName);
    char buffer[64 * 1024];
    while (bytes.size() <= kMaxDescriptIonSize) {
      std::size_t got = file->Read(buffer, sizeof buffer);
      if (got == 0) break;
      bytes.append(buffer, got);
    }
  } catch (const Failure& failure) {
    if (failure.number() == kOutOfMemory) throw;
    if (failure.number() != kFileNotFound)
      run.diagnostics.Report(name + " cannot be read (error " + std::to_string(failure.number()) +
                             ")" + std::string(kDescriptIonUnread));
    bytes.clear();
  }
  if (bytes.size() > kMaxDescriptIonSize) {
    // Whole lines only.
    bytes.resize(kMaxDescriptIonSize);
    bytes.resize(bytes.find_last_of("\r\n") + 1);
    run.diagnostics.Report(name + " is larger than " + std::to_string(kMaxDescriptIonSize >> 20) +
                           " MB; only the descriptions in its first " +
                           std::to_string(kMaxDescriptIonSize >> 20) + std::string(kDescriptIonCut));
  }
  run.area_descript_ion.emplace(std::move(bytes));
  return *run.area_descript_ion;
}

// What the new file's archive holds of the description files the sources
// name, read once for as many of them as one reading can settle: a reading
// stops where the first name asked is found, so a name after it is asked
// again only when it is wanted.
class ArchiveLooks {
 public:
  ArchiveLooks(RunState& run, const Text& file_name, const std::vector<DescriptionSource>& sources)
      : run_(run), file_name_(file_name), sources_(sources) {}

  // The text of `source`'s file, if the archive holds one; `why` gets the
  // first reason the archive gave nothing, if there is one to tell.
  std::optional<std::string> TextOf(DescriptionSource source, std::optional<std::string>& why) {
    std::string_view name = ArchiveMemberName(source);
    auto known = std::find_if(known_.begin(), known_.end(),
                              [&](const Known& k) { return k.name == name; });
    if (known == known_.end()) {
      Read(source, why);
      known = std::find_if(known_.begin(), known_.end(),
                           [&](const Known& k) { return k.name == name; });
    }
    if (known->member.state != MemberState::kFound) return std::nullopt;
    return std::move(known->member.text);
  }

 private:
  struct Known {
    std::string name;
    MemberFound member;
  };

  // Reads the archive for `source`'s file and for those of the archive
  // sources after it not settled yet.
  void Read(DescriptionSource source, std::optional<std::string>& why) {
    ArchiveRequest request;
    for (auto at = std::find(sources_.begin(), sources_.end(), source); at != sources_.end(); ++at) {
      std::string_view name = ArchiveMemberName(*at);
      if (IsArchiveSource(*at) &&
          std::none_of(known_.begin(), known_.end(), [&](const Known& k) { return k.name == name; }))
        request.names.emplace_back(name);
    }
    ArchiveAnswer answer = Look(request);
    if (answer.outcome == ArchiveOutcome::kRunTimeUsedUp) {
      if (!run_.archive_time_reported && !why)
        why = "and the archives after it go unread: this run's " +
              std::to_string(run_.archive_time.count()) + " seconds for reading archives (" +
              kArchiveSecondsSetting + ") are used up";
      run_.archive_time_reported = true;
    } else if (answer.outcome != ArchiveOutcome::kRead && !why) {
      why = OutcomeText(answer.outcome, request.names);
    }
    bool found_first = answer.members.front().state != MemberState::kNotSeen;
    for (std::size_t i = 0; i < request.names.size(); ++i) {
      MemberFound& member = answer.members[i];
      if (member.state == MemberState::kTooLarge || member.state == MemberState::kEncrypted) {
        if (!why) why = MemberText(member.state, request.names[i], request.bounds);
      }
      // Not seen before the reading stopped at the first name: still open.
      bool settled = i == 0 || member.state != MemberState::kNotSeen ||
                     answer.outcome != ArchiveOutcome::kRead || !found_first;
      if (settled) known_.push_back({request.names[i], std::move(member)});
    }
  }

  ArchiveAnswer Look(const ArchiveRequest& request) {
    std::unique_ptr<InputFile> file;
    try {
      file = AreaFiles(run_).OpenForReading(UpperCase(file_name_));
    } catch (const Failure& failure) {
      if (failure.number() == kOutOfMemory) throw;
      // A file that cannot be opened takes the fixed text like any other
      // that gives no description; the run goes on.
      return StoppedAnswer(ArchiveOutcome::kUnreadable, request.names.size());
    }
    return run_.archives.Look(*file, request);
  }

  RunState& run_;
  const Text& file_name_;
  const std::vector<DescriptionSource>& sources_;
  std::vector<Known> known_;
};

// The entry from the first of `sources` that gives a text, or none; an
// archive that could not be read as asked is reported, saying which source
// was used instead, or ending in `none_then` when none gave one.
std::optional<BatchEntry> EntryFromSources(RunState& run, std::string_view name_key,
                                           const std::vector<DescriptionSource>& sources,
                                           std::string_view none_then) {
  Text file_name = FileNameOfKey(name_key);
  Text dos_name = UpperCase(run.area_path + "\\" + file_name);
  ArchiveLooks archive(run, file_name, sources);
  std::optional<std::string> why;
  for (DescriptionSource source : sources) {
    std::optional<std::string> text;
    if (source == DescriptionSource::kDescriptIon) {
      if (std::optional<std::string_view> found = AreaDescriptIon(run).Find(file_name))
        text = std::string(*found);
    } else {
      text = archive.TextOf(source, why);
    }
    if (!text) continue;
    std::vector<Text> description = DescriptionLines(*text);
    if (description.empty()) continue;
    if (why)
      run.diagnostics.Report(dos_name + " " + *why + std::string(kDescriptionFrom) +
                             std::string(DescriptionSourceName(source)) + std::string(kIsUsed));
    return BatchEntry{EntryLines(name_key, description), source};
  }
  if (why) run.diagnostics.Report(dos_name + " " + *why + std::string(none_then));
  return std::nullopt;
}

}  // namespace

void ReadDescriptionSetting(RunState& run) {
  run.description_sources.clear();
  std::optional<std::string> value = run.environment.Get(kDescriptionsSetting);
  if (!value) return;
  std::vector<DescriptionSource> sources;
  for (const std::string& word : ListWords(*value)) {
    auto known = std::find_if(kSourceWords.begin(), kSourceWords.end(),
                              [&](const SourceWord& s) { return EqualBlindToCase(word, s.word); });
    if (known == kSourceWords.end()) {
      // A manual run uses the setting for Tab alone.
      run.diagnostics.Report(std::string(kDescriptionsSetting) + "=" + *value +
                             " is not a known setting (a list of diz, sdi and descript); " +
                             (run.run_mode == RunMode::kManual ? "Tab takes diz, sdi and descript"
                                                               : "the fixed description is used"));
      return;
    }
    if (std::find(sources.begin(), sources.end(), known->source) == sources.end())
      sources.push_back(known->source);
  }
  run.description_sources = std::move(sources);
  if (std::any_of(run.description_sources.begin(), run.description_sources.end(), IsArchiveSource)) {
    run.archive_time = ArchiveTimeFrom(run);
    run.archives.SetRunTime(run.archive_time);
  }
}

bool IsDescriptionDiagnostic(std::string_view line) {
  if (line.starts_with(kDescriptionsSetting) || line.starts_with(kArchiveSecondsSetting))
    return false;
  return line.ends_with(kFixedDescriptionUsed) ||
         (line.find(kDescriptionFrom) != std::string_view::npos && line.ends_with(kIsUsed)) ||
         line.ends_with(kDescriptIonUnread) || line.ends_with(kDescriptIonCut);
}

BatchEntry BatchEntryFor(RunState& run, std::string_view name_key) {
  BatchEntry fixed{{Joined(name_key, kBatchDescription)}, DescriptionSource::kBatchText};
  if (run.description_sources.empty()) return fixed;
  return EntryFromSources(run, name_key, run.description_sources, kFixedDescriptionUsed)
      .value_or(fixed);
}

void ReadTabSetting(RunState& run) {
  ReadDescriptionSetting(run);
  run.tab_sources = run.description_sources;
  if (run.tab_sources.empty()) {
    run.tab_sources.assign(std::begin(kTabSources), std::end(kTabSources));
    run.archive_time = ArchiveTimeFrom(run);
    run.archives.SetRunTime(run.archive_time);
  }
}

std::optional<BatchEntry> SourcedEntryForPrompt(RunState& run, std::string_view name_key) {
  return EntryFromSources(run, name_key, run.tab_sources, kNothingForTab);
}

bool IsDescriptionFileOfArea(const RunState& run, std::string_view name_key) {
  static const Text kKey = [] {
    Text key = kDescriptIonName;
    key.resize(kNameKeyLength, ' ');
    return key;
  }();
  return name_key == kKey &&
         std::find(run.description_sources.begin(), run.description_sources.end(),
                   DescriptionSource::kDescriptIon) != run.description_sources.end();
}

}  // namespace quorvell
