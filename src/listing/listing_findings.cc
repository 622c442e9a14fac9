/*
 * Words the findings about a listing, its area and its interpreter, each as a short kind, what is
 * wrong and what to do about it. Most functions only build such a finding from values the caller
 * has already gathered; nothing here reads files or raises errors. The last two turn a finding
 * into one line of text, with or without the area and file it belongs to.
 */
#include "listing/listing_findings.h"

#include "platform/drive_letters.h"
#include "platform/text.h"

namespace quorvell {

namespace {

std::string Number(long n) { return std::to_string(n); }

// Only 1 takes the singular: "1 line", but "0 lines" and "12 lines".
std::string Lines(long n) { return Number(n) + (n == 1 ? " line" : " lines"); }

}  // namespace

// The checks are independent, so one listing can give several findings, in the order line ends,
// marks, keys. The result is empty when none applies.
std::vector<Finding> ShapeFindings(const ListingShape& shape) {
  std::vector<Finding> findings;
  if (shape.lf_only_lines > 0)
    findings.push_back(
        {"lf",
         Lines(shape.lf_only_lines) + " of " + Number(shape.lines) +
             (shape.lf_only_lines == 1 ? " ends" : " end") +
             " in LF alone, which DOS programs do not take for a line end",
         "save it with CR LF line ends"});
  if (shape.inner_marks > 0) {
    bool one = shape.inner_marks == 1;
    std::string marks = one ? std::string("an end-of-file mark (byte 26) ends line ")
                            : Number(shape.inner_marks) +
                                  " end-of-file marks (byte 26) inside; the first ends line ";
    findings.push_back({"mark",
                        marks + Number(shape.first_mark_line) + " and hides the " +
                            Lines(shape.lines_after_mark) +
                            " after it from programs that stop reading there",
                        one ? "remove the mark" : "remove the marks"});
  }
  // A key text that overflowed is said so on its own.
  if (KeysNearlyFull(shape) && !shape.keys_overflow)
    findings.push_back({"keys",
                        "its " + Number(shape.name_lines) + " name lines take " +
                            Number(static_cast<long>(shape.key_characters)) + " of the " +
                            Number(static_cast<long>(kMaxTextLength)) +
                            " characters the key text can hold",
                        "move files to another area before runs stop at this one"});
  return findings;
}

// Gives two positions, as the line in the file and the count of name lines differ once there are
// lines that name no file.
Finding KeysOverflowFinding(long line_number, long name_lines) {
  return {"keys",
          "the key text is full at line " + Number(line_number) + " (name line " +
              Number(name_lines) + "), so runs stop at this area",
          "move files to another area"};
}

// The drive letter goes through std::string(1, drive) because adding a char to a literal would
// move the pointer instead of appending.
Finding UnmappedDriveFinding(char drive) {
  return {"drive", "drive " + std::string(1, drive) + ": is not mapped",
          "set " + DriveVariable(drive) + " to its host folder"};
}

// ListAreaFolder copies these texts into a failure to start; its advice for an empty COMSPEC has
// the same wording, so change both together.
Finding InterpreterNotFoundFinding() {
  return {"comspec", "no such command interpreter",
          "set COMSPEC to the interpreter's path, or unset it"};
}

// substr(0, 1) gives an empty quote for an empty name, where front() would be undefined.
Finding UnlistableFinding(std::string_view file_name) {
  return {"unlistable",
          std::string(file_name) + " is not added: its line would begin with \"" +
              std::string(file_name.substr(0, 1)) +
              "\", which readers of FILES.BBS take for a line of no file",
          "rename the file"};
}

Finding TwoListingsFinding(std::string_view first, std::string_view second) {
  return {"stop",
          "the folder holds both " + std::string(first) + " and " + std::string(second) +
              ", so which one is the board's listing cannot be told, and the area is not "
              "maintained",
          "remove or rename the one that is not"};
}

// The colon is written only when there is advice to follow it.
std::string FindingText(const Finding& finding) {
  return finding.todo.empty() ? finding.what : finding.what + ": " + finding.todo;
}

// Gives for example "area 3: FILES.BBS: " followed by the finding's text.
std::string AreaDiagnostic(int area_index, std::string_view file, const Finding& finding) {
  return "area " + Number(area_index) + ": " + std::string(file) + ": " + FindingText(finding);
}

}  // namespace quorvell
