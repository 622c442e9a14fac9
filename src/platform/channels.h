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
  // FILES.BBS read for its keys and then appended to through one open file:
  // read on `channel` from its start now, and, where it can be written, kept
  // for OpenForAppending on the same channel, which appends through it
  // instead of opening the name again. EndReading ends the reading and keeps
  // it; Close and CloseAll let it go, and its lock with it.
  void OpenForReadingThenAppending(int channel, std::string_view name, LineEnds ends);
  void EndReading(int channel);
  // The lock of the file kept on `channel` (OutputFile::Lock); locked at once
  // where none is kept.
  FileLockOutcome LockKept(int channel, std::chrono::milliseconds wait);
  void OpenForAppending(int channel, std::string_view name);
  // What the name of the file appended to on `channel` leads to now.
  FileAtName AppendedFileAtItsName(int channel);
  Text ReadTextLine(int channel);
  // The rest of a line longer than one read, passed over unkept.
  void SkipRestOfLine(int channel);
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
    std::unique_ptr<OutputFile> kept;  // for the appends to come
  };
  Slot& SlotOf(int channel);
  TextReader& ReaderOf(int channel);

  FileService& files_;
  std::array<Slot, kCount> slots_;
};

}  // namespace quorvell
