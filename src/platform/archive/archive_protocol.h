// The messages between the run and the archive reader program, over its
// standard input and output: a kind byte, the payload's length (4 bytes,
// least significant first), the payload. The reader is given the archive's
// open file with the request, or, for a file that is no host file, asks for
// its bytes as it needs them; it opens no file and names none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive/archive_answer.h"

namespace quorvell {

enum class MessageKind : char {
  kReady = 'H',     // reader: started, with its limits in place
  kLook = 'L',      // run: an ArchiveRequest for the archive it holds open
  kLookAtFile = 'O',  // run: the same, the archive's open file given with it
  kRead = 'R',      // reader: up to this many bytes from the file's position
  kSeek = 'S',      // reader: move the position, as lseek does
  kData = 'D',      // run: the bytes read, none at the end of the file
  kPosition = 'P',  // run: the new position, or none where it cannot move
  kFailed = 'F',    // run: the file layer failed to read or seek
  kAnswer = 'A',    // reader: the ArchiveAnswer
};

// No message is longer: a reader asking for more, or sending more, has gone
// wrong and is ended.
inline constexpr std::size_t kMaxMessagePayload = 256 * 1024;
// The most one kData message carries; smaller than a pipe's buffer, so that
// the run's answer to a read never waits on the reader.
inline constexpr std::uint32_t kMaxReadPiece = 32 * 1024;
inline constexpr std::size_t kMessageHeader = 5;

struct Message {
  MessageKind kind;
  std::string payload;
};

std::string EncodeMessage(MessageKind kind, std::string_view payload = {});

// Messages taken from the bytes as they arrive.
class MessageReader {
 public:
  void Add(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message, if one is there; `broken` is set for a length
  // past kMaxMessagePayload (the stream is then of no further use).
  std::optional<Message> Next(bool& broken);
  bool empty() const { return buffer_.empty(); }

 private:
  std::string buffer_;
};

std::string EncodeRequest(const ArchiveRequest& request);
std::optional<ArchiveRequest> DecodeRequest(std::string_view payload);

std::string EncodeAnswer(const ArchiveAnswer& answer);
std::optional<ArchiveAnswer> DecodeAnswer(std::string_view payload);

std::string EncodeReadSize(std::uint32_t size);
std::optional<std::uint32_t> DecodeReadSize(std::string_view payload);

struct SeekRequest {
  std::int64_t offset = 0;
  int whence = 0;  // SEEK_SET, SEEK_CUR or SEEK_END
};
std::string EncodeSeek(const SeekRequest& seek);
std::optional<SeekRequest> DecodeSeek(std::string_view payload);

// A kPosition payload: the position, or none.
std::string EncodePosition(std::optional<std::uint64_t> position);
std::optional<std::optional<std::uint64_t>> DecodePosition(std::string_view payload);

}  // namespace quorvell
