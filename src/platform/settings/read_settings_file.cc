/*
 * Picks the settings file's name, reads the file whole into memory and passes the text to
 * ParseSettingsText. A file that is too large or fails to read never reaches the parser, so no
 * setting comes from half a file. Failures become a complaint in the result, except for running
 * out of memory, which goes on to the caller.
 */
#include "platform/settings/read_settings_file.h"

#include <memory>
#include <string>

#include "platform/failure.h"

namespace quorvell {

namespace {

// What an error opening or reading the file means, where the host gave no
// words of its own.
std::string MeaningOf(int error) {
  switch (error) {
    case kFileNotFound:
      return "it is not there";
    case kPathNotFound:
      return "its folder is not there";
    case kPathFileAccessError:
      return "it is no regular file (a FIFO, a device or a folder), or it may not be read";
    default:
      return "error " + std::to_string(error);
  }
}

std::string CannotRead(const std::string& name, const Failure& failure) {
  // The host's own words win over the number's meaning when there are any.
  std::string why = failure.reason().empty() ? MeaningOf(failure.number()) : failure.reason();
  return "the settings file " + name + " cannot be read: " + why + "; no setting is taken from it";
}

}  // namespace

SettingsFile ReadSettingsFile(FileService& files, const Environment& environment) {
  std::optional<std::string> named = environment.Get(kConfigSetting);
  bool chosen = named && !named->empty();
  std::string name = chosen ? *named : kSettingsFileName;
  std::string text;
  try {
    std::unique_ptr<InputFile> file = files.OpenForReading(name);
    char buffer[4096];
    while (std::size_t got = file->Read(buffer, sizeof buffer)) {
      text.append(buffer, got);
      // Tested after each block, so the text outgrows the limit by at most one buffer; a file of
      // exactly the limit is still taken.
      if (text.size() > kLargestSettingsFile) {
        SettingsFile refused;
        refused.complaints.push_back("the settings file " + name + " is larger than " +
                                     std::to_string(kLargestSettingsFile) +
                                     " bytes, which no settings file is; no setting is taken "
                                     "from it");
        return refused;
      }
    }
  } catch (const Failure& failure) {
    // Lack of memory says nothing about the file, so it is not turned into a complaint.
    if (failure.number() == kOutOfMemory) throw;
    SettingsFile unread;
    // Without QUORVELL_CONFIG, a board without a settings file is the usual case.
    if (!chosen && failure.number() == kFileNotFound) return unread;
    unread.complaints.push_back(CannotRead(name, failure));
    return unread;
  }
  return ParseSettingsText(name, text);
}

}  // namespace quorvell
