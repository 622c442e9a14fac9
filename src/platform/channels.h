// The program's file channels 1 to 3: text files opened for reading, or for
// appending whole lines.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "platform/file_service.h"
#include "platform/line_appender.h"
#include "platform/text.h"
#include "platform/text_reader.h"

namespace quorvell {

// What each channel carries through a run.
inline constexpr int kAreaConfigChannel = 1;  // the area's configuration record
inline constexpr int kDirListingChannel = 2;  // the DIR listing of the area folder
inline constexpr int kFilesBbsChannel = 3;    // the area's FILES.BBS

class Channels {
 public:
  static constexpr int kCount = 3;

  explicit Channels(FileService& files) : files_(files) {}

  // The name goes to the file services with a to z upper-cased.
  void OpenForReading(int channel, std::string_view name, LineEnds ends = LineEnds::kDos);
  // A file already open, read from where it stands.
  void OpenForReading(int channel, std::unique_ptr<InputFile> file,
                      LineEnds ends = LineEnds::kDos);
  void OpenForAppending(int channel, std::string_view name);
  Text ReadTextLine(int channel);
  bool AtEnd(int channel);
  // How the last line read on the channel stopped.
  LineStop LastStop(int channel);
  // The next unread byte of the channel; -1 at the physical end.
  int NextByte(int channel);
  void AppendLine(int channel, std::string_view text);
  void AppendLines(int channel, std::span<const Text> lines);
  // Closing a channel that is not open does nothing.
  void Close(int channel);
  void CloseAll();
  bool IsOpen(int channel) const;

 private:
  struct Slot {
    std::unique_ptr<TextReader> reader;
    std::unique_ptr<LineAppender> appender;
  };
  Slot& SlotOf(int channel);
  TextReader& ReaderOf(int channel);

  FileService& files_;
  std::array<Slot, kCount> slots_;
};

}  // namespace quorvell
