/*
 * Turns requests, answers, read sizes, seeks and positions into bytes and back. An encoder appends
 * fixed-width numbers and length-prefixed texts through PutNumber and PutText, and its decoder
 * reads them with Fields in the same order, so the two must change together. EncodeMessage frames
 * a payload, and MessageReader cuts the frames out of the incoming bytes again. The decoders
 * return nullopt for a payload that is too short, has bytes left over or holds a value out of
 * range.
 */
#include "platform/archive/archive_protocol.h"

#include <cstdio>

namespace quorvell {

namespace {

// Least significant byte first: 0x0102 in 4 bytes goes out as 02 01 00 00. Bits above the given
// width are dropped, so the caller must pick a width that holds the value.
void PutNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size(), 4);
  out.append(text);
}

// Reads a payload front to back; any read past its end marks it bad.
class Fields {
 public:
  explicit Fields(std::string_view payload) : rest_(payload) {}

  // A failed read returns 0 and takes nothing, but bad_ stays set, so callers may read on and
  // check once at the end.
  std::uint64_t Number(int bytes) {
    if (rest_.size() < static_cast<std::size_t>(bytes)) {
      bad_ = true;
      return 0;
    }
    // The bytes pass through unsigned char because a negative char would spread its sign bits over
    // the higher bytes.
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
    rest_.remove_prefix(static_cast<std::size_t>(bytes));
    return value;
  }

  std::string Text(std::size_t longest) {
    std::uint64_t size = Number(4);
    // The length comes from the other side, so it is held against both limits before a byte is
    // copied.
    if (bad_ || size > longest || size > rest_.size()) {
      bad_ = true;
      return {};
    }
    std::string text(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return text;
  }

  // Everything read, and nothing left over.
  bool Whole() const { return !bad_ && rest_.empty(); }
  bool bad() const { return bad_; }

 private:
  std::string_view rest_;
  bool bad_ = false;
};

// Checked when decoding, not when encoding: a request with a longer name still encodes and is then
// refused.
constexpr std::size_t kMaxNames = 16;
constexpr std::size_t kMaxNameLength = 64;

}  // namespace

std::string EncodeMessage(MessageKind kind, std::string_view payload) {
  std::string out(1, static_cast<char>(kind));
  PutNumber(out, payload.size(), 4);
  out.append(payload);
  return out;
}

std::optional<Message> MessageReader::Next(bool& broken) {
  broken = false;
  if (buffer_.size() < kMessageHeader) return std::nullopt;
  Fields header(std::string_view(buffer_).substr(1, 4));
  std::uint64_t length = header.Number(4);
  // The header is enough to judge the length, so an oversized payload is refused before it is
  // gathered.
  if (length > kMaxMessagePayload) {
    broken = true;
    return std::nullopt;
  }
  if (buffer_.size() < kMessageHeader + length) return std::nullopt;
  // The kind byte is not checked here, so the receiver has to deal with values that MessageKind
  // does not list.
  Message message{static_cast<MessageKind>(buffer_[0]), buffer_.substr(kMessageHeader, length)};
  buffer_.erase(0, kMessageHeader + length);
  return message;
}

std::string EncodeRequest(const ArchiveRequest& request) {
  std::string out;
  PutNumber(out, request.bounds.max_entries, 4);
  PutNumber(out, request.bounds.max_bytes_read, 8);
  PutNumber(out, static_cast<std::uint64_t>(request.bounds.time_limit.count()), 8);
  PutNumber(out, request.bounds.max_text_size, 4);
  PutNumber(out, request.names.size(), 1);
  for (const std::string& name : request.names) PutText(out, name);
  return out;
}

std::optional<ArchiveRequest> DecodeRequest(std::string_view payload) {
  Fields fields(payload);
  ArchiveRequest request;
  request.bounds.max_entries = static_cast<std::uint32_t>(fields.Number(4));
  request.bounds.max_bytes_read = fields.Number(8);
  // A value with its top bit set turns negative here and is refused below.
  request.bounds.time_limit = std::chrono::milliseconds(fields.Number(8));
  request.bounds.max_text_size = static_cast<std::uint32_t>(fields.Number(4));
  std::uint64_t names = fields.Number(1);
  if (names > kMaxNames) return std::nullopt;
  for (std::uint64_t i = 0; i < names && !fields.bad(); ++i)
    request.names.push_back(fields.Text(kMaxNameLength));
  if (!fields.Whole() || request.bounds.time_limit.count() < 0) return std::nullopt;
  return request;
}

std::string EncodeAnswer(const ArchiveAnswer& answer) {
  std::string out;
  PutNumber(out, static_cast<unsigned char>(answer.outcome), 1);
  PutNumber(out, answer.members.size(), 1);
  for (const MemberFound& member : answer.members) {
    PutNumber(out, static_cast<unsigned char>(member.state), 1);
    PutText(out, member.text);
  }
  return out;
}

std::optional<ArchiveAnswer> DecodeAnswer(std::string_view payload) {
  Fields fields(payload);
  ArchiveAnswer answer;
  std::uint64_t outcome = fields.Number(1);
  std::uint64_t members = fields.Number(1);
  // The range check relies on the enumerators running from 0 without gaps up to the last one.
  if (outcome > kLastArchiveOutcome || members > kMaxNames) return std::nullopt;
  answer.outcome = static_cast<ArchiveOutcome>(outcome);
  for (std::uint64_t i = 0; i < members && !fields.bad(); ++i) {
    std::uint64_t state = fields.Number(1);
    if (state > kLastMemberState) return std::nullopt;
    answer.members.push_back({static_cast<MemberState>(state), fields.Text(kMaxMessagePayload)});
  }
  if (!fields.Whole()) return std::nullopt;
  return answer;
}

std::string EncodeReadSize(std::uint32_t size) {
  std::string out;
  PutNumber(out, size, 4);
  return out;
}

std::optional<std::uint32_t> DecodeReadSize(std::string_view payload) {
  Fields fields(payload);
  auto size = static_cast<std::uint32_t>(fields.Number(4));
  if (!fields.Whole()) return std::nullopt;
  return size;
}

std::string EncodeSeek(const SeekRequest& seek) {
  std::string out;
  // A negative offset travels as its two's complement bits and comes back negative in DecodeSeek.
  PutNumber(out, static_cast<std::uint64_t>(seek.offset), 8);
  PutNumber(out, static_cast<std::uint64_t>(seek.whence), 1);
  return out;
}

std::optional<SeekRequest> DecodeSeek(std::string_view payload) {
  Fields fields(payload);
  SeekRequest seek;
  seek.offset = static_cast<std::int64_t>(fields.Number(8));
  seek.whence = static_cast<int>(fields.Number(1));
  if (!fields.Whole() || (seek.whence != SEEK_SET && seek.whence != SEEK_CUR && seek.whence != SEEK_END))
    return std::nullopt;
  return seek;
}

std::string EncodePosition(std::optional<std::uint64_t> position) {
  std::string out;
  PutNumber(out, position ? 1 : 0, 1);
  PutNumber(out, position.value_or(0), 8);
  return out;
}

std::optional<std::optional<std::uint64_t>> DecodePosition(std::string_view payload) {
  Fields fields(payload);
  std::uint64_t known = fields.Number(1);
  std::uint64_t position = fields.Number(8);
  if (!fields.Whole() || known > 1) return std::nullopt;
  // The nullopt here becomes the inner optional, so the caller gets a present result that holds no
  // position, unlike the return above.
  return known ? std::optional<std::uint64_t>(position) : std::nullopt;
}

}  // namespace quorvell
