/*
 * Wraps a host file service so that planned appending opens and writes fail, or have a file
 * replaced just before them. StartAppending counts the open, raises if a rule names it, and
 * otherwise wraps the host's file in a FaultyOutputFile. Each Write there takes the next number
 * from the Counters that the service and its files share, so one numbering runs through all of
 * them and outlasts the closing of a file.
 */
#include "faults/faulty_files.h"

#include <filesystem>

#include "platform/failure.h"

namespace quorvell::faults {

struct FaultyFileService::Counters {
  FaultPlan plan;
  int append_opens = 0;
  int append_writes = 0;

  // The rule for this occurrence of `where`, or none.
  const FaultRule* RuleFor(FaultRule::Where where, int occurrence) const {
    // The first match wins, so a second rule for the same occurrence has no effect. No fired mark
    // is needed, because the counts only rise and each number comes up once.
    for (const FaultRule& rule : plan.rules)
      if (rule.where == where && rule.occurrence == occurrence) return &rule;
    return nullptr;
  }
};

namespace {

// A copy of the file as it stands, written beside it and renamed over it.
void ReplaceAsAnEditorSaves(const std::string& path) {
  // The copy lies in the same folder, so the rename stays within one file system. A handle opened
  // earlier still refers to the old file afterwards.
  std::string copy = path + ".new";
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::rename(copy, path);
}

class FaultyOutputFile : public OutputFile {
 public:
  FaultyOutputFile(std::unique_ptr<OutputFile> host,
                   std::shared_ptr<FaultyFileService::Counters> counters)
      : host_(std::move(host)), counters_(std::move(counters)) {}

  std::uint64_t Size() override { return host_->Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    return host_->ReadAt(offset, buffer, size);
  }
  void TruncateTo(std::uint64_t size) override { host_->TruncateTo(size); }
  FileLockOutcome Lock(std::chrono::milliseconds wait) override { return host_->Lock(wait); }
  FileAtName AtItsName() override { return host_->AtItsName(); }

  std::optional<WriteFault> Write(std::string_view bytes) override {
    int occurrence = ++counters_->append_writes;
    const FaultRule* rule = counters_->RuleFor(FaultRule::Where::kAppendWrite, occurrence);
    if (!rule) return host_->Write(bytes);
    if (!rule->replaced_path.empty()) {
      ReplaceAsAnEditorSaves(rule->replaced_path);
      return host_->Write(bytes);
    }
    // Taken before the half is written, so the fault tells where the torn line starts: with 20
    // bytes in the file and a 10-byte write, 25 remain but 20 is reported.
    std::uint64_t began = host_->Size();
    // A real device stops somewhere in the middle; half is as good a place
    // as any and leaves a torn line for the caller to clean up.
    if (rule->writes_half && bytes.size() > 1) {
      // If the host itself fails here, its own fault is returned in place of the planned one.
      if (auto failed = host_->Write(bytes.substr(0, bytes.size() / 2))) return failed;
    }
    return WriteFault{rule->fault, began};
  }

 private:
  std::unique_ptr<OutputFile> host_;
  std::shared_ptr<FaultyFileService::Counters> counters_;
};

}  // namespace

FaultyFileService::FaultyFileService(FileService& host, FaultPlan plan)
    : host_(host), counters_(std::make_shared<Counters>()) {
  counters_->plan = std::move(plan);
}

FaultyFileService::~FaultyFileService() = default;

std::unique_ptr<InputFile> FaultyFileService::OpenForReading(std::string_view dos_name) {
  return host_.OpenForReading(dos_name);
}

std::unique_ptr<OutputFile> FaultyFileService::OpenForAppending(std::string_view dos_name) {
  return StartAppending(dos_name, nullptr);
}

std::unique_ptr<OutputFile> FaultyFileService::StartAppending(std::string_view dos_name,
                                                              std::unique_ptr<OutputFile> opened) {
  // Counted before the rule is looked up, so an open that fails uses up its number too.
  int occurrence = ++counters_->append_opens;
  if (const FaultRule* rule = counters_->RuleFor(FaultRule::Where::kAppendOpen, occurrence))
    Raise(ErrorNumberFor(rule->fault));
  return std::make_unique<FaultyOutputFile>(host_.StartAppending(dos_name, std::move(opened)),
                                            counters_);
}

}  // namespace quorvell::faults
