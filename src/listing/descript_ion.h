// An area folder's DESCRIPT.ION, the description file DOS file managers
// keep beside the files: a line for each file, its name (in double quotes
// when it holds blanks), one blank, its description.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvell {

inline constexpr char kDescriptIonName[] = "DESCRIPT.ION";
// Read no further: the descriptions of some 100,000 files.
inline constexpr std::size_t kMaxDescriptIonSize = 8u << 20;

class DescriptIon {
 public:
  DescriptIon() = default;
  // Lines end at CR LF, CR or LF; an end-of-file mark (26) ends the text. A
  // byte 4 ends a description: what follows on its line is a file
  // manager's data, no text.
  explicit DescriptIon(std::string bytes);

  // The description of the file `dos_name` (as a name key gives it:
  // README, CHESS.ZIP), from the first line naming it, names matched blind
  // to case and a trailing full stop ignored ("readme." names README).
  std::optional<std::string_view> Find(std::string_view dos_name) const;

 private:
  std::string bytes_;
  struct Place {
    std::size_t at = 0;
    std::size_t size = 0;
  };
  // Only names DOS programs can see: no other is ever a new file's. Places
  // in bytes_, which stay right when the object is moved.
  std::unordered_map<std::string, Place> descriptions_;
};

}  // namespace quorvell
