#include "platform/posix/process/archive_reader_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/archive/helper_archive_service.h"
#include "platform/install_layout.h"
#include "platform/text_reader.h"
#include "support/archives.h"
#include "support/board.h"
#include "support/emulation.h"
#include "support/hostile_archives.h"

namespace quorvell {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The reader this build made, beside the programs in the build folder.
std::string BuiltReader() {
  const char* dir = std::getenv("QUORVELL_BUILD_DIR");
  if (!dir) throw std::runtime_error("QUORVELL_BUILD_DIR is not set (run through ctest)");
  return std::string(dir) + "/" + kArchiveReaderName;
}

TEST(ArchiveReaderProcess, ReadsArchivesForTheRun) {
  HostArchiveReaderStarter starter(BuiltReader());
  HelperArchiveService archives(starter);
  for (testing::ArchiveFormat format : {testing::ArchiveFormat::kZip, testing::ArchiveFormat::kTarXz,
                                        testing::ArchiveFormat::kSevenZip}) {
    auto file = InputFileOf(testing::MakeArchive(
        format, {{"README", std::string(100000, 'r')}, {"FILE_ID.DIZ", "Chess"}}));
    EXPECT_EQ(archives.Look(*file, {{"FILE_ID.DIZ"}, {}}),
              (ArchiveAnswer{ArchiveOutcome::kRead, {{MemberState::kFound, "Chess"}}}))
        << testing::FormatName(format);
  }
}

// A host file is given to the reader, which reads it itself.
TEST(ArchiveReaderProcess, ReadsAHostFileItIsGiven) {
  testing::TempDir folder;
  std::string path = folder.path() + "/CHESS.ZIP";
  testing::WriteFile(path, testing::MakeArchive(testing::ArchiveFormat::kZip,
                                                {{"README", "r"}, {"FILE_ID.DIZ", "Given"}}));
  class Opened : public InputFile {
   public:
    explicit Opened(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Opened() override { close(fd_); }
    std::size_t Read(char*, std::size_t) override { ADD_FAILURE() << "read by the run"; return 0; }
    std::optional<std::intptr_t> HostHandle() override { return fd_; }

   private:
    int fd_;
  } file(path);
  HostArchiveReaderStarter starter(BuiltReader());
  HelperArchiveService archives(starter);
  EXPECT_EQ(archives.Look(file, {{"FILE_ID.DIZ"}, {}}),
            (ArchiveAnswer{ArchiveOutcome::kRead, {{MemberState::kFound, "Given"}}}));
}

TEST(ArchiveReaderProcess, CannotStartWithoutTheProgram) {
  HostArchiveReaderStarter nowhere("/nonexistent/quorvell-archive-reader");
  HelperArchiveService archives(nowhere);
  auto file = InputFileOf("x");
  EXPECT_EQ(archives.Look(*file, {{"FILE_ID.DIZ"}, {}}).outcome, ArchiveOutcome::kNoReader);
  EXPECT_EQ(HostArchiveReaderStarter("").Start({kArchiveReaderMemory, std::chrono::seconds(5)}),
            nullptr);
}

// A 7z whose packed header lists 99 million empty files: libarchive wants a
// record of each in one call (some 9 GB, and 10 s); the reader's memory
// limit ends that call at once. (Its peak memory is measured on a whole run:
// a child's peak counts its parent's at the start, and this test's own is
// large.)
TEST(ArchiveReaderProcess, TheSevenZipHeaderBombMeetsTheMemoryLimit) {
  SKIP_UNDER_EMULATION("qemu-user ignores the archive reader's RLIMIT_AS, so the bomb there "
                       "gets all the memory it asks for");
  HostArchiveReaderStarter starter(BuiltReader());
  HelperArchiveService archives(starter);
  auto file = InputFileOf(testing::SevenZipHeaderBomb(99'000'000));
  Clock::time_point start = Clock::now();
  ArchiveAnswer answer = archives.Look(*file, {{"FILE_ID.DIZ"}, {}});
  EXPECT_EQ(answer.outcome, ArchiveOutcome::kTooMuchMemory) << OutcomeText(answer.outcome, {});
  EXPECT_LT(Clock::now() - start, milliseconds(1500));
  // And the next archive is read by a fresh reader.
  auto zip = InputFileOf(testing::MakeArchive(testing::ArchiveFormat::kZip, {{"FILE_ID.DIZ", "Go"}}));
  EXPECT_EQ(archives.Look(*zip, {{"FILE_ID.DIZ"}, {}}).members.at(0).text, "Go");
}

// A tar.bz2 of zeros that decodes without end: whatever one libarchive call
// does, the reader is killed at the archive's time bound.
TEST(ArchiveReaderProcess, AnEndlessArchiveIsEndedAtItsTimeBound) {
  HostArchiveReaderStarter starter(BuiltReader());
  HelperArchiveService archives(starter);
  auto file = InputFileOf(testing::Bzip2TarOfZeros(3000));
  Clock::time_point start = Clock::now();
  ArchiveAnswer answer = archives.Look(*file, {{"FILE_ID.DIZ"}, {.time_limit = milliseconds(500)}});
  Clock::duration took = Clock::now() - start;
  EXPECT_EQ(answer.outcome, ArchiveOutcome::kTooSlow) << OutcomeText(answer.outcome, {});
  EXPECT_GE(took, milliseconds(450));
  EXPECT_LT(took, milliseconds(1500));
}

// The reader's processor-time limit holds even when the run waits on.
TEST(ArchiveReaderProcess, TheReaderLimitsItsOwnProcessorTime) {
  HostArchiveReaderStarter starter(BuiltReader());
  std::unique_ptr<HelperProcess> reader = starter.Start({kArchiveReaderMemory, std::chrono::seconds(1)});
  ASSERT_TRUE(reader);
  std::string received;
  ASSERT_EQ(reader->Read(received, Clock::now() + milliseconds(5000)), HelperRead::kSome);
  EXPECT_EQ(received, EncodeMessage(MessageKind::kReady));
  // Asked for an endless archive, and never told its bytes are wanted no
  // more: the reader asks for piece after piece, is given them, and dies of
  // its limit within its second or so of processor time.
  std::string zeros = testing::Bzip2TarOfZeros(3000);
  ASSERT_TRUE(reader->Write(EncodeMessage(
      MessageKind::kLook,
      EncodeRequest({{"FILE_ID.DIZ"}, {.max_bytes_read = 1ull << 40,
                                       .time_limit = milliseconds(60'000)}}))));
  MessageReader messages;
  std::size_t at = 0;
  Clock::time_point start = Clock::now();
  HelperRead read = HelperRead::kSome;
  while (read != HelperRead::kEnded && Clock::now() - start < std::chrono::seconds(20)) {
    received.clear();
    read = reader->Read(received, Clock::now() + milliseconds(100));
    messages.Add(received);
    bool broken = false;
    while (std::optional<Message> message = messages.Next(broken)) {
      ASSERT_EQ(message->kind, MessageKind::kRead);
      std::size_t size = std::min<std::size_t>(*DecodeReadSize(message->payload), zeros.size() - at);
      reader->Write(EncodeMessage(MessageKind::kData, std::string_view(zeros).substr(at, size)));
      at += size;
    }
  }
  // (Within 20 s of the clock: a loaded machine gives it its second of
  // processor time late.)
  EXPECT_EQ(read, HelperRead::kEnded);
  // Gone: writing to it fails, and raises no SIGPIPE here.
  EXPECT_FALSE(reader->Write(std::string(100000, 'x')) && reader->Write(std::string(100000, 'x')));
}

TEST(ArchiveReaderProcess, RefusesToRunByHand) {
  testing::RunResult run = testing::Run(BuiltReader(), {}, {});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "quorvell-archive-reader: started by quorv200 and quorvell-check only\n");
  // Given another process as the run, it ends at once.
  testing::RunResult orphan = testing::Run(BuiltReader(), {"1000000", "5", "1"}, {});
  EXPECT_EQ(orphan.exit_status, 1);
}

}  // namespace
}  // namespace quorvell
