#include "platform/channels.h"

#include "failure/failure.h"

namespace quorvell {

namespace {

constexpr int kBadFileNumber = kOtherDeviceFailure;

// What has to be written after `content` so that the next line is read as a
// line of its own: nothing when it is empty or its last byte is a CR or an
// LF, otherwise CR LF. The marks at its very end are already cut away.
std::string_view LineEndAfter(std::string_view content) {
  if (content.empty() || content.back() == '\r' || content.back() == '\n') return {};
  return "\r\n";
}

}  // namespace

void LineAppender::AppendLine(std::string_view text) {
  Text line(text);
  AppendLines(std::span<const Text>(&line, 1));
}

void LineAppender::AppendLines(std::span<const Text> lines) {
  std::uint64_t size_before = file_->Size();
  std::uint64_t marks_removed = 0;
  std::string bytes;
  if (!tail_sealed_) {
    std::string content = file_->ReadFrom(0);
    std::size_t kept = content.size();
    while (kept > 0 && content[kept - 1] == kEndOfFileMark) --kept;
    marks_removed = content.size() - kept;
    if (marks_removed > 0) file_->TruncateTo(kept);
    bytes = LineEndAfter(std::string_view(content).substr(0, kept));
    size_before = kept;
  }
  for (const Text& line : lines) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  if (auto fault = file_->Write(bytes)) {
    file_->TruncateTo(size_before);
    // The marks were just cut away, so there is room to give them back.
    if (marks_removed > 0) file_->Write(std::string(marks_removed, kEndOfFileMark));
    Raise(ErrorNumberFor(*fault));
  }
  tail_sealed_ = true;
}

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

void Channels::OpenForAppending(int channel, std::string_view name) {
  Slot& slot = SlotOf(channel);
  Close(channel);
  slot.appender =
      std::make_unique<LineAppender>(files_.OpenForAppending(UpperCase(name)));
}

Text Channels::ReadTextLine(int channel) { return ReaderOf(channel).ReadLine(); }

bool Channels::AtEnd(int channel) { return ReaderOf(channel).AtEnd(); }

LineStop Channels::LastStop(int channel) { return ReaderOf(channel).last_stop(); }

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
}

void Channels::CloseAll() {
  for (auto& slot : slots_) {
    slot.reader.reset();
    slot.appender.reset();
  }
}

bool Channels::IsOpen(int channel) const {
  if (channel < 1 || channel > kCount) return false;
  const Slot& slot = slots_[channel - 1];
  return slot.reader || slot.appender;
}

}  // namespace quorvell
