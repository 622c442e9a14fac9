#include "platform/archive/helper_archive_service.h"

#include <algorithm>

#include "platform/failure.h"

namespace quorvell {

namespace {

using std::chrono::milliseconds;

// Waits are made in rounds, so that time the run spends stopped is seen.
constexpr milliseconds kRound{250};
constexpr milliseconds kRoundSlack{100};

milliseconds Unbounded() { return milliseconds::max() / 2; }

// Whether the reader's answer is one to an `asked` request: a member for
// each name, text only in those found, none past the size asked for.
bool Fits(const ArchiveAnswer& answer, const ArchiveRequest& asked) {
  if (answer.members.size() != asked.names.size()) return false;
  return std::all_of(answer.members.begin(), answer.members.end(), [&](const MemberFound& m) {
    return m.text.size() <= asked.bounds.max_text_size &&
           (m.state == MemberState::kFound || m.text.empty());
  });
}

}  // namespace

void HelperArchiveService::Charge(Clock::time_point since, milliseconds asked,
                                  milliseconds& left) {
  auto spent = std::min(std::chrono::duration_cast<milliseconds>(Clock::now() - since),
                        asked + kRoundSlack);
  left -= spent;
  if (run_time_left_) *run_time_left_ -= spent;
}

std::optional<Message> HelperArchiveService::Receive(milliseconds longest, bool& ended) {
  ended = false;
  Clock::time_point deadline = Clock::now() + longest;
  for (;;) {
    bool broken = false;
    if (std::optional<Message> message = messages_.Next(broken)) return message;
    if (broken) break;
    std::string received;
    HelperRead read = reader_->Read(received, deadline);
    messages_.Add(received);
    if (read == HelperRead::kTimedOut) return std::nullopt;
    if (read == HelperRead::kEnded && received.empty()) break;
  }
  ended = true;
  return std::nullopt;
}

ArchiveAnswer HelperArchiveService::Ended(ArchiveOutcome outcome, std::size_t names) {
  reader_.reset();
  messages_ = MessageReader();
  return StoppedAnswer(outcome, names);
}

bool HelperArchiveService::StartReader() {
  milliseconds left = kArchiveReaderStartBound;
  milliseconds run_left = run_time_left_.value_or(Unbounded());
  // Its processor time can be no more than the run's time for archives.
  auto seconds = std::chrono::ceil<std::chrono::seconds>(std::min(run_left, milliseconds(86'400'000)));
  reader_ = starter_.Start({kArchiveReaderMemory, seconds + std::chrono::seconds(1)});
  if (!reader_) return false;
  for (;;) {
    bool ended = false;
    Clock::time_point round_start = Clock::now();
    milliseconds round = std::min(left, kRound);
    std::optional<Message> message = Receive(round, ended);
    Charge(round_start, round, left);
    if (message) return message->kind == MessageKind::kReady && message->payload.empty();
    if (ended || left <= milliseconds::zero()) return false;
  }
}

ArchiveAnswer HelperArchiveService::Look(InputFile& file, const ArchiveRequest& request) {
  std::size_t names = request.names.size();
  if (run_time_left_ && *run_time_left_ <= milliseconds::zero())
    return StoppedAnswer(ArchiveOutcome::kRunTimeUsedUp, names);
  if (cannot_start_) return StoppedAnswer(ArchiveOutcome::kNoReader, names);
  // The reader keeps to the same time itself; its own look at the clock
  // comes only between its reads, so the deadline here is the one that holds.
  ArchiveRequest asked = request;
  // A host file is read by the reader itself; any other through messages.
  std::optional<std::intptr_t> handle = file.HostHandle();
  bool run_time_is_shorter = false;
  // A reader that has gone since its last answer is replaced, once.
  for (int attempt = 0;; ++attempt) {
    if (!reader_ && !StartReader()) {
      cannot_start_ = true;
      return Ended(ArchiveOutcome::kNoReader, names);
    }
    if (run_time_left_ && *run_time_left_ <= milliseconds::zero())
      return StoppedAnswer(ArchiveOutcome::kRunTimeUsedUp, names);
    milliseconds run_left = run_time_left_.value_or(Unbounded());
    run_time_is_shorter = run_left < request.bounds.time_limit;
    asked.bounds.time_limit = std::min(request.bounds.time_limit, run_left);
    std::string look =
        EncodeMessage(handle ? MessageKind::kLookAtFile : MessageKind::kLook, EncodeRequest(asked));
    if (handle ? reader_->WriteWithHandle(look, *handle) : reader_->Write(look)) break;
    if (attempt > 0) return Ended(ArchiveOutcome::kReaderFailed, names);
    Ended(ArchiveOutcome::kReaderFailed, names);
  }

  milliseconds left = asked.bounds.time_limit;
  std::uint64_t bytes_served = 0;
  for (;;) {
    if (left <= milliseconds::zero())
      return Ended(run_time_is_shorter ? ArchiveOutcome::kRunTimeUsedUp : ArchiveOutcome::kTooSlow,
                   names);
    bool ended = false;
    Clock::time_point round_start = Clock::now();
    milliseconds round = std::min(left, kRound);
    std::optional<Message> message = Receive(round, ended);
    if (ended) return Ended(ArchiveOutcome::kReaderFailed, names);
    if (!message) {
      Charge(round_start, round, left);
      continue;
    }
    bool written = true;
    switch (message->kind) {
      case MessageKind::kRead: {
        std::optional<std::uint32_t> size = DecodeReadSize(message->payload);
        if (!size || *size > kMaxReadPiece) return Ended(ArchiveOutcome::kReaderFailed, names);
        // The reader counts its reading too; one that reads on past the
        // bound has gone wrong.
        if (bytes_served > asked.bounds.max_bytes_read)
          return Ended(ArchiveOutcome::kTooManyBytes, names);
        try {
          std::size_t got = file.Read(piece_, *size);
          bytes_served += got;
          written = reader_->Write(EncodeMessage(MessageKind::kData, std::string_view(piece_, got)));
        } catch (const Failure& failure) {
          if (failure.number() == kOutOfMemory) throw;
          written = reader_->Write(EncodeMessage(MessageKind::kFailed));
        }
        break;
      }
      case MessageKind::kSeek: {
        std::optional<SeekRequest> seek = DecodeSeek(message->payload);
        if (!seek) return Ended(ArchiveOutcome::kReaderFailed, names);
        try {
          written = reader_->Write(
              EncodeMessage(MessageKind::kPosition, EncodePosition(file.Seek(seek->offset, seek->whence))));
        } catch (const Failure& failure) {
          if (failure.number() == kOutOfMemory) throw;
          written = reader_->Write(EncodeMessage(MessageKind::kFailed));
        }
        break;
      }
      case MessageKind::kAnswer: {
        Charge(round_start, round, left);
        std::optional<ArchiveAnswer> answer = DecodeAnswer(message->payload);
        if (!answer || !Fits(*answer, asked) || !messages_.empty())
          return Ended(ArchiveOutcome::kReaderFailed, names);
        // Out of memory, the reader ends itself: the next archive gets a
        // fresh one.
        if (answer->outcome == ArchiveOutcome::kTooMuchMemory) reader_.reset();
        return *answer;
      }
      default:
        return Ended(ArchiveOutcome::kReaderFailed, names);
    }
    Charge(round_start, round, left);
    if (!written) return Ended(ArchiveOutcome::kReaderFailed, names);
  }
}

}  // namespace quorvell
