// Cuts what another program prints into lines for the diagnostics, however
// it arrives: in pieces, with CR LF or LF, or without a last line end.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvell {

class OutputLines {
 public:
  // A line longer than this is passed on in pieces, so that a program that
  // never ends its line cannot fill the memory.
  static constexpr std::size_t kMaxLine = 1024;

  explicit OutputLines(std::function<void(std::string_view line)> sink)
      : sink_(std::move(sink)) {}

  void Add(std::string_view bytes);
  // Passes on a last line that had no line end.
  void Finish();

 private:
  void Pass();

  std::function<void(std::string_view line)> sink_;
  std::string line_;
};

}  // namespace quorvell
