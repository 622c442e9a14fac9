/*
 * Sends payloads through their encoders and decoders, then feeds the decoders damaged copies, and
 * last runs framed messages through MessageReader. The damaged answers are patched by byte
 * position, so that test depends on the layout EncodeAnswer writes.
 */
#include "platform/archive/archive_protocol.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace quorvell {
namespace {

TEST(ArchiveProtocol, RequestsAndAnswersComeBackAsTheyWent) {
  // Each bound differs from its default, so a field that DecodeRequest left out would show; 1 <<
  // 40 also needs more than 4 bytes.
  ArchiveRequest request{{"DESC.SDI", "FILE_ID.DIZ"},
                         {.max_entries = 7, .max_bytes_read = 1ull << 40,
                          .time_limit = std::chrono::milliseconds(1234), .max_text_size = 99}};
  std::optional<ArchiveRequest> request_back = DecodeRequest(EncodeRequest(request));
  ASSERT_TRUE(request_back);
  EXPECT_EQ(request_back->names, request.names);
  EXPECT_EQ(request_back->bounds.max_entries, 7u);
  EXPECT_EQ(request_back->bounds.max_bytes_read, 1ull << 40);
  EXPECT_EQ(request_back->bounds.time_limit, std::chrono::milliseconds(1234));
  EXPECT_EQ(request_back->bounds.max_text_size, 99u);

  // The text's length is given because it holds a zero byte, which must survive the trip.
  ArchiveAnswer answer{ArchiveOutcome::kTooManyEntries,
                       {{MemberState::kFound, std::string("a\0b\r\n", 5)}, {MemberState::kTooLarge, ""}}};
  EXPECT_EQ(DecodeAnswer(EncodeAnswer(answer)), answer);

  EXPECT_EQ(DecodeReadSize(EncodeReadSize(32768)), 32768u);
  std::optional<SeekRequest> seek = DecodeSeek(EncodeSeek({-22, SEEK_END}));
  ASSERT_TRUE(seek);
  EXPECT_EQ(seek->offset, -22);
  EXPECT_EQ(seek->whence, SEEK_END);
  EXPECT_EQ(DecodePosition(EncodePosition(123456789012ull)),
            std::optional<std::optional<std::uint64_t>>(123456789012ull));
  EXPECT_EQ(DecodePosition(EncodePosition(std::nullopt)),
            std::optional<std::optional<std::uint64_t>>(std::optional<std::uint64_t>()));
}

// What a reader gone wrong could send is refused, never believed.
TEST(ArchiveProtocol, RefusesPayloadsThatDoNotFit) {
  // The bytes are outcome, member count, state, 4 length bytes and the text, so index 2 is the
  // state and index 3 the lowest byte of the length.
  std::string answer = EncodeAnswer({ArchiveOutcome::kRead, {{MemberState::kFound, "text"}}});
  for (std::size_t cut = 0; cut < answer.size(); ++cut)
    EXPECT_FALSE(DecodeAnswer(answer.substr(0, cut))) << cut;
  EXPECT_FALSE(DecodeAnswer(answer + "x"));
  std::string bad_outcome = answer;
  bad_outcome[0] = static_cast<char>(kLastArchiveOutcome + 1);
  EXPECT_FALSE(DecodeAnswer(bad_outcome));
  std::string bad_state = answer;
  bad_state[2] = static_cast<char>(kLastMemberState + 1);
  EXPECT_FALSE(DecodeAnswer(bad_state));
  // A text longer than what follows it.
  std::string long_text = answer;
  // The length becomes 127 while 4 bytes follow.
  long_text[3] = '\x7f';
  EXPECT_FALSE(DecodeAnswer(long_text));

  EXPECT_FALSE(DecodeRequest(EncodeRequest({{std::string(65, 'x')}, {}})));
  EXPECT_FALSE(DecodeSeek(EncodeSeek({0, 7})));
  EXPECT_FALSE(DecodeReadSize("abc"));
  // The payload has the right 9 bytes, so it is the first one, which may be 0 or 1, that gets it
  // refused.
  EXPECT_FALSE(DecodePosition(std::string("\x02") + std::string(8, '\0')));
}

TEST(MessageReader, TakesMessagesHoweverTheBytesArrive) {
  std::string stream = EncodeMessage(MessageKind::kReady) +
                       EncodeMessage(MessageKind::kData, std::string(40000, 'd')) +
                       EncodeMessage(MessageKind::kAnswer, "xyz");
  MessageReader reader;
  std::vector<Message> got;
  bool broken = false;
  // The stream is 40018 bytes: the first piece holds kReady and the start of kData, and the last
  // one, from 39880, completes kData and brings kAnswer whole, so one Add can yield two messages.
  for (std::size_t at = 0; at < stream.size(); at += 997) {
    reader.Add(std::string_view(stream).substr(at, 997));
    while (std::optional<Message> message = reader.Next(broken)) got.push_back(*message);
    ASSERT_FALSE(broken);
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, MessageKind::kReady);
  EXPECT_EQ(got[0].payload, "");
  EXPECT_EQ(got[1].payload, std::string(40000, 'd'));
  EXPECT_EQ(got[2].kind, MessageKind::kAnswer);
  EXPECT_EQ(got[2].payload, "xyz");
  EXPECT_TRUE(reader.empty());
}

TEST(MessageReader, ALengthPastTheLargestBreaksTheStream) {
  MessageReader reader;
  // The explicit size keeps the zero bytes; no payload follows, as the length alone settles it.
  reader.Add(std::string("A\x01\x00\x04\x00", 5));  // 256 KB + 1
  bool broken = false;
  EXPECT_FALSE(reader.Next(broken));
  EXPECT_TRUE(broken);
}

}  // namespace
}  // namespace quorvell
