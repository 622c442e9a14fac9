#include "check/area_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "area/area_config.h"
#include "failure/area_failures.h"
#include "failure/failure_line.h"
#include "failure/handlers.h"
#include "failure/stages.h"
#include "listing/batch_description.h"
#include "listing/dir_line.h"
#include "listing/listing_keys.h"
#include "listing/maintain_area.h"
#include "listing/passed_over.h"
#include "listing/whole_dir_listing.h"
#include "platform/dir/dir_listing.h"
#include "platform/drive_letters.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

// A name as a listing line or a name key gives it: upper case, without a
// trailing full stop ("README" for "README."); nullopt for no DOS name.
std::optional<std::string> DosNameOf(std::string_view word) {
  std::string name = UpperCase(word);
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (!IsDosShortName(name)) return std::nullopt;
  return name;
}

struct ListedLine {
  long number;
  std::string first_columns;  // as the line has them
};

struct ListingView {
  std::map<std::string, std::vector<ListedLine>> lines_by_name;
  ListingShape shape;
};

// The area's FILES.BBS read again, the way the run reads it for its keys,
// keeping which line lists which name; nullopt when it cannot be read.
std::optional<ListingView> ReadListingView(FileService& board, const Text& area_path) {
  try {
    Channels channels(board);
    channels.OpenForReading(kFilesBbsChannel, FilesBbsName(area_path), LineEnds::kFilesBbs);
    ListingView view;
    view.shape =
        ReadListingLines(channels, kFilesBbsChannel, [&](long number, std::string_view line) {
          if (auto name = DosNameOf(FirstWord(line)))
            view.lines_by_name[*name].push_back({number, Text(line.substr(0, kNameKeyLength))});
        }, /*stop_when_keys_overflow=*/true);
    return view;
  } catch (const Failure&) {
    return std::nullopt;
  }
}

// The names of the file entries of a DIR listing.
std::set<std::string> NamesInListing(const std::string& text) {
  std::set<std::string> names;
  TextReader reader(InputFileOf(text));
  for (std::size_t i = 0; i < kDirListingHeaderLines && !reader.AtEnd(); ++i) reader.ReadLine();
  while (!reader.AtEnd()) {
    Text line = reader.ReadLine();
    try {
      if (std::optional<Text> key = NameKeyOfDirLine(line)) names.insert(FileNameOfKey(*key));
    } catch (const Failure&) {
    }
  }
  return names;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The description lines of an entry as a run writes it: the first after
// the key, each further one after its 13 blanks.
std::string DescriptionOfEntry(std::string_view entry) {
  std::string shown;
  for (std::size_t start = 0; start < entry.size();) {
    std::size_t end = entry.find("\r\n", start);
    if (end == std::string_view::npos) end = entry.size();
    std::string_view line = entry.substr(start, end - start);
    if (!shown.empty()) shown += " / ";
    shown += Quoted(line.substr(std::min(line.size(), kNameKeyLength)));
    start = end + 2;
  }
  return shown;
}

// One file a /B run would append. `entry` is what it would write, the
// description included: with descriptions from the uploads, it is shown.
Finding NewFileFinding(const std::string& entry, const ListingView* view,
                       bool show_description) {
  std::string key = entry.substr(0, std::min(entry.size(), kNameKeyLength));
  std::string name = FileNameOfKey(key);
  std::string described =
      show_description ? ", described as " + DescriptionOfEntry(entry) : std::string();
  if (view) {
    auto listed = view->lines_by_name.find(name);
    if (listed != view->lines_by_name.end()) {
      const ListedLine& line = listed->second.front();
      return {"new",
              name + ", listed in line " + std::to_string(line.number) + " as " +
                  Quoted(line.first_columns) + ", which is not its key " + Quoted(key) +
                  described,
              ""};
    }
  }
  return {"new", name + ", not listed" + described, ""};
}

// A new file a /B run would pass over, and why.
Finding PassedOverFinding(const PassedOver& over, const ListingView* view) {
  std::string name = FileNameOfKey(over.name_key);
  switch (over.kind) {
    case PassedOverKind::kLeftOut:
      return {"left-out", name + ", " + over.reason, ""};
    case PassedOverKind::kUnlistable:
      return UnlistableFinding(name);
    case PassedOverKind::kListed:
      break;
  }
  std::string listed = "listed by the first word of a line";
  if (view) {
    auto lines = view->lines_by_name.find(name);
    if (lines != view->lines_by_name.end()) {
      const ListedLine& line = lines->second.front();
      listed = "listed in line " + std::to_string(line.number) + " as " +
               Quoted(line.first_columns) + ", which is not its key " + Quoted(over.name_key);
    }
  }
  return {"listed", name + ", " + listed + "; the line's first word names it, so a run adds nothing",
          ""};
}

// Names listed whose files are gone, and names listed more than once, in the
// order of their first lines.
std::vector<Finding> ListedNameFindings(const ListingView& view,
                                        const std::set<std::string>* in_folder) {
  std::vector<std::pair<long, Finding>> found;
  for (const auto& [name, lines] : view.lines_by_name) {
    long first = lines.front().number;
    if (in_folder && !in_folder->contains(name))
      found.push_back({first, {"gone", name + ", listed in line " + std::to_string(first) +
                                           ", is not in the folder", ""}});
    if (lines.size() > 1) {
      std::string numbers;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) numbers += i + 1 == lines.size() ? " and " : ", ";
        numbers += std::to_string(lines[i].number);
      }
      found.push_back({first, {"twice", name + ", listed in lines " + numbers, ""}});
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Finding> findings;
  for (auto& [line, finding] : found) findings.push_back(std::move(finding));
  return findings;
}

// Host files DOS programs cannot see: names that are no DOS names, and all
// but the first in byte order of names equal but for case.
std::vector<Finding> HiddenFileFindings(FileService& board, const Text& area_path) {
  std::optional<std::vector<std::string>> entries = board.FolderNames(area_path);
  if (!entries) return {};
  std::sort(entries->begin(), entries->end());
  std::vector<Finding> findings;
  std::map<std::string, std::string> seen;  // upper case -> the name DOS sees
  for (const std::string& entry : *entries) {
    if (!IsDosShortName(entry)) {
      findings.push_back(
          {"not-dos", Quoted(entry) + " is no DOS name, so DOS programs do not see it", ""});
      continue;
    }
    auto [first, added] = seen.try_emplace(UpperCase(entry), entry);
    if (!added)
      findings.push_back({"not-dos",
                          Quoted(entry) + " differs from " + Quoted(first->second) +
                              " only in case, so DOS programs see only the one",
                          ""});
  }
  return findings;
}

}  // namespace

namespace {

// What the run does at a failure: stops, or gives up the area and goes on.
std::string RunAt(const RunState& run, const Failure& failure) {
  std::string screen = Quoted(ErrorScreenLine(run, failure.number()));
  if (PassesOverArea(run, failure))
    return "a /B run gives up this area on " + screen + " and goes on with the next (" +
           kAreaErrorsSetting + "=continue)";
  return "a /B run stops here with " + screen;
}

}  // namespace

Finding StopFinding(const RunState& run, const Failure& failure, bool explained) {
  Finding finding{"stop", RunAt(run, failure), ""};
  if (!explained) return finding;
  FailureAccount account = AccountOf(run, failure);
  if (!account.reason.empty()) finding.what += ": " + account.reason;
  finding.todo = account.todo;
  return finding;
}

void CheckArea(RunState& run, CheckTools& tools, AreaReport& report) {
  tools.files.ClearAppended();
  tools.files.ClearListing();
  std::size_t reported_before = tools.diagnostics.lines.size();
  std::optional<Failure> failed;
  try {
    MaintainArea(run);
  } catch (const Failure& failure) {
    failed = failure;
  }
  run.channels.CloseAll();

  // The path as the run used it, without its trailing backslash.
  const Text& path = run.area_path;
  auto drive = DriveLetterOf(path);
  bool unmapped = drive && !IsDriveMapped(run.environment, *drive);
  if (unmapped) report.findings.push_back(UnmappedDriveFinding(*drive));
  if (failed) {
    int error = failed->number();
    bool keys_full = error == kOutOfTextSpace;  // its own finding below
    if (error == kFileNotFound && run.routine_name == stage::kOpenFilesBbs && !unmapped)
      report.findings.push_back(
          {"missing", "there is no FILES.BBS, so " + StopFinding(run, *failed, false).what,
           "create it, empty"});
    else
      report.findings.push_back(StopFinding(run, *failed, !unmapped && !keys_full));
  }

  std::optional<ListingView> view = ReadListingView(tools.board, path);
  for (std::size_t i = reported_before; i < tools.diagnostics.lines.size(); ++i)
    if (IsDescriptionDiagnostic(tools.diagnostics.lines[i]))
      report.findings.push_back({"diz", tools.diagnostics.lines[i], ""});
  for (const std::string& entry : tools.files.appended())
    report.findings.push_back(
        NewFileFinding(entry, view ? &*view : nullptr, !run.description_sources.empty()));
  for (const PassedOver& over : run.passed_over)
    report.findings.push_back(PassedOverFinding(over, view ? &*view : nullptr));
  report.files_to_add = static_cast<long>(tools.files.appended().size());
  if (view) {
    // Only a folder that was listed tells which listed files are gone.
    std::optional<std::set<std::string>> in_folder;
    if (tools.listing.listed() && tools.files.listing())
      in_folder = NamesInListing(*tools.files.listing());
    for (Finding& finding : ListedNameFindings(*view, in_folder ? &*in_folder : nullptr))
      report.findings.push_back(std::move(finding));
    for (Finding& finding : ShapeFindings(view->shape))
      report.findings.push_back(std::move(finding));
    if (view->shape.keys_overflow)
      report.findings.push_back(
          KeysOverflowFinding(view->shape.lines, view->shape.name_lines));
    if (view->shape.unended_last_line)
      report.findings.push_back({"unended", "the last line has no line end", ""});
  }
  for (Finding& finding : HiddenFileFindings(tools.board, path))
    report.findings.push_back(std::move(finding));
}

}  // namespace quorvell
