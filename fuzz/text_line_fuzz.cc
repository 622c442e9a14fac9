// Fuzzes the text-line reader in both its readings, the line appender, the
// area path taken from a configuration record, and the byte scanner that
// judges a DIR listing whole, checking the reading rules on any bytes and
// that the scanner reads them exactly as the walk of the listing does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/area_config.h"
#include "listing/whole_dir_listing.h"
#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/text_reader.h"
#include "support/memory_output_file.h"

namespace {

using quorvell::Failure;
using quorvell::Text;

constexpr char kCr = 13;
constexpr char kLf = 10;

void Check(bool holds) {
  if (!holds) std::abort();
}

// Hands the bytes out in reads of at most `step` bytes, so that the reader's
// refills land anywhere inside a line or a line end.
class ChunkedInput : public quorvell::InputFile {
 public:
  ChunkedInput(std::string bytes, std::size_t step) : bytes_(std::move(bytes)), step_(step) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t n = std::min({size, step_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

class OneFileService : public quorvell::FileService {
 public:
  explicit OneFileService(std::string bytes) : bytes_(std::move(bytes)) {}
  std::unique_ptr<quorvell::InputFile> OpenForReading(std::string_view) override {
    return quorvell::InputFileOf(bytes_);
  }
  std::unique_ptr<quorvell::OutputFile> OpenForAppending(std::string_view) override {
    std::abort();
  }
  bool Remove(std::string_view) override { std::abort(); }

 private:
  std::string bytes_;
};

struct ReadResult {
  std::vector<Text> lines;
  bool last_line_ended = false;
  quorvell::LineStop last_stop = quorvell::LineStop::kEnd;
};

// Reads every line and checks each against the bytes: nothing is lost,
// duplicated or reordered, and each line ends where the rules say it may.
ReadResult ReadAndCheck(const std::string& bytes, std::size_t step) {
  quorvell::TextReader reader(std::make_unique<ChunkedInput>(bytes, step));
  std::string_view text(bytes);
  text = text.substr(0, std::min(text.size(), text.find(quorvell::kEndOfFileMark)));
  std::size_t at = 0;
  ReadResult result;
  while (!reader.AtEnd()) {
    Check(at < text.size());
    Text line = reader.ReadLine();
    Check(line.size() <= quorvell::kMaxLineRead);
    Check(text.substr(at, line.size()) == line);
    at += line.size();
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] == kCr) Check(i > 0 && line[i - 1] == kLf);
    if (reader.last_line_ended()) {
      Check(at < text.size() && text[at] == kCr);
      Check(line.empty() || line.back() != kLf);
      ++at;
      while (at < text.size() && text[at] == kLf) ++at;
    } else {
      // Cut at the read limit, or at the end of the text.
      Check(line.size() == quorvell::kMaxLineRead || at == text.size());
    }
    result.lines.push_back(std::move(line));
    result.last_line_ended = reader.last_line_ended();
    result.last_stop = reader.last_stop();
  }
  Check(at == text.size());
  try {
    reader.ReadLine();
    Check(false);
  } catch (const Failure& failure) {
    Check(failure.number() == quorvell::kInputPastEnd);
  }
  return result;
}

// The FILES.BBS reading: CR LF, CR or an LF alone end a line, a run of marks
// with more bytes after it too, marks at the very end end the file.
std::vector<Text> ReadFilesBbsAndCheck(const std::string& bytes, std::size_t step) {
  quorvell::TextReader reader(std::make_unique<ChunkedInput>(bytes, step),
                              quorvell::LineEnds::kFilesBbs);
  std::string_view text(bytes);
  while (!text.empty() && text.back() == quorvell::kEndOfFileMark) text.remove_suffix(1);
  std::size_t at = 0;
  std::vector<Text> lines;
  while (!reader.AtEnd()) {
    Check(at < text.size());
    Text line = reader.ReadLine();
    Check(line.size() <= quorvell::kMaxLineRead);
    Check(text.substr(at, line.size()) == line);
    Check(line.find_first_of(std::string_view("\r\n\x1a", 3)) == Text::npos);
    at += line.size();
    using Stop = quorvell::LineStop;
    switch (reader.last_stop()) {
      case Stop::kCrLf:
        Check(text.substr(at, 2) == "\r\n");
        at += 2;
        break;
      case Stop::kCr:
        Check(text[at] == kCr && (at + 1 == text.size() || text[at + 1] != kLf));
        ++at;
        break;
      case Stop::kLf:
        Check(text[at] == kLf);
        ++at;
        break;
      case Stop::kInnerMark:
        Check(text[at] == quorvell::kEndOfFileMark);
        while (text[at] == quorvell::kEndOfFileMark) ++at;
        Check(at < text.size());
        break;
      case Stop::kLimit:
        Check(line.size() == quorvell::kMaxLineRead);
        break;
      case Stop::kEnd:
        Check(at == text.size());
        break;
    }
    lines.push_back(std::move(line));
  }
  Check(at == text.size());
  return lines;
}

// The path is what precedes the first NUL in the window at offsets 164..202.
void CheckAreaPath(const std::string& bytes, const ReadResult& read) {
  OneFileService files(bytes);
  quorvell::Channels channels(files);
  Text path;
  int error = 0;
  try {
    channels.OpenForReading(1, "SYSTEM.BBS");
    path = quorvell::ReadAreaPath(channels, 1);
  } catch (const Failure& failure) {
    error = failure.number();
  }
  if (read.lines.empty()) {
    Check(error == quorvell::kInputPastEnd);
    return;
  }
  const Text& record = read.lines.front();
  Text again;
  int error_again = 0;
  try {
    again = quorvell::AreaPathOfRecordLine(record);
  } catch (const Failure& failure) {
    error_again = failure.number();
  }
  Check(error == error_again && path == again);
  std::string_view window =
      std::string_view(record).substr(std::min<std::size_t>(record.size(), 164), 39);
  std::size_t nul = window.find('\0');
  if (nul == std::string_view::npos) {
    Check(error == quorvell::kIllegalFunctionCall);
  } else {
    Check(error == 0 && path == window.substr(0, nul) && path.size() <= 38);
  }
}

// Appended lines are read back, in the FILES.BBS reading, as the file's last
// lines, whatever the file held before.
void CheckAppend(const std::string& bytes, std::size_t step) {
  std::string file = bytes;
  quorvell::LineAppender appender(std::make_unique<quorvell::testing::MemoryOutputFile>(file));
  appender.AppendLine("NEW.ZIP      appended");
  appender.AppendLine("SECOND.ZIP   appended");
  std::vector<Text> lines = ReadFilesBbsAndCheck(file, step);
  Check(lines.size() >= 2);
  Check(lines[lines.size() - 2] == "NEW.ZIP      appended");
  Check(lines.back() == "SECOND.ZIP   appended");
}

// The scanner that judges a DIR listing whole must read the bytes as the
// walk of the listing (the DOS reading) reads them: at least the four header
// lines, the last read the summary (" Fi" in columns 10 to 12) ended by
// CR LF. The listing it hands over is walked to the same lines.
void CheckWholeDirListing(const std::string& bytes, std::size_t step, const ReadResult& read) {
  const Text& last = read.lines.empty() ? Text() : read.lines.back();
  bool walked_whole = read.lines.size() >= quorvell::kDirListingHeaderLines &&
                      read.last_stop == quorvell::LineStop::kCrLf && last.size() >= 12 &&
                      last.compare(9, 3, " Fi") == 0;
  ChunkedInput file(bytes, step);
  Check(quorvell::IsWholeDirListing(file) == walked_whole);

  // Held in memory, or too long for that and opened again.
  for (std::size_t held : {bytes.size(), bytes.size() / 2}) {
    OneFileService files(bytes);
    std::unique_ptr<quorvell::InputFile> listing =
        quorvell::OpenWholeDirListing(files, "~~~~~~~~.~~~", held);
    Check((listing != nullptr) == walked_whole);
    if (!listing) continue;
    quorvell::TextReader walk(std::move(listing));
    for (const Text& line : read.lines) Check(!walk.AtEnd() && walk.ReadLine() == line);
    Check(walk.AtEnd());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets the size of the reads the file hands out.
  std::size_t step = data[0] == 0 ? 65536 : data[0];
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  ReadResult read = ReadAndCheck(bytes, step);
  CheckWholeDirListing(bytes, step, read);
  ReadFilesBbsAndCheck(bytes, step);
  CheckAreaPath(bytes, read);
  CheckAppend(bytes, step);
  return 0;
}
