/*
 * Builds the file names for an area and takes its path out of the configuration record's first
 * line. ReadAreaPath reads that line from an open channel and AreaPathOfRecordLine cuts a fixed
 * window of it at the first NUL. If either step fails with one of two expected errors, RecordFault
 * works out which byte is to blame, and the same failure travels on with that explanation.
 */
#include "area/area_config.h"

#include "platform/failure.h"

namespace quorvell {

Text AreaNumberText(int area_index) {
  return area_index == 0 ? Text(" ") : NumberText(area_index);
}

// Area 0 comes in as one blank, so dropping the first character gives "system.bbs".
Text AreaConfigFileName(std::string_view area_number_text) {
  return "system" + MiddlePart(area_number_text, 2) + ".bbs";
}

Text FilesBbsName(std::string_view area_path) { return Text(area_path) + "\\files.bbs"; }

Text AreaPathOfRecordLine(std::string_view record_line) {
  Text window = MiddlePart(record_line, kPathFieldStart, kPathWindow);
  // The length 1 is needed, as a view of the bare literal would be empty. Positions count from 1:
  // a NUL at offset 170 is position 7 and leaves a 6-character path, one at offset 164 an empty
  // path.
  long nul = Find(window, std::string_view("\0", 1));
  // No NUL: the leading part would have a negative length.
  return LeadingPart(window, nul - 1);
}

namespace {

constexpr long kFieldOffset = kPathFieldStart - 1;               // 164
constexpr long kLastWindowOffset = kFieldOffset + kPathWindow - 1;  // 202
constexpr char kSeeAreaRecords[] = "AREA RECORDS in quorv200(1)";

std::string ByteAt(long offset, int byte) {
  std::string value = "byte " + std::to_string(byte);
  if (byte == 13)
    value += " (CR)";
  else if (byte == 26)
    value += " (the end-of-file mark)";
  else if (byte == 32)
    value += " (a blank)";
  else if (byte > 32 && byte < 127)
    value += " (" + std::string(1, static_cast<char>(byte)) + ")";
  return "offset " + std::to_string(offset) + " holds " + value;
}

}  // namespace

// Expects a line without a NUL in the window, since it does not look for one.
FailureDetails RecordFault(std::string_view line, LineStop stop, int next_byte) {
  const long length = static_cast<long>(line.size());
  const bool by_cr = stop == LineStop::kCr || stop == LineStop::kCrLf;
  // After a CR the next byte belongs to the following line, so a mark there did not end this one.
  const bool by_mark = !by_cr && next_byte == kEndOfFileMark;
  const int stop_byte = by_cr ? 13 : kEndOfFileMark;
  if (line.empty() && !by_cr) {
    if (by_mark)
      return {.reason = ByteAt(0, stop_byte) + ", which ends the record before its first byte",
              .todo = "make the record again (" + std::string(kSeeAreaRecords) + ")"};
    return {.reason = "the record is empty",
            .todo = "make the record again (" + std::string(kSeeAreaRecords) + ")"};
  }
  // From 203 bytes on, the line fills the whole window, so how it ended no longer matters.
  if (length > kLastWindowOffset)
    return {.reason = "no NUL ends the path within its field (offsets 164 to 202): " +
                      ByteAt(kLastWindowOffset,
                             static_cast<unsigned char>(line[kLastWindowOffset])) +
                      ", so the path is longer than the 38 characters a path can have",
            .todo = "shorten the path to 38 characters at most"};
  const bool before_field = length < kFieldOffset;
  const std::string where = before_field ? "before the path's field at offset 164"
                                         : "inside the path's field, before any NUL";
  if (by_cr || by_mark)
    return {.reason = ByteAt(length, stop_byte) + ", which ends the record's first line " + where,
            .todo = std::string(before_field ? "the settings before offset 164 may hold"
                                             : "a path may hold") +
                    " no CR and no byte 26 (" + kSeeAreaRecords + ")"};
  return {.reason = "the record is " + std::to_string(length) + " bytes long and ends " + where,
          .todo = before_field
                      ? "make the record again (" + std::string(kSeeAreaRecords) + ")"
                      : "end the path with a NUL (" + std::string(kSeeAreaRecords) + ")"};
}

Text ReadAreaPath(Channels& channels, int channel) {
  // Declared outside the try so that the handler can see it; it stays empty when the read itself
  // throws.
  Text line;
  try {
    line = channels.ReadTextLine(channel);
    return AreaPathOfRecordLine(line);
  } catch (Failure& failure) {
    if (failure.number() != kIllegalFunctionCall && failure.number() != kInputPastEnd) throw;
    // The error screen names only the stage; the sysop's line says which
    // byte of the record stops it.
    FailureDetails fault =
        RecordFault(line, channels.LastStop(channel), channels.NextByte(channel));
    failure.set_reason(fault.reason).set_todo(fault.todo);
    throw;
  }
}

}  // namespace quorvell
