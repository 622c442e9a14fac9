/*
 * Tests Channels mostly on real files in a temporary folder, reached by DOS names through
 * HostFileService. The first part covers opening: which error each failure gives, which file a
 * name finds, and how FILES.BBS is read, locked and appended to through one open file. The tables
 * after it give the exact bytes before and after an append, first for the mending of the file's
 * tail and then for writes that fail halfway. Failures come from wrappers around the host service
 * or, in the death tests, from limits lowered in a child process.
 */
#include "platform/channels.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <ostream>
#include <vector>

#include "platform/failure.h"
#include "platform/posix/files/errno_faults.h"
#include "platform/posix/files/host_file_service.h"
#include "support/board.h"
#include "support/error_of.h"
#include "support/fixed_environment.h"
#include "support/memory_output_file.h"

namespace quorvell {
namespace {

using namespace std::string_literals;
using testing::InFolder;
using testing::LookupOf;
using testing::MakeFolders;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;


// The lines of a FILES.BBS as the program reads it for its keys.
std::vector<std::string> LinesOf(std::string bytes) {
  // In this mode a line is cut at 255 characters and a 0x1A mark inside the file ends a line, as
  // the `read_back` column of kMends shows.
  TextReader reader(InputFileOf(std::move(bytes)), LineEnds::kFilesBbs);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    entries.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting lets the result be compared with a fixed list.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Host files whose `failing_write`-th write (counted over every file this
// service opened) puts the first `written` bytes into the file for real and
// then reports `fault`, as a full disk or a failing drive would.
class TornWrites : public FileService {
 public:
  TornWrites(FileService& host, int failing_write, DosFault fault, std::size_t written)
      : host_(host), failing_write_(failing_write), fault_(fault), written_(written) {}

  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override {
    return host_.OpenForReading(dos_name);
  }
  bool Remove(std::string_view) override { return true; }
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override {
    return std::make_unique<Output>(host_.OpenForAppending(dos_name), *this);
  }

 private:
  // Passes everything to the host file except the one write that is to be torn. It counts in the
  // service it came from, so it must not outlive that service.
  class Output : public OutputFile {
   public:
    Output(std::unique_ptr<OutputFile> file, TornWrites& service)
        : file_(std::move(file)), service_(service) {}
    std::uint64_t Size() override { return file_->Size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
      return file_->ReadAt(offset, buffer, size);
    }
    void TruncateTo(std::uint64_t size) override { file_->TruncateTo(size); }
    std::optional<WriteFault> Write(std::string_view bytes) override {
      // Counted before it is compared, so 1 means the first write. Only that one fails; whatever
      // is written after it goes through to the host again.
      if (++service_.writes_ != service_.failing_write_) return file_->Write(bytes);
      // Taken before the partial write, which makes the file longer.
      std::uint64_t began = file_->Size();
      // A `written_` larger than the write takes all of it, and the write is still reported as
      // failed. A fault of the host itself is passed on in place of the planned one.
      if (auto failed = file_->Write(bytes.substr(0, service_.written_))) return failed;
      return WriteFault{service_.fault_, began};
    }

   private:
    std::unique_ptr<OutputFile> file_;
    TornWrites& service_;
  };

  FileService& host_;
  int failing_write_;
  DosFault fault_;
  std::size_t written_;
  int writes_ = 0;
};

// A file service whose appending opens fail with a host errno.
class FailingAppendOpens : public FileService {
 public:
  // Only appending fails; reading still goes to the host.
  FailingAppendOpens(FileService& host, int error) : host_(host), error_(error) {}
  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override {
    return host_.OpenForReading(dos_name);
  }
  bool Remove(std::string_view) override { return true; }
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view) override {
    RaiseHostFault(error_);
  }

 private:
  FileService& host_;
  int error_;
};

// Drive C is <tmp>/c with the folder FILES\GAMES; the current directory is
// <tmp>/bbs.
class ChannelsOnHost : public ::testing::Test {
 protected:
  ChannelsOnHost()
      : c_(dir_.path() + "/c"),
        games_(c_ + "/files/games"),
        names_(LookupOf({{"QUORVELL_DRIVE_C", c_}}), dir_.path() + "/bbs"),
        host_(names_) {
    // Made in lower case while the tests name the folders in capitals, so nearly every test here
    // also relies on the host service finding them in another case.
    MakeFolders(games_);
    MakeFolders(dir_.path() + "/bbs");
  }

  // The file name is in lower case on purpose: Channels upper-cases it, and a missing file is
  // created as FILES.BBS.
  static constexpr const char* kListing = "C:\\FILES\\GAMES\\files.bbs";
  std::string listing_path() const { return games_ + "/FILES.BBS"; }

  // Appends `lines` to FILES.BBS through one opened channel.
  void Append(FileService& files, const std::vector<std::string>& lines) {
    // New channels for each call, so that every call opens the file and looks at its tail afresh.
    // With no lines the file is just opened and closed.
    Channels channels(files);
    channels.OpenForAppending(3, kListing);
    for (const auto& line : lines) channels.AppendLine(3, line);
    channels.Close(3);
  }

  // The order matters, since members are initialised as they are declared: the paths come from
  // `dir_`, `names_` from the paths, and `host_` from `names_`.
  TempDir dir_;
  std::string c_, games_;
  DosNames names_;
  HostFileService host_;
};

TEST_F(ChannelsOnHost, OpenForReadingFailuresGiveTheProgramsErrors) {
  // Serves the case below that uses a file as if it were a folder.
  WriteFile(games_ + "/chess.zip", "x");
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"C:\\FILES\\GAMES\\FILES.BBS", kFileNotFound},
      {"MISSING.BBS", kFileNotFound},
      {"C:\\NOPE\\FILES.BBS", kPathNotFound},
      {"C:\\FILES\\NOPE\\DEEPER\\FILES.BBS", kPathNotFound},
      {"NOPE\\FILES.BBS", kPathNotFound},
      {"C:\\FILES\\GAMES\\CHESS.ZIP\\FILES.BBS", kPathNotFound},  // a file on the way
      {"Q:\\FILES.BBS", kFileNotFound},                             // invalid drive
      {"C:\\FILES\\GAMES", kPathFileAccessError},                    // a folder
      {"C:\\", kPathFileAccessError},
  };
  Channels channels(host_);
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { channels.OpenForReading(2, c.name); }), c.error) << c.name;
    // The slot was emptied before the open was tried, so the failure leaves nothing in it.
    EXPECT_FALSE(channels.IsOpen(2)) << c.name;
  }
}

TEST_F(ChannelsOnHost, OpenForAppendingFailuresGiveTheProgramsErrors) {
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"C:\\NOPE\\FILES.BBS", kPathNotFound},
      {"Q:\\FILES.BBS", kFileNotFound},
      {"C:\\FILES\\GAMES", kPathFileAccessError},
  };
  Channels channels(host_);
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { channels.OpenForAppending(3, c.name); }), c.error) << c.name;
  // Creating a missing file must not go as far as creating the folder it is named in.
  EXPECT_FALSE(std::filesystem::exists(c_ + "/NOPE"));
}

// Only regular files are opened: a FIFO or a socket is refused at once,
// for reading and for appending, and never waited on.
TEST_F(ChannelsOnHost, SpecialFilesAreAccessDenied) {
  std::string fifo = games_ + "/FIFO.BBS";
  // Opening a FIFO that nobody writes to would normally block, so a mistake here would show as a
  // test that hangs.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  std::string socket_path = games_ + "/SOCKET.BBS";
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because one byte has to remain for the terminating NUL: copy() writes none, and
  // the zeroed `address` supplies it.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Channels channels(host_);
  for (const char* name : {"C:\\FILES\\GAMES\\FIFO.BBS", "C:\\FILES\\GAMES\\SOCKET.BBS"}) {
    EXPECT_EQ(ErrorOf([&] { channels.OpenForReading(2, name); }), kPathFileAccessError) << name;
    EXPECT_EQ(ErrorOf([&] { channels.OpenForAppending(3, name); }), kPathFileAccessError) << name;
  }
  close(listener);
}

TEST_F(ChannelsOnHost, AppendingCreatesAMissingFileUnderTheUpperCaseName) {
  Append(host_, {"CHESS.ZIP    No description given at upload"});
  EXPECT_EQ(EntriesOf(games_), std::vector<std::string>{"FILES.BBS"});
  EXPECT_EQ(ReadFile(listing_path()), "CHESS.ZIP    No description given at upload\r\n");
}

TEST_F(ChannelsOnHost, AppendingGoesToTheExistingCaseVariant) {
  WriteFile(games_ + "/files.bbs", "OLD.ZIP      old\r\n");
  Append(host_, {"NEW.ZIP      new"});
  EXPECT_EQ(EntriesOf(games_), std::vector<std::string>{"files.bbs"});
  EXPECT_EQ(ReadFile(games_ + "/files.bbs"), "OLD.ZIP      old\r\nNEW.ZIP      new\r\n");
}

TEST_F(ChannelsOnHost, LinesAreWrittenAsTheyAreAtThePhysicalEndAcrossOpens) {
  WriteFile(listing_path(), "A\r\n");
  Append(host_, {"B", ""});
  // The NUL and the mark are written as given, and a line of 300 characters is not split; cutting
  // at 255 belongs to reading. The file already ended in CR LF, so nothing is put before this
  // line.
  Append(host_, {"C\0\x1a"s, std::string(300, 'w')});
  EXPECT_EQ(ReadFile(listing_path()), "A\r\nB\r\n\r\nC\0\x1a\r\n"s + std::string(300, 'w') + "\r\n");
}

// Whether another open file of `path` could take its write lock now.
bool LockFree(const std::string& path) {
  // A new open file of its own. F_OFD_SETLK locks belong to the open file and not to the process,
  // so this probe conflicts with a lock held through the channel although both are in one process.
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  // l_start and l_len are zero, which covers the whole file however long it grows. F_OFD_SETLK
  // does not wait, and the close below gives back a lock the probe got.
  bool free = fcntl(fd, F_OFD_SETLK, &whole) == 0;
  close(fd);
  return free;
}

// Follows one open file from reading through locking to appending, while its name is given to
// another file and then removed.
TEST_F(ChannelsOnHost, FilesBbsIsReadAndAppendedThroughOneLockedOpenFile) {
  WriteFile(listing_path(), "OLD.ZIP      old\r\n\x1a");
  Channels channels(host_);
  channels.OpenForReadingThenAppending(3, kListing, LineEnds::kFilesBbs);
  // Opening alone takes no lock; that is left to LockKept.
  ASSERT_TRUE(LockFree(listing_path()));
  EXPECT_EQ(channels.LockKept(3, std::chrono::milliseconds(0)), FileLockOutcome::kLocked);
  EXPECT_FALSE(LockFree(listing_path()));
  EXPECT_EQ(channels.ReadTextLine(3), "OLD.ZIP      old");
  channels.EndReading(3);
  // Closing another descriptor of the file, as a plain fcntl lock would not
  // survive, leaves this one.
  close(open(listing_path().c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(LockFree(listing_path())) << "the lock lasts from the reading to the appends";
  // The file is not opened by its name again: a file put in its place
  // meanwhile is not the one appended to, and the channel says so.
  std::string stand_in = games_ + "/FILES.NEW";
  WriteFile(stand_in, "STAND.IN     in\r\n");
  // Three renames swap the two names. From here `stand_in` names the file the channel holds open,
  // and FILES.BBS names the new one.
  std::filesystem::rename(stand_in, listing_path() + ".keep");
  std::filesystem::rename(listing_path(), stand_in);
  std::filesystem::rename(listing_path() + ".keep", listing_path());
  channels.OpenForAppending(3, kListing);
  EXPECT_EQ(channels.AppendedFileAtItsName(3), FileAtName::kAnother);
  channels.AppendLine(3, "NEW.ZIP      new");
  // The line went to the file that was read and locked. Its trailing 0x1A is gone, because the
  // tail is mended before the first line.
  EXPECT_EQ(ReadFile(stand_in), "OLD.ZIP      old\r\nNEW.ZIP      new\r\n");
  EXPECT_EQ(ReadFile(listing_path()), "STAND.IN     in\r\n");
  std::filesystem::remove(listing_path());
  // The open file still exists under its other name; what counts is that nothing is left at the
  // name it was opened by.
  EXPECT_EQ(channels.AppendedFileAtItsName(3), FileAtName::kNone);
  channels.Close(3);
  EXPECT_TRUE(LockFree(stand_in)) << "closing the channel lets the lock go";
}

TEST_F(ChannelsOnHost, AFileHeldLockedElsewhereIsWaitedForToTheEndOfTheWait) {
  WriteFile(listing_path(), "OLD.ZIP      old\r\n");
  // Stands for another program: a lock taken through a separate open file shuts the channel out
  // even within this process.
  int other = open(listing_path().c_str(), O_RDWR | O_CLOEXEC);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(other, F_OFD_SETLK, &whole), 0);
  Channels channels(host_);
  // The lock does not hinder reading; the open succeeds, and only LockKept finds out that the file
  // is held.
  channels.OpenForReadingThenAppending(3, kListing, LineEnds::kFilesBbs);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(channels.LockKept(3, std::chrono::milliseconds(300)), FileLockOutcome::kHeld);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  // Closing the only descriptor of that open file gives up its lock, so a try without any wait now
  // succeeds.
  close(other);
  EXPECT_EQ(channels.LockKept(3, std::chrono::milliseconds(0)), FileLockOutcome::kLocked);
}

TEST_F(ChannelsOnHost, AFileThatGainsNoLineIsNotTouched) {
  // The first two would be mended if a line followed: one has an unended last line, the other has
  // marks at its end. Opening must leave even these alone.
  for (std::string bytes : {"A\r\nB"s, "A\r\n\x1a\x1a"s, "A\n"s}) {
    WriteFile(listing_path(), bytes);
    Append(host_, {});
    EXPECT_EQ(ReadFile(listing_path()), bytes);
  }
}

// One file before and after N1 and N2 are appended, and the lines the program then reads from it.
struct Mend {
  const char* name;
  std::string before, after;
  std::vector<std::string> read_back;
};

// GoogleTest finds this by its name and parameter type, and a failing case is shown by its name
// instead of its raw contents.
void PrintTo(const Mend& value, std::ostream* out) { *out << value.name; }

// One line past the 255 characters a read takes, which comes back as 255 and 45, and one of
// exactly 255, which must come back whole with no empty line after it.
const std::string kLong(300, 'x');
const std::string kFull(255, 'y');
// 256 lines of 16 bytes each: exactly 4,096 bytes.
std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}
// Each piece is 14 letters and CR LF. This and the constants above must stay ahead of kMends,
// which copies them: objects in one source file are initialised from top to bottom.
const std::string kLines4096 = Repeated("ABCDEFGHIJKLMN\r\n", 256);
const std::vector<std::string> kLines4096Read = [] {
  std::vector<std::string> lines(256, "ABCDEFGHIJKLMN");
  // 258 lines in all, the 256 of the file and the two appended.
  lines.insert(lines.end(), {"N1", "N2"});
  return lines;
}();

// Two lines, N1 and N2, appended through one channel.
const Mend kMends[] = {
    {"ends_properly", "A\r\n", "A\r\nN1\r\nN2\r\n", {"A", "N1", "N2"}},
    {"empty", "", "N1\r\nN2\r\n", {"N1", "N2"}},
    {"trailing_mark", "A\r\n\x1a", "A\r\nN1\r\nN2\r\n", {"A", "N1", "N2"}},
    {"several_trailing_marks", "A\r\n\x1a\x1a\x1a", "A\r\nN1\r\nN2\r\n", {"A", "N1", "N2"}},
    {"only_marks", "\x1a\x1a", "N1\r\nN2\r\n", {"N1", "N2"}},
    {"unended_last_line", "A\r\nB", "A\r\nB\r\nN1\r\nN2\r\n", {"A", "B", "N1", "N2"}},
    {"unended_line_before_marks", "A\r\nB\x1a\x1a", "A\r\nB\r\nN1\r\nN2\r\n",
     {"A", "B", "N1", "N2"}},
    // A mark inside the file stays, and ends a line.
    {"mark_in_the_middle_then_text", "A\r\n\x1a" "B", "A\r\n\x1a" "B\r\nN1\r\nN2\r\n",
     {"A", "", "B", "N1", "N2"}},
    {"mark_in_the_middle_text_and_marks", "A\x1a" "B\x1a\x1a", "A\x1a" "B\r\nN1\r\nN2\r\n",
     {"A", "B", "N1", "N2"}},
    {"mark_in_the_middle_after_an_end", "A\x1a\r\n", "A\x1a\r\nN1\r\nN2\r\n",
     {"A", "", "N1", "N2"}},
    // An LF alone ends the line, as does a CR after it.
    {"ends_in_lf_only", "A\r\nB\n", "A\r\nB\nN1\r\nN2\r\n", {"A", "B", "N1", "N2"}},
    {"ends_in_lf_cr", "A\n\r", "A\n\rN1\r\nN2\r\n", {"A", "", "N1", "N2"}},
    {"ends_in_cr_only", "A\r", "A\rN1\r\nN2\r\n", {"A", "N1", "N2"}},
    {"ends_in_cr_and_several_lfs", "A\r\n\n\n", "A\r\n\n\nN1\r\nN2\r\n", {"A", "", "", "N1", "N2"}},
    {"ends_in_nul", "A\0"s, "A\0\r\nN1\r\nN2\r\n"s, {"A\0"s, "N1", "N2"}},
    {"unended_long_line", kLong, kLong + "\r\nN1\r\nN2\r\n",
     {kLong.substr(0, 255), kLong.substr(255), "N1", "N2"}},
    {"unended_255_line", kFull, kFull + "\r\nN1\r\nN2\r\n", {kFull, "N1", "N2"}},
    // The tail is read back a piece at a time: marks and text past one piece.
    {"marks_past_one_read", "A\r\nB" + std::string(10000, '\x1a'), "A\r\nB\r\nN1\r\nN2\r\n",
     {"A", "B", "N1", "N2"}},
    {"text_ending_on_a_piece_boundary", kLines4096 + std::string(4096, '\x1a'),
     kLines4096 + "N1\r\nN2\r\n", kLines4096Read},
};

class TailMend : public ChannelsOnHost, public ::testing::WithParamInterface<Mend> {};

TEST_P(TailMend, FirstAppendedLineStartsALineOfItsOwn) {
  const Mend& mend = GetParam();
  WriteFile(listing_path(), mend.before);
  // Both lines go through one open channel, so the mend comes once: after an unended B, a CR LF is
  // put before N1 and nothing extra before N2.
  Append(host_, {"N1", "N2"});
  std::string after = ReadFile(listing_path());
  EXPECT_EQ(after, mend.after);
  // The bytes alone do not show how the program sees the file. A, CR LF, a mark and B, for
  // example, reads as A, an empty line and B.
  EXPECT_EQ(LinesOf(after), mend.read_back);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Channels, TailMend, ::testing::ValuesIn(kMends),
                         [](const auto& info) { return std::string(info.param.name); });

// One write that fails partway, and what must be left of the file once the failure has been
// raised.
struct Tear {
  const char* name;
  std::string before;
  // Counted from 1. The mend of the tail goes out together with the first line, so 2 is the second
  // line even where the tail needed mending.
  int failing_write;
  DosFault fault;
  std::size_t written;  // bytes of the failing write that reach the file
  std::string left;     // the file afterwards
  // Follows the kind of fault and not the bytes that got through: an incomplete write is kDiskFull
  // whether 4 bytes were written or none.
  int error;
};

void PrintTo(const Tear& value, std::ostream* out) { *out << value.name; }

const Tear kTears[] = {
    {"first_line_half_written", "A\r\n", 1, DosFault::IncompleteWrite(), 4, "A\r\n", kDiskFull},
    {"first_line_nothing_written", "A\r\n", 1, DosFault::IncompleteWrite(), 0, "A\r\n",
     kDiskFull},
    {"second_line_half_written", "A\r\n", 2, DosFault::IncompleteWrite(), 3,
     "A\r\nN1 first\r\n", kDiskFull},
    {"empty_file_stays_empty", "", 1, DosFault::IncompleteWrite(), 2, "", kDiskFull},
    {"marks_and_unended_line_put_back", "A\r\nB\x1a\x1a", 1, DosFault::IncompleteWrite(), 5,
     "A\r\nB\x1a\x1a", kDiskFull},
    {"ended_line_before_marks_put_back", "A\r\n\x1a", 1, DosFault::IncompleteWrite(), 1,
     "A\r\n\x1a", kDiskFull},
    {"second_line_after_mend", "A\r\nB\x1a", 2, DosFault::IncompleteWrite(), 6,
     "A\r\nB\r\nN1 first\r\n", kDiskFull},
    {"general_failure", "A\r\nB\x1a", 1, DosFault::Critical(CriticalError::kGeneralFailure), 3,
     "A\r\nB\x1a", kDeviceIoError},
    {"write_protected", "A\r\n", 1, DosFault::Critical(CriticalError::kWriteProtected), 0,
     "A\r\n", kPermissionDenied},
};

class TornWrite : public ChannelsOnHost, public ::testing::WithParamInterface<Tear> {};

// In second_line_half_written, N1 is the first write and succeeds; of N2 three bytes reach the
// file and are cut off again, leaving A and N1. Where the first write fails, the whole file must
// be as before, marks and unended line included.
TEST_P(TornWrite, IsUndoneBeforeItsErrorIsRaised) {
  const Tear& tear = GetParam();
  WriteFile(listing_path(), tear.before);
  TornWrites files(host_, tear.failing_write, tear.fault, tear.written);
  Channels channels(files);
  channels.OpenForAppending(3, kListing);
  int error = ErrorOf([&] {
    // If this raises, the line after it is not tried, so a case that tears write 1 never gets as
    // far as N2.
    channels.AppendLine(3, "N1 first");
    channels.AppendLine(3, "N2 second");
  });
  EXPECT_EQ(error, tear.error);
  // The channel is still open here, so the file was put right when the error was raised and not by
  // closing.
  EXPECT_EQ(ReadFile(listing_path()), tear.left);
}

INSTANTIATE_TEST_SUITE_P(Channels, TornWrite, ::testing::ValuesIn(kTears),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry of several lines is one write: a write torn anywhere in it, even
// after whole lines of it, leaves none of its lines; the entries before it
// stay, and the tail was mended before the first.
TEST_F(ChannelsOnHost, AnEntryOfSeveralLinesIsWrittenAndUndoneWhole) {
  const std::vector<Text> first = {"ONE.ZIP      First", "             its second line"};
  const std::vector<Text> second = {"TWO.ZIP      Second", "             more", "             end"};
  const std::string first_bytes = "ONE.ZIP      First\r\n             its second line\r\n";
  // The second entry's lines take 21, 19 and 18 bytes, 58 in all. The tears thus fall before it,
  // after its first line, after its second, and at 60 after the whole entry, which must go too
  // because its write was reported as failed.
  for (std::size_t written : {0u, 21u, 40u, 60u}) {
    WriteFile(listing_path(), "A\r\nB\x1a");
    // Made anew in each round, so that the count of writes starts again and write 2 is the second
    // entry.
    TornWrites files(host_, 2, DosFault::IncompleteWrite(), written);
    Channels channels(files);
    channels.OpenForAppending(3, kListing);
    int error = ErrorOf([&] {
      channels.AppendLines(3, first);
      channels.AppendLines(3, second);
    });
    EXPECT_EQ(error, kDiskFull) << written;
    // The mark is gone and B has its line end: the mend belongs to the first entry, which
    // succeeded, and is not undone with the second.
    EXPECT_EQ(ReadFile(listing_path()), "A\r\nB\r\n" + first_bytes) << written;
  }
  WriteFile(listing_path(), "A\r\nB\x1a");
  // Now the first entry is torn. Its first line takes 20 bytes, so 30 end inside its second line.
  TornWrites files(host_, 1, DosFault::IncompleteWrite(), 30);
  Channels channels(files);
  channels.OpenForAppending(3, kListing);
  EXPECT_EQ(ErrorOf([&] { channels.AppendLines(3, first); }), kDiskFull);
  // With no entry written, the mend is undone as well: B is unended again and the mark is back.
  EXPECT_EQ(ReadFile(listing_path()), "A\r\nB\x1a");
}

TEST_F(ChannelsOnHost, AppendingOpenFailuresFromTheHostGiveTheProgramsErrors) {
  struct Case {
    int host_error, error;
  } cases[] = {
      {EACCES, kPathFileAccessError}, {EPERM, kPathFileAccessError},
      {EROFS, kPermissionDenied},     {EMFILE, kTooManyFiles},
      {ENFILE, kTooManyFiles},        {ENOSPC, kDiskFull},
      {EIO, kDeviceIoError},
  };
  for (const auto& c : cases) {
    // The error comes from the open itself, before there is an appender, so the channel must not
    // count as open afterwards.
    FailingAppendOpens files(host_, c.host_error);
    Channels channels(files);
    EXPECT_EQ(ErrorOf([&] { channels.OpenForAppending(3, kListing); }), c.error)
        << "errno " << c.host_error;
    EXPECT_FALSE(channels.IsOpen(3));
  }
}

// The real host refusing: run in a child, where limits can be lowered; the
// child's exit status is the error it met, or 1 when something else was wrong.
class ChannelsOnHostDeathTest : public ChannelsOnHost {
 protected:
  int OpenWithoutAFreeDescriptor() {
    // Once raised here, a failure needs no descriptor of the sanitizers' type
    // checks when it is raised again below.
    ErrorOf([] { Raise(kTooManyFiles); });
    // open() gives the lowest free number. With the limit set to that number, everything below it
    // is in use and no further descriptor can be had.
    int lowest = open("/dev/null", O_RDONLY);
    close(lowest);
    rlimit limit;
    getrlimit(RLIMIT_NOFILE, &limit);
    // Only the soft limit is lowered, which needs no privilege.
    limit.rlim_cur = static_cast<rlim_t>(lowest);
    setrlimit(RLIMIT_NOFILE, &limit);
    Channels channels(host_);
    int reading = ErrorOf([&] { channels.OpenForReading(3, kListing); });
    int appending = ErrorOf([&] { channels.OpenForAppending(3, kListing); });
    // Reading and appending have to fail alike; two different errors come out as 1.
    return reading == appending ? appending : 1;
  }

  // Lines appended with room for `room` bytes more than `before`; 1 unless
  // the file then holds `left`.
  int AppendBeyondTheFileSizeLimit(const std::string& before, std::size_t room,
                                   const std::string& left) {
    // By default this signal would kill the child at the limit. Ignored, it lets the write come
    // back short or failed, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is on the size of the whole file and not on what is added, hence the size of
    // `before` in it.
    limit.rlim_cur = static_cast<rlim_t>(before.size() + room);
    setrlimit(RLIMIT_FSIZE, &limit);
    Channels channels(host_);
    channels.OpenForAppending(3, kListing);
    int error = ErrorOf([&] {
      channels.AppendLine(3, "ONE.ZIP      fits");
      channels.AppendLine(3, "TWO.ZIP      fits too");
      channels.AppendLine(3, "NEW.ZIP      a line longer than the room");
    });
    // The contents are checked in the child while the channel is still open, so closing cannot
    // have mended them.
    return ReadFile(listing_path()) == left ? error : 1;
  }
};

TEST_F(ChannelsOnHostDeathTest, NoFreeDescriptorIsTooManyFiles) {
  WriteFile(listing_path(), "A\r\n");
  // EXPECT_EXIT runs the statement in a child process, so the lowered limit does not reach the
  // other tests. _exit leaves without running the fixture's destructors there, while the parent
  // still uses the folder.
  EXPECT_EXIT(_exit(OpenWithoutAFreeDescriptor()), ::testing::ExitedWithCode(kTooManyFiles),
              "");
}

// The host's own torn write: the kernel stops it at the limit, and exactly
// the torn line goes, whether it was the first or came after whole lines.
TEST_F(ChannelsOnHostDeathTest, WriteTornByTheFileSizeLimitIsUndone) {
  const std::string before = "A\r\nB\x1a\x1a";
  // 48 bytes. The second case lets the file grow to 58, so ten bytes are left for the third line,
  // which needs more. The first case stops at 10 bytes, too few for the first line.
  const std::string two = "A\r\nB\r\nONE.ZIP      fits\r\nTWO.ZIP      fits too\r\n";
  struct Case {
    std::size_t room;
    std::string left;
  } cases[] = {{4, before}, {two.size() - before.size() + 10, two}};
  for (const Case& c : cases) {
    // Written again for each case, because the child changes the real file.
    WriteFile(listing_path(), before);
    EXPECT_EXIT(_exit(AppendBeyondTheFileSizeLimit(before, c.room, c.left)),
                ::testing::ExitedWithCode(kDiskFull), "")
        << c.room;
    EXPECT_EQ(ReadFile(listing_path()), c.left) << c.room;
  }
}

TEST(Channels, NamesGoToTheFileServiceWithOnlyLettersUpperCased) {
  struct Recording : FileService {
    std::vector<std::string> names;
    // Keeps the name just as Channels passes it on, before any host lookup could change it.
    std::unique_ptr<InputFile> OpenForReading(std::string_view name) override {
      names.emplace_back(name);
      return InputFileOf("");
    }
    bool Remove(std::string_view) override { return true; }
    std::unique_ptr<OutputFile> OpenForAppending(std::string_view name) override {
      names.emplace_back(name);
      // No file is needed, as the test only looks at the names and appends nothing.
      return nullptr;
    }
  } files;
  Channels channels(files);
  channels.OpenForReading(1, "system12.bbs");
  // The byte 0xE9 lies outside a to z and must come through unchanged, as must the space before
  // it.
  channels.OpenForReading(3, "C:\\Files\\Games \xe9\\files.bbs");
  // The spaces at both ends are part of the name and are not trimmed.
  channels.OpenForAppending(3, " c:\\a b\\files.bbs ");
  EXPECT_EQ(files.names, (std::vector<std::string>{"SYSTEM12.BBS",
                                                   "C:\\FILES\\GAMES \xe9\\FILES.BBS",
                                                   " C:\\A B\\FILES.BBS "}));
}

TEST_F(ChannelsOnHost, ClosingAChannelThatIsNotOpenDoesNothing) {
  Channels channels(host_);
  channels.Close(1);
  channels.Close(2);
  channels.Close(3);
  channels.CloseAll();
  WriteFile(listing_path(), "A\r\nB\r\n");
  channels.OpenForReading(3, kListing);
  EXPECT_EQ(channels.ReadTextLine(3), "A");
  channels.Close(3);
  // Closing twice is the same as closing a channel that was never opened.
  channels.Close(3);
  EXPECT_FALSE(channels.IsOpen(3));
  // Opened again, the file is read from its start.
  channels.OpenForReading(3, kListing);
  EXPECT_EQ(channels.ReadTextLine(3), "A");
  EXPECT_EQ(channels.ReadTextLine(3), "B");
  EXPECT_TRUE(channels.AtEnd(3));
  channels.CloseAll();
  EXPECT_FALSE(channels.IsOpen(3));
}

TEST_F(ChannelsOnHost, ChannelsAreIndependent) {
  WriteFile(dir_.path() + "/bbs/system.bbs", "one\r\n");
  WriteFile(listing_path(), "A\r\nB\r\n");
  InFolder in(dir_.path() + "/bbs");
  Channels channels(host_);
  channels.OpenForReading(1, "system.bbs");
  channels.OpenForReading(3, kListing);
  // The reads on channels 1 and 3 are interleaved: each slot has its own reader, so reading or
  // ending one must not move the other, and B still follows A.
  EXPECT_EQ(channels.ReadTextLine(3), "A");
  EXPECT_EQ(channels.ReadTextLine(1), "one");
  EXPECT_TRUE(channels.AtEnd(1));
  EXPECT_EQ(channels.ReadTextLine(3), "B");
}

}  // namespace
}  // namespace quorvell
