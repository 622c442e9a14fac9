/*
 * Feeds KeyDecoder the bytes a terminal sends and compares the keys it hands out, written as short
 * words. Bytes go in through Feed, Timeout closes a sequence left open, and finished keys come out
 * of Take in order; Decode runs that cycle for each chunk and Describe words each key. The table
 * runs with the erase character at 0, the next test sets one, and the last drives the decoder by
 * hand to watch waiting() between bytes.
 */
#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvell {
namespace {

// Character codes are in decimal, so 'a' becomes C97. With no default in the switch, a compiler
// that checks enum switches can point at a Kind added without a word here.
std::string Describe(const Key& key) {
  switch (key.kind) {
    case Key::Kind::kCharacter: return "C" + std::to_string(key.code);
    case Key::Kind::kEnter: return "Enter";
    case Key::Kind::kBackspace: return "BS";
    case Key::Kind::kLeft: return "Left";
    case Key::Kind::kEscape: return "Esc";
    case Key::Kind::kFunction: return "F" + std::to_string(key.function_number);
    case Key::Kind::kTab: return "Tab";
    case Key::Kind::kControlN: return "CtrlN";
    case Key::Kind::kOther: return "Other";
  }
  return "?";
}

// Each chunk arrives at once; between chunks (and after the last) the
// terminal stays quiet long enough for a pending sequence to time out, as the
// keyboard reader would report it.
std::string Decode(const std::vector<std::string>& chunks, unsigned char erase = 0) {
  KeyDecoder decoder(erase);
  std::string keys;
  auto drain = [&] {
    while (auto key = decoder.Take()) keys += (keys.empty() ? "" : " ") + Describe(*key);
  };
  for (const std::string& chunk : chunks) {
    for (char c : chunk) decoder.Feed(static_cast<unsigned char>(c));
    // The timeout comes only after the whole chunk, so "\x1b[D" in one chunk is Left, while
    // "\x1b[" and then "D" gives Other and C68.
    if (decoder.waiting()) decoder.Timeout();
    drain();
  }
  EXPECT_FALSE(decoder.waiting());
  return keys;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct DecodeCase {
  const char* name;
  // A chunk holding a zero byte needs a std::string with an explicit length, since a plain literal
  // would end at that byte.
  std::vector<std::string> chunks;
  const char* expected;
};

class KeyDecoderTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, DecodesTheBytesTerminalsSend) {
  EXPECT_EQ(Decode(GetParam().chunks), GetParam().expected);
}

// A byte that cannot continue a sequence closes it and is then decoded itself: "\x1b[1\r" gives
// Other and Enter. The numbers before ~ have gaps: 15 is F5 and 17 is F6, so 16 is Other. In a new
// case, mind that a hex escape takes in the hex digits after it, so Esc followed by 'a' needs the
// literal split.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTable,
    ::testing::Values(
        DecodeCase{"printable", {"aZ~ "}, "C97 C90 C126 C32"},
        DecodeCase{"controls_and_high_bytes_stay_characters",
                   {std::string("\x03\x0f\x00\xc3\xa9", 5)}, "C3 C15 C0 C195 C169"},
        DecodeCase{"tab_and_control_n", {"\t\x0e"}, "Tab CtrlN"},
        DecodeCase{"shift_tab_is_another_key", {"\x1b[Z"}, "Other"},
        DecodeCase{"escape_then_tab_quickly", {"\x1b\t"}, "Esc Tab"},
        DecodeCase{"control_n_breaks_a_sequence", {"\x1b[1\x0e"}, "Other CtrlN"},
        DecodeCase{"only_cr_is_enter", {"\r\n"}, "Enter C10"},
        DecodeCase{"delete_and_control_h_erase", {"\x7f\x08"}, "BS BS"},
        DecodeCase{"lone_escape_after_a_pause", {"\x1b"}, "Esc"},
        DecodeCase{"escape_pressed_twice", {"\x1b", "\x1b"}, "Esc Esc"},
        DecodeCase{"two_escapes_at_once", {"\x1b\x1b"}, "Esc Esc"},
        DecodeCase{"escape_then_enter_quickly", {"\x1b\r"}, "Esc Enter"},
        DecodeCase{"escape_then_backspace_quickly", {"\x1b\x7f"}, "Esc BS"},
        DecodeCase{"escape_then_letter_quickly", {"\x1bx", "y"}, "Esc C120 C121"},
        DecodeCase{"escape_then_lf_quickly", {"\x1b\n"}, "Esc C10"},
        DecodeCase{"left_arrow_normal_mode", {"\x1b[D"}, "Left"},
        DecodeCase{"left_arrow_application_mode", {"\x1bOD"}, "Left"},
        DecodeCase{"left_arrow_with_explicit_one", {"\x1b[1D"}, "Left"},
        DecodeCase{"ctrl_left_is_another_key", {"\x1b[1;5D"}, "Other"},
        DecodeCase{"other_arrows_and_home", {"\x1b[A\x1b[B\x1b[C\x1bOA\x1b[H\x1b[1~"},
                   "Other Other Other Other Other Other"},
        DecodeCase{"xterm_f1_to_f4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "F1 F2 F3 F4"},
        DecodeCase{"vt_f1_to_f12",
                   {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~"
                    "\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
                   "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12"},
        DecodeCase{"console_f1_to_f5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, "F1 F2 F3 F4 F5"},
        DecodeCase{"codes_between_function_keys", {"\x1b[16~\x1b[22~\x1b[25~\x1b[5~"},
                   "Other Other Other Other"},
        DecodeCase{"modified_function_keys", {"\x1b[15;2~\x1bO2P\x1b[1;2P"}, "Other Other Other"},
        DecodeCase{"sequence_between_characters", {"a\x1b[Db"}, "C97 Left C98"},
        DecodeCase{"sequence_split_across_reads", {"\x1b[", "D"}, "Other C68"},
        DecodeCase{"control_byte_breaks_a_sequence", {"\x1b[1\r"}, "Other Enter"},
        DecodeCase{"escape_inside_a_sequence_starts_anew", {"\x1b[\x1bOP"}, "Other F1"},
        DecodeCase{"overlong_parameters", {"\x1b[" + std::string(40, '1') + "~x"}, "Other C120"},
        DecodeCase{"bracketed_paste_markers", {"\x1b[200~hi\x1b[201~"}, "Other C104 C105 Other"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, TheTerminalsOwnEraseCharacterIsBackspace) {
  EXPECT_EQ(Decode({"\x15", "a"}, 0x15), "BS C97");
  // With 0 no extra erase character is set, and the same byte stays a character, 21 in decimal.
  EXPECT_EQ(Decode({"\x15"}, 0), "C21");
}

TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
  KeyDecoder decoder;
  decoder.Feed('a');
  EXPECT_FALSE(decoder.waiting());
  // Escape may be a key of its own or the start of a sequence, so no key can be decided yet.
  decoder.Feed(27);
  EXPECT_TRUE(decoder.waiting());
  decoder.Feed('O');
  EXPECT_TRUE(decoder.waiting());
  // Esc O P is complete with this byte, so F1 is ready without a timeout.
  decoder.Feed('P');
  EXPECT_FALSE(decoder.waiting());
  decoder.Timeout();  // nothing pending: no key
  EXPECT_EQ(Describe(*decoder.Take()), "C97");
  EXPECT_EQ(Describe(*decoder.Take()), "F1");
  EXPECT_FALSE(decoder.Take().has_value());
}

}  // namespace
}  // namespace quorvell
