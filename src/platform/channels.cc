/*
 * Keeps up to three text files open by number, each in a slot for a reader, an appender or a file
 * kept for later appends. Opening on a channel first lets go what its slot held and then asks the
 * file services, so an open that fails leaves the channel closed. A file read first and appended
 * to afterwards stays open in the slot in between, and with it any lock taken on it.
 */
#include "platform/channels.h"

#include "platform/failure.h"

namespace quorvell {

namespace {

// The same number as kOtherDeviceFailure, so a caller cannot tell the two apart by it.
constexpr int kBadFileNumber = kOtherDeviceFailure;

}  // namespace

// Channel 1 is slots_[0]; 0 or 4 raises before the array is touched.
Channels::Slot& Channels::SlotOf(int channel) {
  if (channel < 1 || channel > kCount) Raise(kBadFileNumber);
  return slots_[channel - 1];
}

TextReader& Channels::ReaderOf(int channel) {
  Slot& slot = SlotOf(channel);
  if (!slot.reader) Raise(kBadFileNumber);
  return *slot.reader;
}

void Channels::OpenForReading(int channel, std::string_view name, LineEnds ends) {
  Slot& slot = SlotOf(channel);
  Close(channel);
  slot.reader = std::make_unique<TextReader>(files_.OpenForReading(UpperCase(name)), ends);
}

void Channels::OpenForReading(int channel, std::unique_ptr<InputFile> file, LineEnds ends) {
  Slot& slot = SlotOf(channel);
  Close(channel);
  slot.reader = std::make_unique<TextReader>(std::move(file), ends);
}

void Channels::OpenForReadingThenAppending(int channel, std::string_view name, LineEnds ends) {
  Slot& slot = SlotOf(channel);
  Close(channel);
  ReadThenAppend opened = files_.OpenForReadingThenAppending(UpperCase(name));
  slot.reader = std::make_unique<TextReader>(std::move(opened.reader), ends);
  slot.kept = std::move(opened.appender);
}

void Channels::EndReading(int channel) { SlotOf(channel).reader.reset(); }

FileLockOutcome Channels::LockKept(int channel, std::chrono::milliseconds wait) {
  Slot& slot = SlotOf(channel);
  return slot.kept ? slot.kept->Lock(wait) : FileLockOutcome::kLocked;
}

void Channels::OpenForAppending(int channel, std::string_view name) {
  Slot& slot = SlotOf(channel);
  // Taken out of the slot before Close, which would otherwise close the file and lose its lock.
  std::unique_ptr<OutputFile> kept = std::move(slot.kept);
  Close(channel);
  slot.appender =
      std::make_unique<LineAppender>(files_.StartAppending(UpperCase(name), std::move(kept)));
}

FileAtName Channels::AppendedFileAtItsName(int channel) {
  Slot& slot = SlotOf(channel);
  // With nothing open for appending there is no file to compare, and the answer is kSame.
  return slot.appender ? slot.appender->FileAtItsName() : FileAtName::kSame;
}

Text Channels::ReadTextLine(int channel) { return ReaderOf(channel).ReadLine(); }

void Channels::SkipRestOfLine(int channel) { ReaderOf(channel).SkipRestOfLine(); }

bool Channels::AtEnd(int channel) { return ReaderOf(channel).AtEnd(); }

LineStop Channels::LastStop(int channel) { return ReaderOf(channel).last_stop(); }

int Channels::NextByte(int channel) { return ReaderOf(channel).NextByte(); }

void Channels::AppendLine(int channel, std::string_view text) {
  Slot& slot = SlotOf(channel);
  if (!slot.appender) Raise(kBadFileNumber);
  slot.appender->AppendLine(text);
}

void Channels::AppendLines(int channel, std::span<const Text> lines) {
  Slot& slot = SlotOf(channel);
  if (!slot.appender) Raise(kBadFileNumber);
  slot.appender->AppendLines(lines);
}

void Channels::Close(int channel) {
  Slot& slot = SlotOf(channel);
  slot.reader.reset();
  slot.appender.reset();
  slot.kept.reset();
}

void Channels::CloseAll() {
  for (auto& slot : slots_) {
    slot.reader.reset();
    slot.appender.reset();
    slot.kept.reset();
  }
}

// A number out of range is answered with false here and not raised. A kept file alone counts as
// open, as after EndReading.
bool Channels::IsOpen(int channel) const {
  if (channel < 1 || channel > kCount) return false;
  const Slot& slot = slots_[channel - 1];
  return slot.reader || slot.appender || slot.kept;
}

}  // namespace quorvell
