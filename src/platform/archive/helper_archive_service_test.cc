/*
 * Runs HelperArchiveService::Look against a reader played in memory, so that no helper process is
 * needed. The service asks a ScriptedStarter for a reader; each start that succeeds makes a new
 * ScriptedReader over the same script. What the service writes is decoded and handed to the
 * script, and the script's reply waits until the service reads. The lists of limits, messages and
 * handles belong to the starter, so they go on counting when a reader is replaced. The service and
 * its reader refer to the starter, which therefore has to be declared before the service.
 */
#include "platform/archive/helper_archive_service.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <thread>

#include "platform/failure.h"
#include "platform/text_reader.h"

namespace quorvell {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// What a scripted reader sends back for each message it is sent; nothing
// (it hangs) when the script says nothing; it ends when the script says so.
struct Reply {
  // Raw bytes and not a message, so that a script can also send what no encoder would make, such
  // as a length past the largest.
  std::string bytes;
  // Ends the reader only after `bytes` have been read: a reply can carry a whole answer and the
  // end together.
  bool end = false;
};
using Script = std::function<Reply(const Message& received)>;

// Plays both directions of the pipe on one thread: Write runs the script at once, and Read hands
// over what the script left in `pending_`.
class ScriptedReader : public HelperProcess {
 public:
  ScriptedReader(Script script, std::string greeting, std::vector<Message>& received,
                 std::vector<std::intptr_t>& handles)
      : script_(std::move(script)), pending_(std::move(greeting)), received_(received),
        handles_(handles) {}

  // Goes through Write as well, so a message sent with a handle is found both in `handles` and in
  // `received`.
  bool WriteWithHandle(std::string_view bytes, std::intptr_t handle) override {
    handles_.push_back(handle);
    return Write(bytes);
  }

  // The write during which the script ends the reader still returns true; the next one returns
  // false. That is how the service meets a reader that went away after its answer.
  bool Write(std::string_view bytes) override {
    if (ended_) return false;
    incoming_.Add(bytes);
    bool broken = false;
    while (std::optional<Message> message = incoming_.Next(broken)) {
      received_.push_back(*message);
      Reply reply = script_(*message);
      pending_ += reply.bytes;
      // Kept once set: a later message of the same write cannot bring the reader back to life.
      ended_ = ended_ || reply.end;
    }
    return true;
  }

  // What is pending goes first, then the end, and only then the hang. With the end looked at
  // first, the answer of a reader that ends along with it would be lost.
  HelperRead Read(std::string& received, Clock::time_point deadline) override {
    if (!pending_.empty()) {
      received += std::exchange(pending_, {});
      return HelperRead::kSome;
    }
    if (ended_) return HelperRead::kEnded;
    // Hangs in real time. The service waits in rounds of at most 250 ms, so a limit of 300 ms
    // takes this branch once for 250 ms and once more for the rest.
    std::this_thread::sleep_until(deadline);
    return HelperRead::kTimedOut;
  }

 private:
  Script script_;
  std::string pending_;
  std::vector<Message>& received_;
  std::vector<std::intptr_t>& handles_;
  MessageReader incoming_;
  bool ended_ = false;
};

class ScriptedStarter : public HelperStarter {
 public:
  explicit ScriptedStarter(Script script) : script_(std::move(script)) {}
  std::unique_ptr<HelperProcess> Start(const HelperLimits& given) override {
    // Noted before `can_start` is looked at, so the size of `limits` counts attempts, the refused
    // ones too.
    limits.push_back(given);
    if (!can_start) return nullptr;
    return std::make_unique<ScriptedReader>(script_, greeting, received, handles);
  }

  Script script_;
  bool can_start = true;
  // Waits in a new reader from its construction, because StartReader wants this message before any
  // request is written.
  std::string greeting = EncodeMessage(MessageKind::kReady);
  std::vector<HelperLimits> limits;
  std::vector<Message> received;
  std::vector<std::intptr_t> handles;
};

Reply Send(MessageKind kind, std::string_view payload = {}) {
  return {EncodeMessage(kind, payload)};
}

Reply Answer(ArchiveAnswer answer) { return Send(MessageKind::kAnswer, EncodeAnswer(answer)); }

// Asks for one name, so an answer must hold exactly one member to be accepted. The bounds not
// named here keep their defaults.
ArchiveRequest DizRequest(milliseconds time_limit = milliseconds(2000)) {
  return {{"FILE_ID.DIZ"}, {.time_limit = time_limit}};
}

const ArchiveAnswer kFound{ArchiveOutcome::kRead, {{MemberState::kFound, "Chess"}}};

TEST(HelperArchiveService, ServesTheReadersReadsAndSeeksFromTheFile) {
  // Counts on through both archives; taken modulo 4, it makes the second conversation repeat the
  // first.
  int step = 0;
  ScriptedStarter starter([&](const Message& m) -> Reply {
    switch (step++ % 4) {
      case 0: return Send(MessageKind::kRead, EncodeReadSize(5));
      case 1: return Send(MessageKind::kSeek, EncodeSeek({-3, SEEK_END}));
      case 2: return Send(MessageKind::kRead, EncodeReadSize(100));
      // Answers only if the last read brought data. Otherwise the reader hangs and Look ends with
      // kTooSlow, which fails the test.
      default: return m.kind == MessageKind::kData ? Answer(kFound) : Reply{};
    }
  });
  HelperArchiveService archives(starter);
  auto file = InputFileOf("PK\x03\x04 and the rest.ZIP");
  EXPECT_EQ(archives.Look(*file, DizRequest()), kFound);
  // The request, the first data, the position and the second data.
  ASSERT_EQ(starter.received.size(), 4u);
  std::optional<ArchiveRequest> sent = DecodeRequest(starter.received[0].payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->names, std::vector<std::string>{"FILE_ID.DIZ"});
  EXPECT_EQ(starter.received[1].payload, "PK\x03\x04 ");
  // The file has 21 bytes, so three back from its end is 18; the read of 100 from there gets only
  // the 3 bytes left.
  EXPECT_EQ(DecodePosition(starter.received[2].payload),
            std::optional<std::optional<std::uint64_t>>(18u));
  EXPECT_EQ(starter.received[3].payload, "ZIP");

  // One reader for archive after archive.
  auto again = InputFileOf("PK\x03\x04 and the rest.ZIP");
  EXPECT_EQ(archives.Look(*again, DizRequest()), kFound);
  EXPECT_EQ(starter.limits.size(), 1u);
  EXPECT_EQ(starter.received.size(), 8u);
}

// A host file goes to the reader with the request, which reads it itself.
TEST(HelperArchiveService, GivesAHostFileToTheReader) {
  class HostFile : public InputFile {
   public:
    // Gives no bytes: with a host handle the reader does the reading, and the service is not
    // expected to come here.
    std::size_t Read(char*, std::size_t) override { return 0; }
    // Only passed along and compared, never used as a descriptor, so the number need not belong to
    // an open file.
    std::optional<std::intptr_t> HostHandle() override { return 42; }
  } host;
  ScriptedStarter starter([](const Message&) { return Answer(kFound); });
  HelperArchiveService archives(starter);
  EXPECT_EQ(archives.Look(host, DizRequest()), kFound);
  ASSERT_EQ(starter.received.size(), 1u);
  EXPECT_EQ(starter.received[0].kind, MessageKind::kLookAtFile);
  EXPECT_EQ(starter.handles, std::vector<std::intptr_t>{42});
  // A file held in memory is read through the messages.
  auto memory = InputFileOf("x");
  archives.Look(*memory, DizRequest());
  EXPECT_EQ(starter.received.back().kind, MessageKind::kLook);
  // Still the one handle of the host file, so the second request went through the plain Write.
  EXPECT_EQ(starter.handles.size(), 1u);
}

TEST(HelperArchiveService, AFailedReadOfTheFileIsToldToTheReader) {
  class Failing : public InputFile {
   public:
    // Raises something other than kOutOfMemory. Look turns such a failure into a kFailed message
    // and goes on talking; kOutOfMemory it would raise again.
    std::size_t Read(char*, std::size_t) override { Raise(kDeviceIoError); }
  } failing;
  ScriptedStarter starter([](const Message& m) -> Reply {
    if (m.kind == MessageKind::kLook) return Send(MessageKind::kRead, EncodeReadSize(5));
    // The outcome checked below is thus the reader's own verdict after it was told of the failure,
    // not one the service made up.
    return Answer(StoppedAnswer(ArchiveOutcome::kUnreadable, 1));
  });
  HelperArchiveService archives(starter);
  EXPECT_EQ(archives.Look(failing, DizRequest()).outcome, ArchiveOutcome::kUnreadable);
  ASSERT_EQ(starter.received.size(), 2u);
  EXPECT_EQ(starter.received[1].kind, MessageKind::kFailed);
}

// Each way a reader can fail the run ends it; the next archive gets a new
// one.
TEST(HelperArchiveService, EndsAReaderThatHangsDiesOrMisbehaves) {
  struct Case {
    const char* what;
    Script script;
    ArchiveOutcome outcome;
  } cases[] = {
      {"never answers", [](const Message&) { return Reply{}; }, ArchiveOutcome::kTooSlow},
      {"ends without an answer", [](const Message&) { return Reply{"", true}; },
       ArchiveOutcome::kReaderFailed},
      {"asks for more than a piece",
       [](const Message&) { return Send(MessageKind::kRead, EncodeReadSize(kMaxReadPiece + 1)); },
       ArchiveOutcome::kReaderFailed},
      {"reads on past the bound",
       [](const Message&) { return Send(MessageKind::kRead, EncodeReadSize(kMaxReadPiece)); },
       ArchiveOutcome::kTooManyBytes},
      {"answers for two names", [](const Message&) { return Answer(StoppedAnswer(ArchiveOutcome::kRead, 2)); },
       ArchiveOutcome::kReaderFailed},
      {"answers with a text too large",
       [](const Message&) {
         // 66,560 bytes of text, which has to be more than the request's default bound on a text
         // for this case to be refused.
         return Answer({ArchiveOutcome::kRead, {{MemberState::kFound, std::string(65 * 1024, 'x')}}});
       },
       ArchiveOutcome::kReaderFailed},
      {"sends a text it did not find",
       [](const Message&) { return Answer({ArchiveOutcome::kRead, {{MemberState::kNotSeen, "x"}}}); },
       ArchiveOutcome::kReaderFailed},
      {"sends what it should not", [](const Message&) { return Send(MessageKind::kLook); },
       ArchiveOutcome::kReaderFailed},
      {"sends a length past the largest",
       [](const Message&) { return Reply{std::string("R\xff\xff\xff\x7f", 5)}; },
       ArchiveOutcome::kReaderFailed},
  };
  for (const Case& c : cases) {
    ScriptedStarter starter(c.script);
    HelperArchiveService archives(starter);
    // One megabyte, well past the 64 KB bound set below, so the reader that reads on meets the
    // bound before the end of the file.
    auto file = InputFileOf(std::string(1 << 20, 'z'));
    ArchiveRequest request = DizRequest(milliseconds(300));
    request.bounds.max_bytes_read = 64 * 1024;
    Clock::time_point start = Clock::now();
    // Compares the whole answer, not just the outcome: whatever the reader sent, the caller gets a
    // stopped answer for the one name it asked for.
    EXPECT_EQ(archives.Look(*file, request), StoppedAnswer(c.outcome, 1)) << c.what;
    EXPECT_LT(Clock::now() - start, milliseconds(2000)) << c.what;
    auto next = InputFileOf("x");
    archives.Look(*next, request);
    // One start for each Look: the failure made the service drop the first reader.
    EXPECT_EQ(starter.limits.size(), 2u) << c.what;
  }
}

// A reader gone between two archives (one that ended after its answer) is
// replaced before the next is asked of it.
TEST(HelperArchiveService, AReaderGoneSinceItsAnswerIsReplaced) {
  ScriptedStarter starter([](const Message&) {
    Reply reply = Answer(kFound);
    // The first Look still reads the answer. The second finds its write refused, drops the reader,
    // starts another and sends the request again.
    reply.end = true;
    return reply;
  });
  HelperArchiveService archives(starter);
  auto file = InputFileOf("x");
  EXPECT_EQ(archives.Look(*file, DizRequest()), kFound);
  EXPECT_EQ(archives.Look(*file, DizRequest()), kFound);
  EXPECT_EQ(starter.limits.size(), 2u);
}

TEST(HelperArchiveService, AReaderOutOfMemoryIsNotAskedAgain) {
  ScriptedStarter starter([](const Message&) { return Answer(StoppedAnswer(ArchiveOutcome::kTooMuchMemory, 1)); });
  HelperArchiveService archives(starter);
  auto file = InputFileOf("x");
  EXPECT_EQ(archives.Look(*file, DizRequest()).outcome, ArchiveOutcome::kTooMuchMemory);
  EXPECT_EQ(archives.Look(*file, DizRequest()).outcome, ArchiveOutcome::kTooMuchMemory);
  // This reader did not end by itself, so the second start shows that the service let it go on
  // account of its answer.
  EXPECT_EQ(starter.limits.size(), 2u);
}

TEST(HelperArchiveService, AReaderThatCannotStartIsTriedOnce) {
  ScriptedStarter cannot([](const Message&) { return Answer(kFound); });
  cannot.can_start = false;
  ScriptedStarter silent([](const Message&) { return Answer(kFound); });
  silent.greeting = "";
  ScriptedStarter dies([](const Message&) { return Answer(kFound); });
  // A first message of any kind but kReady makes StartReader give up, even from a reader that is
  // still there.
  dies.greeting = EncodeMessage(MessageKind::kAnswer);
  for (ScriptedStarter* starter : {&cannot, &silent, &dies}) {
    HelperArchiveService archives(*starter);
    auto file = InputFileOf("x");
    EXPECT_EQ(archives.Look(*file, DizRequest()).outcome, ArchiveOutcome::kNoReader);
    EXPECT_EQ(archives.Look(*file, DizRequest()).outcome, ArchiveOutcome::kNoReader);
    // The failed start is remembered for the life of the service, so the second Look answers
    // without asking the starter.
    EXPECT_EQ(starter->limits.size(), 1u);
  }
}

TEST(HelperArchiveService, TheRunsTimeBoundsAllItsReading) {
  ScriptedStarter starter([](const Message&) { return Reply{}; });  // hangs
  HelperArchiveService archives(starter);
  archives.SetRunTime(milliseconds(500));
  auto file = InputFileOf("x");
  Clock::time_point start = Clock::now();
  // The first archive has its own 300 ms; the second the run's 200 left.
  EXPECT_EQ(archives.Look(*file, DizRequest(milliseconds(300))).outcome, ArchiveOutcome::kTooSlow);
  // With about 200 ms of the run left, less than the archive's own 300, the run's time is the
  // shorter one and gives the outcome its name.
  EXPECT_EQ(archives.Look(*file, DizRequest(milliseconds(300))).outcome,
            ArchiveOutcome::kRunTimeUsedUp);
  Clock::duration took = Clock::now() - start;
  EXPECT_GE(took, milliseconds(500));
  // Leaves 400 ms over the 500 for late wake-ups on a busy machine.
  EXPECT_LT(took, milliseconds(900));
  // From then on nothing is read, and no reader started.
  EXPECT_EQ(archives.Look(*file, DizRequest()).outcome, ArchiveOutcome::kRunTimeUsedUp);
  EXPECT_EQ(starter.limits.size(), 2u);
  // Each reader's processor time is no more than the run's time left.
  EXPECT_EQ(starter.limits[0].memory_bytes, kArchiveReaderMemory);
  // The run's 500 ms are rounded up to 1 second, and StartReader adds 1 more.
  EXPECT_EQ(starter.limits[0].processor_time, std::chrono::seconds(2));
}

}  // namespace
}  // namespace quorvell
