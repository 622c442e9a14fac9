/*
 * Builds the answer for a reading that gave no data, and puts the outcome of a reading, or the
 * state of one member, into a phrase without a subject. Both text functions switch over the
 * enumerators with no default case and end in an empty string, so an added enumerator needs its
 * own line here.
 */
#include "platform/archive/archive_answer.h"

namespace quorvell {

ArchiveAnswer StoppedAnswer(ArchiveOutcome outcome, std::size_t names) {
  return {outcome, std::vector<MemberFound>(names)};
}

std::string OutcomeText(ArchiveOutcome outcome, const std::vector<std::string>& names) {
  switch (outcome) {
    case ArchiveOutcome::kRead: {
      std::string text = "has no ";
      // DESC.SDI and FILE_ID.DIZ give "has no DESC.SDI or FILE_ID.DIZ"; an empty list leaves the
      // text ending in a space.
      for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? " or " : "") + names[i];
      return text;
    }
    case ArchiveOutcome::kNotAnArchive: return "is not an archive";
    case ArchiveOutcome::kDamaged: return "is damaged";
    case ArchiveOutcome::kEncrypted: return "is encrypted";
    case ArchiveOutcome::kUnreadable: return "cannot be read";
    case ArchiveOutcome::kTooManyEntries: {
      std::string text = "has too many entries before its ";
      for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? " or " : "") + names[i];
      return text;
    }
    case ArchiveOutcome::kTooManyBytes: return "needs too much reading";
    case ArchiveOutcome::kTooSlow: return "takes too long to read";
    case ArchiveOutcome::kTooMuchMemory: return "needs too much memory to read";
    case ArchiveOutcome::kReaderFailed: return "made the archive reader fail";
    case ArchiveOutcome::kNoReader: return "cannot be read: the archive reader cannot be started";
    case ArchiveOutcome::kRunTimeUsedUp:
      return "was not read: this run's time for reading archives is used up";
  }
  return "";
}

std::string MemberText(MemberState state, std::string_view name, const ArchiveBounds& bounds) {
  switch (state) {
    case MemberState::kTooLarge:
      // Whole kilobytes, rounded down: 65536 gives 64, and 1500 gives 1.
      return "has a " + std::string(name) + " larger than " +
             std::to_string(bounds.max_text_size / 1024) + " KB";
    case MemberState::kEncrypted: return "is encrypted";
    // Neither state has a reason to tell, so both end in the empty text.
    case MemberState::kNotSeen:
    case MemberState::kFound: break;
  }
  return "";
}

}  // namespace quorvell
