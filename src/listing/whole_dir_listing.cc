#include "listing/whole_dir_listing.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/text_reader.h"

namespace quorvell {

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr std::size_t kBufferSize = 65536;

// One pass over the bytes that keeps only what the verdict needs: the number
// of reads, and the first columns and the ending of the last one.
class DirListingShape {
 public:
  // False once the text has ended (an end-of-file mark).
  bool Take(char c) {
    if (c == kEndOfFileMark) return false;
    if (after_line_end_) {
      after_line_end_ = false;
      if (c == kLineFeed) {
        last_ended_by_cr_lf_ = true;
        skipping_line_feeds_ = true;
        return true;
      }
    }
    if (skipping_line_feeds_) {
      if (c == kLineFeed) return true;
      skipping_line_feeds_ = false;
    }
    if (c == kCarriageReturn) {
      // A CR right after an LF stays in the line, unless the read is full:
      // then it ends an empty line of its own.
      bool kept = length_ > 0 && previous_ == kLineFeed;
      if (kept && length_ == kMaxLineRead) {
        EndRead();
        kept = false;
      }
      if (!kept) {
        EndRead();
        after_line_end_ = true;
        return true;
      }
    }
    // A line longer than one read goes on in the next one.
    if (length_ == kMaxLineRead) EndRead();
    if (length_ >= 9 && length_ < 12) columns_10_to_12_[length_ - 9] = c;
    previous_ = c;
    ++length_;
    return true;
  }

  // Takes the bytes from `at` to `end`; where it stopped: `end`, or the
  // end-of-file mark that ended the text.
  const char* Take(const char* at, const char* end) {
    while (at != end) {
      if (!after_line_end_ && !skipping_line_feeds_) {
        // Up to the next CR or mark every byte is an ordinary one: taken a
        // read's room at a time, as Take(char) would take them one by one.
        const char* run = at;
        while (run != end && *run != kCarriageReturn && *run != kEndOfFileMark) ++run;
        while (at != run) {
          if (length_ == kMaxLineRead) EndRead();
          std::size_t take = std::min(static_cast<std::size_t>(run - at), kMaxLineRead - length_);
          for (std::size_t column = std::max<std::size_t>(length_, 9);
               column < std::min<std::size_t>(length_ + take, 12); ++column)
            columns_10_to_12_[column - 9] = at[column - length_];
          length_ += take;
          at += take;
          previous_ = at[-1];
        }
        if (at == end) return end;
      }
      if (!Take(*at)) return at;
      ++at;
    }
    return end;
  }

  bool Whole() const {
    return length_ == 0 && reads_ >= kDirListingHeaderLines && last_ended_by_cr_lf_ && last_is_summary_;
  }

 private:
  void EndRead() {
    ++reads_;
    last_is_summary_ = length_ >= 12 && columns_10_to_12_[0] == ' ' &&
                       columns_10_to_12_[1] == 'F' && columns_10_to_12_[2] == 'i';
    last_ended_by_cr_lf_ = false;
    length_ = 0;
  }

  std::size_t reads_ = 0;
  std::size_t length_ = 0;  // of the read in progress
  char previous_ = 0;
  char columns_10_to_12_[3] = {};
  bool after_line_end_ = false;
  bool skipping_line_feeds_ = false;
  bool last_ended_by_cr_lf_ = false;
  bool last_is_summary_ = false;
};

}  // namespace

namespace {

// Judges the file's bytes from where it stands; what was read is added to
// `held` while it stays within `held_bytes`, and cleared once it would not.
// `overflowed` tells which.
bool JudgeListing(InputFile& file, std::string* held, std::size_t held_bytes,
                  bool& overflowed) {
  auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  DirListingShape shape;
  overflowed = false;
  for (;;) {
    std::size_t got = file.Read(buffer.get(), kBufferSize);
    if (got == 0) return shape.Whole();
    if (held && !overflowed) {
      if (held->size() + got > held_bytes) {
        overflowed = true;
        std::string().swap(*held);
      } else {
        held->append(buffer.get(), got);
      }
    }
    if (shape.Take(buffer.get(), buffer.get() + got) != buffer.get() + got) return shape.Whole();
  }
}

}  // namespace

bool IsWholeDirListing(InputFile& file) {
  bool overflowed;
  return JudgeListing(file, nullptr, 0, overflowed);
}

std::unique_ptr<InputFile> OpenWholeDirListing(FileService& files, std::string_view name,
                                            std::size_t held_bytes) {
  std::unique_ptr<InputFile> file = files.OpenForReading(name);
  std::string held;
  bool overflowed;
  if (!JudgeListing(*file, &held, held_bytes, overflowed)) return nullptr;
  // The walk stops where the judging did (at an end-of-file mark), so bytes
  // held past the mark are never read.
  if (!overflowed) return InputFileOf(std::move(held));
  if (file->Seek(0, SEEK_SET) == std::optional<std::uint64_t>(0)) return file;
  return files.OpenForReading(name);
}

}  // namespace quorvell
