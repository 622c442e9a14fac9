/*
 * Turns terminal output back into text a test can compare. PrintedLines replays plain output with
 * its carriage returns and backspaces into lines; AnsiScreen keeps a fixed grid and a cursor that
 * Feed updates from escape sequences and glyphs, and Row reads the grid. Both store one whole
 * UTF-8 sequence per column, so columns count glyphs, not bytes.
 */
#include "support/terminal_fakes.h"

#include <cstdlib>

namespace quorvell::testing {

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::vector<std::string> PrintedLines(std::string_view bytes) {
  std::vector<std::vector<std::string>> lines(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') {
      column = 0;
      ++i;
    } else if (byte == '\n') {
      // The column is kept, as a bare LF only moves down: "AB\nC" gives "AB" and "  C".
      lines.emplace_back();
      ++i;
    } else if (byte == '\b') {
      // Only moves back; the glyph there stays until another is printed over it.
      if (column > 0) --column;
      ++i;
    } else if (byte == '\a') {
      ++i;
    } else {
      std::size_t length = Utf8Length(byte);
      std::vector<std::string>& line = lines.back();
      if (line.size() <= column) line.resize(column + 1, " ");
      line[column++] = std::string(bytes.substr(i, length));
      i += length;
    }
  }
  std::vector<std::string> out;
  for (const auto& line : lines) {
    std::string text;
    for (const std::string& glyph : line) text += glyph;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.push_back(text);
  }
  return out;
}

AnsiScreen::AnsiScreen(int rows, int columns)
    : rows(rows), columns(columns),
      cells(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns), " ")) {}

void AnsiScreen::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      // The scan starts past `[`, which is itself in the range 0x40 to 0x7e that ends a sequence.
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
      std::string sequence(bytes.substr(i, end + 1 - i));
      i = end + 1;
      std::string parameters = sequence.substr(2, sequence.size() - 3);
      char final_byte = sequence.back();
      if (sequence[1] != '[') {
        unknown_sequences.push_back(sequence);
      } else if (final_byte == 'H') {
        // Positions count from 1 and the grid from 0: `5;10` gives row 4, column 9, and no
        // parameters give the top left corner.
        int row = 1, column = 1;
        if (!parameters.empty()) std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
        cursor_row = row - 1;
        cursor_column = column - 1;
      } else if (final_byte == 'J' && parameters == "2") {
        for (auto& line : cells) line.assign(static_cast<std::size_t>(columns), " ");
      } else if (sequence == "\x1b[?25l" || sequence == "\x1b[?25h") {
        cursor_visible = final_byte == 'h';
      } else if (sequence == "\x1b[m") {
      } else {
        unknown_sequences.push_back(sequence);
      }
      continue;
    }
    std::size_t length = Utf8Length(byte);
    // A glyph outside the grid is dropped, which a position from an H sequence can cause.
    if (cursor_row >= 0 && cursor_row < rows && cursor_column >= 0 && cursor_column < columns)
      cells[cursor_row][cursor_column] = std::string(bytes.substr(i, length));
    // The cursor stops in the last column, without wrapping, so further glyphs overwrite that
    // cell.
    if (cursor_column < columns - 1) ++cursor_column;
    i += length;
  }
}

std::string AnsiScreen::Row(int row) const {
  std::string text;
  for (const std::string& glyph : cells[row]) text += glyph;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace quorvell::testing
