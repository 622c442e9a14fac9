#include "platform/settings/read_settings_file.h"

#include <memory>
#include <string>

#include "platform/failure.h"

namespace quorvell {

namespace {

std::string CannotRead(const std::string& name, const Failure& failure) {
  std::string why;
  switch (failure.number()) {
    case kFileNotFound:
      why = "it is not there";
      break;
    case kPathNotFound:
      why = "its folder is not there";
      break;
    case kPathFileAccessError:
      why = "it is no regular file (a FIFO, a device or a folder), or it may not be read";
      break;
    default:
      why = "error " + std::to_string(failure.number());
      break;
  }
  if (!failure.reason().empty()) why += " (" + failure.reason() + ")";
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
