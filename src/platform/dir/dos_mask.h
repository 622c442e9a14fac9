// A DOS 3.3 file mask (*.TMP, UPLOAD?.*, FILE_ID.DIZ) and the 8.3 names it
// matches.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvell {

// Matched as DOS 3.3 matches: base and extension apart, each padded with
// blanks to its field (8 and 3); "?" matches any one character, a padding
// blank included, so it also matches none at a field's end; "*" is "?" for
// the rest of its field (what follows it in the field counts for nothing);
// letters blind to case. A mask without a full stop has no extension, so
// "*" matches only names without one, and "*.*" matches every name.
class DosMask {
 public:
  // nullopt for a text DOS would not take as a mask: a base of 1 to 8
  // characters and an extension of up to 3 after at most one full stop,
  // each a character of DOS names, "?" or "*".
  static std::optional<DosMask> Parse(std::string_view text);

  // `dos_name` is an 8.3 name as DIR lists it ("UPLOAD.TMP", "README").
  bool Matches(std::string_view dos_name) const;
  // The mask as it was written.
  const std::string& text() const { return text_; }

 private:
  static constexpr std::size_t kFields = 11;  // base 8, extension 3
  std::array<char, kFields> pattern_{};
  std::string text_;
};

}  // namespace quorvell
