#include "platform/archive/archive_server.h"

#include <new>
#include <optional>

#include "platform/archive/archive_protocol.h"
#include "platform/archive/archive_search.h"
#include "platform/failure.h"

namespace quorvell {

namespace {

// The next message from the run; none at its end or on a broken stream.
std::optional<Message> NextMessage(MessageStream& stream, MessageReader& reader) {
  char buffer[16 * 1024];
  for (;;) {
    bool broken = false;
    if (std::optional<Message> message = reader.Next(broken)) return message;
    if (broken) return std::nullopt;
    std::size_t got = stream.Read(buffer, sizeof buffer);
    if (got == 0) return std::nullopt;
    reader.Add(std::string_view(buffer, got));
  }
}

// The archive the run holds open, read through the messages. Any failure,
// the run's gone included, is a failed read to the search, which then ends
// with its outcome.
class RemoteFile : public InputFile {
 public:
  RemoteFile(MessageStream& stream, MessageReader& reader) : stream_(stream), reader_(reader) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(size, kMaxReadPiece));
    std::optional<Message> reply = Ask(MessageKind::kRead, EncodeReadSize(piece));
    if (!reply || reply->kind != MessageKind::kData || reply->payload.size() > piece) Fail(reply);
    reply->payload.copy(buffer, reply->payload.size());
    return reply->payload.size();
  }

  std::optional<std::uint64_t> Seek(std::int64_t offset, int whence) override {
    std::optional<Message> reply = Ask(MessageKind::kSeek, EncodeSeek({offset, whence}));
    if (!reply || reply->kind != MessageKind::kPosition) Fail(reply);
    std::optional<std::optional<std::uint64_t>> position = DecodePosition(reply->payload);
    if (!position) Fail(std::nullopt);
    return *position;
  }

  bool gone() const { return gone_; }

 private:
  std::optional<Message> Ask(MessageKind kind, std::string_view payload) {
    if (gone_ || !stream_.Write(EncodeMessage(kind, payload))) {
      gone_ = true;
      return std::nullopt;
    }
    return NextMessage(stream_, reader_);
  }

  // The run's own failure to read is an answer; anything else means the run
  // has gone or went wrong, and no more is asked of it.
  [[noreturn]] void Fail(const std::optional<Message>& reply) {
    if (!reply || reply->kind != MessageKind::kFailed) gone_ = true;
    Raise(kDeviceIoError);
  }

  MessageStream& stream_;
  MessageReader& reader_;
  bool gone_ = false;
};

}  // namespace

void ServeArchiveRequests(MessageStream& stream) {
  if (!stream.Write(EncodeMessage(MessageKind::kReady))) return;
  MessageReader reader;
  for (;;) {
    std::optional<Message> message = NextMessage(stream, reader);
    if (!message) return;
    bool given = message->kind == MessageKind::kLookAtFile;
    if (!given && message->kind != MessageKind::kLook) return;
    std::optional<ArchiveRequest> request = DecodeRequest(message->payload);
    if (!request) return;
    // Each message with a file is read alone, so the file is its own.
    std::unique_ptr<InputFile> own = given ? stream.TakeFile() : nullptr;
    if (given && !own) return;
    RemoteFile remote(stream, reader);
    InputFile& file = own ? *own : remote;
    ArchiveAnswer answer;
    try {
      answer = SearchArchive(file, *request);
    } catch (const Failure& failure) {
      answer = StoppedAnswer(failure.number() == kOutOfMemory ? ArchiveOutcome::kTooMuchMemory
                                                              : ArchiveOutcome::kReaderFailed,
                             request->names.size());
    } catch (const std::bad_alloc&) {
      answer = StoppedAnswer(ArchiveOutcome::kTooMuchMemory, request->names.size());
    }
    if (remote.gone() || !stream.Write(EncodeMessage(MessageKind::kAnswer, EncodeAnswer(answer))))
      return;
    if (answer.outcome == ArchiveOutcome::kTooMuchMemory) return;
  }
}

}  // namespace quorvell
