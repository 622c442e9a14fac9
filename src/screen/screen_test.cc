/*
 * Drives a Screen over a fake display and a scripted keyboard, then checks its rows, cursors,
 * bells and errors. Two positions run through the tests: ShowText writes at the output position,
 * which CursorTo sets, while ReadOperatorLine starts at the tracked cursor, which Locate sets.
 * Locate counts from 1, whereas CursorTo, Row and CellPosition count from 0, so Locate(8, 1) is
 * row 7, column 0. Reading a line moves both positions, because the echo advances the output and
 * the end of the line moves the tracked cursor. Keys are queued before the read that consumes
 * them.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/error_of.h"
#include "support/run_fakes.h"
#include "support/screen_fakes.h"

namespace quorvell {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeyboard;
using testing::TrimmedRow;

class ScreenTest : public ::testing::Test {
 protected:
  // Trailing blanks are trimmed, so "Can't find " reads back without its last space. A test that
  // cares about such a space has to check the output position as well.
  std::string Row(int row) const { return TrimmedRow(screen, row); }


  FakeDisplay display;
  ScriptedKeyboard keyboard;
  // Must stay below display and keyboard: members are constructed in declaration order, and the
  // screen is built from both.
  Screen screen{display, keyboard};
};

// ---- Teletype output --------------------------------------------------------

struct TeletypeCase {
  const char* name;
  std::string text;
  // Rows past the end of this list are not checked; a case that needs the whole screen builds its
  // list with ScreenRows.
  std::vector<std::string> rows;  // rows 0, 1, ... as shown
  CellPosition output;
  int bells = 0;
  // Shown first from row 0, before the output moves to `start_row` for `text`.
  std::string before = "";
  // Zero means no CursorTo at all, so `text` would go on directly behind `before`.
  int start_row = 0;
};

// All 25 rows: blank but for the given ones.
std::vector<std::string> ScreenRows(std::vector<std::pair<int, std::string>> shown) {
  // The rows start as empty strings, which is also what Row gives for a blank row.
  std::vector<std::string> rows(Screen::kRows);
  for (auto& [row, text] : shown) rows[row] = std::move(text);
  return rows;
}

class TeletypeTest : public ScreenTest,
                     public ::testing::WithParamInterface<TeletypeCase> {};

TEST_P(TeletypeTest, WritesAndMovesAsTheBiosDoes) {
  const TeletypeCase& c = GetParam();
  if (!c.before.empty()) screen.ShowText(c.before);
  if (c.start_row != 0) screen.CursorTo(c.start_row);
  screen.ShowText(c.text);
  for (std::size_t row = 0; row < c.rows.size(); ++row)
    EXPECT_EQ(Row(static_cast<int>(row)), c.rows[row]) << "row " << row;
  EXPECT_EQ(screen.output_position(), c.output);
  EXPECT_EQ(display.bells, c.bells);
}

// In the first scrolling case "top" and "second" stand on rows 0 and 1 and "bottom" on row 24. The
// line feed moves each row up by one, so "top" is lost, "second" lands on row 0 and "bottom" on
// row 23, while the output stays on row 24 at column 6. In the second case the 80th character
// itself wraps, which scrolls at once and leaves column 0. The NUL case passes an explicit length,
// as a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeletypeTest,
    ::testing::Values(
        TeletypeCase{"NoLineEndLeavesPositionAfterText", "Can't find ", {"Can't find", ""}, {0, 11}},
        TeletypeCase{"CarriageReturnGoesToColumnZero", "abc\rX", {"Xbc"}, {0, 1}},
        TeletypeCase{"LineFeedKeepsTheColumn", "ab\ncd", {"ab", "  cd"}, {1, 4}},
        TeletypeCase{"CrLfStartsTheNextRow", "ab\r\ncd\r\n", {"ab", "cd", ""}, {2, 0}},
        TeletypeCase{"BellSoundsAndWritesNothing", "a\ab", {"ab"}, {0, 2}, 1},
        TeletypeCase{"BackspaceMovesLeftWithoutErasing", "abc\b\bX", {"aXc"}, {0, 2}},
        TeletypeCase{"BackspaceAtColumnZeroStays", "\b\bX", {"X"}, {0, 1}},
        TeletypeCase{"NulIsACellOfItsOwn", std::string("a\0b", 3), {std::string("a\0b", 3)}, {0, 3}},
        TeletypeCase{"EightyCharactersWrapToTheNextRow", std::string(80, 'a'),
                     {std::string(80, 'a'), ""}, {1, 0}},
        TeletypeCase{"LongerTextContinuesOnTheNextRow", std::string(80, 'a') + "bc",
                     {std::string(80, 'a'), "bc"}, {1, 2}},
        TeletypeCase{"LineFeedOnTheLastRowScrollsTheWholeScreen", "bottom\n",
                     ScreenRows({{0, "second"}, {23, "bottom"}}), {24, 6}, 0,
                     "top\r\nsecond", 24},
        TeletypeCase{"EightyCharactersOnTheLastRowScroll", std::string(80, 'z'),
                     ScreenRows({{0, "second"}, {23, std::string(80, 'z')}}), {24, 0}, 0,
                     "top\r\nsecond", 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, NextShowTextContinuesWhereTheLastStopped) {
  screen.CursorTo(7);
  screen.ShowText("Can't find ");
  screen.ShowText("C:\\FILES\\FILES.BBS\r\n");
  EXPECT_EQ(Row(7), "Can't find C:\\FILES\\FILES.BBS");
  EXPECT_EQ(screen.output_position(), (CellPosition{8, 0}));
}

TEST_F(ScreenTest, CursorToPutsTheOutputAtColumnZeroOfTheRow) {
  screen.ShowText("abc");
  screen.CursorTo(4);
  screen.ShowText("x");
  EXPECT_EQ(Row(0), "abc");
  EXPECT_EQ(Row(4), "x");
  // Neither CursorTo nor ShowText touches the tracked cursor, so it is still where it began.
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{0, 0}));
}

TEST_F(ScreenTest, EveryOutputIsShown) {
  int before = display.refreshes;
  screen.ShowText("a");
  EXPECT_GT(display.refreshes, before);
  // Read again so that the second check measures ClearScreen alone and not the refresh from
  // ShowText.
  before = display.refreshes;
  screen.ClearScreen();
  EXPECT_GT(display.refreshes, before);
}

TEST_F(ScreenTest, BeepRingsTheBell) {
  screen.Beep();
  EXPECT_EQ(display.bells, 1);
}

// ---- Locate and ClearScreen ---------------------------------------------------

TEST_F(ScreenTest, LocateAcceptsTheWholeScreen) {
  screen.Locate(1, 1);
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{0, 0}));
  screen.Locate(25, 80);
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{24, 79}));
  screen.Locate(9, 1);
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{8, 0}));
}

TEST_F(ScreenTest, LocateOutsideTheScreenIsAnIllegalFunctionCall) {
  struct Place {
    int row, column;
  };
  // The places lie just past each of the four edges, plus one that is negative in both arguments.
  for (Place p : {Place{0, 1}, Place{26, 1}, Place{1, 0}, Place{1, 81}, Place{-1, -1}}) {
    // Set afresh for each place, so that a failing Locate which had already changed the row or the
    // column would show up as something other than 2, 2.
    screen.Locate(3, 3);
    EXPECT_EQ(ErrorOf([&] { screen.Locate(p.row, p.column); }), kIllegalFunctionCall)
        << p.row << "," << p.column;
    EXPECT_EQ(screen.tracked_cursor(), (CellPosition{2, 2})) << "unchanged on failure";
  }
}

TEST_F(ScreenTest, LocateDoesNotMoveTheOutputPosition) {
  screen.CursorTo(4);
  screen.Locate(9, 1);
  screen.ShowText("x");
  EXPECT_EQ(Row(4), "x");
  EXPECT_EQ(Row(8), "");
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{8, 0}));
}

TEST_F(ScreenTest, ClearScreenBlanksAndResetsOnlyTheTrackedCursor) {
  screen.ShowText("abc\r\nde");
  screen.Locate(10, 5);
  screen.ClearScreen();
  for (int row = 0; row < Screen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{0, 0}));
  // "abc\r\nde" left the output at row 1, column 2, and clearing keeps it there. Code that wants
  // to write from the top must call CursorTo(0) as well, as ShowBanner does.
  EXPECT_EQ(screen.output_position(), (CellPosition{1, 2}));
}

TEST_F(ScreenTest, TheEndOfARunShowsTheCursorAtTheTrackedCursor) {
  screen.CursorTo(4);
  screen.ShowText("Working");
  screen.Locate(9, 1);
  EXPECT_FALSE(screen.cursor_visible());
  // The cursor appears at the place given to Locate, not behind "Working", where the output
  // stopped.
  screen.ShowCursorAtTrackedCursor();
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.visible_cursor(), (CellPosition{8, 0}));
}

// ---- The line editor ----------------------------------------------------------

class LineEditorTest : public ScreenTest {
 protected:
  // The operator types at row 7, column 0, as the description prompt has it.
  Text Read(std::initializer_list<Key> keys, int row = 8, int column = 1) {
    // These keys queue up behind whatever the test has already typed, so Type("abc") followed by
    // Read({Backspace(), ...}) erases the "c".
    keyboard.Push(keys);
    screen.Locate(row, column);
    return screen.ReadOperatorLine().text;
  }
  Text ReadTyped(std::string_view typed, int row = 8, int column = 1) {
    keyboard.Type(typed);
    // Enter is added here; without it the read would run out of keys and fail instead of
    // returning.
    return Read({Key::Of(Key::Kind::kEnter)}, row, column);
  }
};

Key Enter() { return Key::Of(Key::Kind::kEnter); }
Key Backspace() { return Key::Of(Key::Kind::kBackspace); }
// The cast keeps a byte above 127 from turning negative where char is signed.
Key Ch(char c) { return Key::Character(static_cast<unsigned char>(c)); }

TEST_F(LineEditorTest, TypedTextIsEchoedAtTheTrackedCursor) {
  // Puts the output on another row first, to show that the echo follows the tracked cursor and
  // takes the output position along with it.
  screen.CursorTo(4);
  EXPECT_EQ(ReadTyped("Hello world"), "Hello world");
  EXPECT_EQ(Row(7), "Hello world");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(screen.output_position(), (CellPosition{7, 11}));
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{8, 0}));
}

TEST_F(LineEditorTest, EnterAloneGivesAnEmptyLine) {
  EXPECT_EQ(Read({Enter()}), "");
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{8, 0}));
}

TEST_F(LineEditorTest, AtMost255CharactersAreTaken) {
  std::string typed;
  for (int i = 0; i < 256; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  Text line = ReadTyped(typed);
  EXPECT_EQ(line, typed.substr(0, 255));
  // Rows 7 to 9 are full, row 10 holds the last 15; the 256th is not echoed.
  EXPECT_EQ(Row(7), typed.substr(0, 80));
  EXPECT_EQ(Row(9), typed.substr(160, 80));
  EXPECT_EQ(Row(10), typed.substr(240, 15));
  // The echo stopped on row 10, so the line ends at the start of row 11.
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{11, 0}));
}

// Of the 257 characters the last two are dropped and leave nothing to erase. Backspace therefore
// removes the 255th, which makes 254, and "y" takes its place.
TEST_F(LineEditorTest, ABackspaceAfterTheLimitErasesTheLastKeptCharacter) {
  keyboard.Type(std::string(257, 'x'));
  EXPECT_EQ(Read({Backspace(), Ch('y'), Enter()}), std::string(254, 'x') + "y");
}

TEST_F(LineEditorTest, OnlyCharacters32To126AreTaken) {
  // Codes 13 and 27 arrive here as characters, not as the Enter and Escape keys, so they neither
  // end nor clear the line. Codes 32 and 126, the two ends of the accepted range, are both kept.
  keyboard.Push({Ch(31), Key::Character(127), Key::Character(128), Key::Character(200),
                 Key::Character(255), Ch('a'), Ch(3), Ch(0), Ch(13), Ch(' '), Ch('~'), Ch(27)});
  EXPECT_EQ(Read({Enter()}), "a ~");
  EXPECT_EQ(Row(7), "a ~");
}

TEST_F(LineEditorTest, BackspaceWithNothingTypedLeavesTheScreenAlone) {
  screen.CursorTo(7);
  screen.ShowText("XXXX");
  // Column 5 is the cell right behind "XXXX". Erasing must stop where the line began, or it would
  // eat into text that was already on the screen.
  EXPECT_EQ(Read({Backspace(), Key::Of(Key::Kind::kLeft), Enter()}, 8, 5), "");
  EXPECT_EQ(Row(7), "XXXX");
}

TEST_F(LineEditorTest, BackspaceAndLeftEraseOnScreen) {
  keyboard.Type("abc");
  // Left erases just as Backspace does: "abc" becomes "ab" and then "a".
  EXPECT_EQ(Read({Backspace(), Key::Of(Key::Kind::kLeft), Enter()}), "a");
  EXPECT_EQ(Row(7), "a");
  EXPECT_EQ(screen.output_position(), (CellPosition{7, 1}));
}

TEST_F(LineEditorTest, ErasingGoesBackOverAWrap) {
  keyboard.Type("ab");
  // The line starts in the last cell of row 7, so "a" goes there and "b" to row 8, column 0. The
  // two erasures must step back over the row boundary before "c" is put in the cell that held "a".
  EXPECT_EQ(Read({Backspace(), Backspace(), Ch('c'), Enter()}, 8, 80), "c");
  EXPECT_EQ(Row(7), std::string(79, ' ') + "c");
  EXPECT_EQ(Row(8), "");
  // The echo of the last column moved on to the next row, as 80 typed
  // characters do; the line ends below that.
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{9, 0}));
}

TEST_F(LineEditorTest, EightyTypedCharactersEndTwoRowsBelow) {
  EXPECT_EQ(ReadTyped(std::string(80, 'w')), std::string(80, 'w'));
  // The 80th echo has already wrapped the output to row 8. Enter moves down from there, which
  // leaves row 8 blank and the tracked cursor on row 9.
  EXPECT_EQ(screen.output_position(), (CellPosition{8, 0}));
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{9, 0}));
}

TEST_F(LineEditorTest, EscErasesEverythingTyped) {
  screen.CursorTo(7);
  screen.ShowText("before");
  keyboard.Type("abc");
  // Column 8 leaves one blank cell behind "before". Esc clears the three typed cells and nothing
  // to their left.
  EXPECT_EQ(Read({Key::Of(Key::Kind::kEscape), Enter()}, 8, 8), "");
  EXPECT_EQ(Row(7), "before");
}

TEST_F(LineEditorTest, TypingGoesOnAfterEsc) {
  keyboard.Type("abc");
  keyboard.Push(Key::Of(Key::Kind::kEscape));
  EXPECT_EQ(ReadTyped("de"), "de");
  EXPECT_EQ(Row(7), "de");
}

TEST_F(LineEditorTest, FunctionAndOtherExtendedKeysInsertNothing) {
  keyboard.Push({Ch('a'), Key::Function(1), Key::Function(12), Key::Of(Key::Kind::kOther),
                 Ch('b')});
  EXPECT_EQ(Read({Enter()}), "ab");
  EXPECT_EQ(Row(7), "ab");
}

TEST_F(LineEditorTest, EchoWrapsAfterColumn79) {
  // Column 71 is cell 70, so ten characters fill cells 70 to 79 and the other five go on at the
  // start of row 8.
  EXPECT_EQ(ReadTyped("0123456789ABCDE", 8, 71), "0123456789ABCDE");
  EXPECT_EQ(Row(7), std::string(70, ' ') + "0123456789");
  EXPECT_EQ(Row(8), "ABCDE");
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{9, 0}));
}

TEST_F(LineEditorTest, ALineEndedOnRow23ScrollsRows0To23) {
  screen.ShowText("row0\r\nrow1");
  screen.CursorTo(24);
  screen.ShowText("bottom");
  // Locate row 24 is row 23. Ending the line there would put the cursor on row 24, so rows 0 to 23
  // move up instead: "row1" goes to row 0 and "typed" to row 22. Row 24 keeps its text, unlike in
  // the teletype scroll, which moves the whole screen.
  EXPECT_EQ(ReadTyped("typed", 24, 1), "typed");
  EXPECT_EQ(Row(0), "row1");
  EXPECT_EQ(Row(22), "typed");
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(24), "bottom");
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{23, 0}));
}

TEST_F(LineEditorTest, ALineEndedOnRow22DoesNotScroll) {
  screen.ShowText("row0");
  // One row higher than the scrolling case: the cursor can still go down to row 23, so nothing
  // moves.
  EXPECT_EQ(ReadTyped("typed", 23, 1), "typed");
  EXPECT_EQ(Row(0), "row0");
  EXPECT_EQ(Row(22), "typed");
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{23, 0}));
}

// ---- Tab and Ctrl-N ------------------------------------------------------------

Key Tab() { return Key::Of(Key::Kind::kTab); }
Key ControlN() { return Key::Of(Key::Kind::kControlN); }

class DescriptionKeysTest : public ScreenTest {
 protected:
  OperatorLine Read(std::initializer_list<Key> keys, TabText tab_text = {}) {
    keyboard.Push(keys);
    screen.Locate(8, 1);
    return screen.ReadOperatorLine(tab_text);
  }
  // Tab's text, counting how often it is asked for.
  TabText Offer(std::optional<Text> text) {
    // The text is captured by value, since the function outlives this call; `this` is captured to
    // count into the fixture.
    return [this, text] {
      ++offers;
      return text;
    };
  }
  int offers = 0;
};

TEST_F(DescriptionKeysTest, TabPutsItsTextInPlaceOfWhatWasTyped) {
  keyboard.Type("abc");
  OperatorLine line = Read({Tab(), Enter()}, Offer("A chess game"));
  EXPECT_EQ(line.text, "A chess game");
  EXPECT_TRUE(line.tab_text_kept);
  EXPECT_EQ(line.end, LineEnd::kEnter);
  EXPECT_EQ(Row(7), "A chess game");
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(display.bells, 0);
}

TEST_F(DescriptionKeysTest, TabsTextCanBeEditedLikeTypedText) {
  // `kept` depends on the final text and not on whether a key was pressed: erasing the "e" and
  // typing it again counts as kept. A second Tab replaces the edited line, so its "x" is gone and
  // the text counts as kept again.
  struct Case {
    const char* what;
    std::vector<Key> after_tab;
    const char* text;
    bool kept;
  } cases[] = {
      {"a character more", {Ch('!')}, "A game!", false},
      {"one erased", {Backspace()}, "A gam", false},
      {"erased and typed back", {Backspace(), Ch('e')}, "A game", true},
      {"cleared by Esc", {Key::Of(Key::Kind::kEscape)}, "", false},
      {"Tab again after an edit", {Ch('x'), Tab()}, "A game", true},
  };
  for (const Case& c : cases) {
    // A new screen for each case gives a blank row 7, while the display and the keyboard queue are
    // shared. Each case must therefore use up its keys, which the final Enter sees to.
    Screen fresh(display, keyboard);
    keyboard.Push(Tab());
    for (Key key : c.after_tab) keyboard.Push(key);
    keyboard.Push(Enter());
    fresh.Locate(8, 1);
    OperatorLine line = fresh.ReadOperatorLine(Offer("A game"));
    EXPECT_EQ(line.text, c.text) << c.what;
    EXPECT_EQ(line.tab_text_kept, c.kept) << c.what;
    EXPECT_EQ(TrimmedRow(fresh, 7), c.text) << c.what;
  }
}

TEST_F(DescriptionKeysTest, TabWithoutATextBeepsAndChangesNothing) {
  // Covers both ways of having nothing to offer: no function at all, and a function that returns
  // no text.
  for (TabText none : {TabText{}, Offer(std::nullopt)}) {
    Screen fresh(display, keyboard);
    // The display outlives the round, so its bells are counted from here rather than from zero.
    int bells = display.bells;
    keyboard.Type("ab");
    keyboard.Push({Tab(), Ch('c'), Enter()});
    fresh.Locate(8, 1);
    OperatorLine line = fresh.ReadOperatorLine(none);
    EXPECT_EQ(line.text, "abc");
    EXPECT_FALSE(line.tab_text_kept);
    EXPECT_EQ(TrimmedRow(fresh, 7), "abc");
    EXPECT_EQ(display.bells, bells + 1);
  }
}

TEST_F(DescriptionKeysTest, TabsTextIsShownByteForByte) {
  // A description's text may hold any byte of the PC character set.
  Text text = std::string("Caf\x82 \x07 \x0d!", 9);
  OperatorLine line = Read({Tab(), Enter()}, Offer(text));
  EXPECT_EQ(line.text, text);
  // Bytes 7 and 13 take up cells like letters; through ShowText they would ring the bell and
  // return to column 0.
  EXPECT_EQ(screen.RowBytes(7).substr(0, 9), text);
  EXPECT_EQ(display.bells, 0);
}

TEST_F(DescriptionKeysTest, TabsTextIsHeldToTheLineLimit) {
  // The 300 characters are cut to the limit, so the "x" finds the line already full and is
  // dropped.
  OperatorLine line = Read({Tab(), Ch('x'), Enter()}, Offer(std::string(300, 'd')));
  EXPECT_EQ(line.text, std::string(Screen::kMaxTypedLine, 'd'));
}

TEST_F(DescriptionKeysTest, ControlNEndsTheLineToPassTheFileOver) {
  keyboard.Type("half");
  OperatorLine line = Read({ControlN()}, Offer("A game"));
  EXPECT_EQ(line.end, LineEnd::kSkip);
  EXPECT_FALSE(line.tab_text_kept);
  EXPECT_EQ(offers, 0);  // nothing is looked for without Tab
  // The cursor moves to the next row just as it does after Enter.
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{8, 0}));
  EXPECT_FALSE(screen.cursor_visible());
}

TEST_F(DescriptionKeysTest, TheInformationRowIsNeverInTheCells) {
  screen.ShowInformation("1 of 1 new in area 0");
  screen.ShowText("x");
  EXPECT_EQ(display.information, std::vector<std::string>{"1 of 1 new in area 0"});
  // Starts at row 1 because row 0 holds the "x"; the information text went to the display
  // separately.
  for (int row = 1; row < Screen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
}

// Notes what the screen looks like each time a key is asked for.
class WatchingKeyboard : public Keyboard {
 public:
  explicit WatchingKeyboard(Keyboard& keys) : keys_(keys) {}
  // Records the state before handing out the key, so each entry shows the effect of the keys
  // before it.
  Key NextKey() override {
    visible.push_back(screen->cursor_visible());
    at.push_back(screen->visible_cursor());
    return keys_.NextKey();
  }
  // Set after construction, because the screen needs a keyboard to be built and this keyboard
  // needs the screen. It must be set before the first NextKey, which uses it without a check.
  const Screen* screen = nullptr;
  std::vector<bool> visible;
  std::vector<CellPosition> at;

 private:
  Keyboard& keys_;
};

TEST_F(ScreenTest, TheCursorShowsOnlyWhileALineIsTyped) {
  WatchingKeyboard watching(keyboard);
  Screen typing_screen(display, watching);
  watching.screen = &typing_screen;
  EXPECT_FALSE(typing_screen.cursor_visible());

  keyboard.Push({Ch('a'), Ch('b'), Enter()});
  typing_screen.Locate(8, 1);
  EXPECT_EQ(typing_screen.ReadOperatorLine().text, "ab");
  EXPECT_EQ(watching.visible, (std::vector<bool>{true, true, true}));
  // Three keys give three entries: the start, then one cell further after "a" and after "b".
  EXPECT_EQ(watching.at, (std::vector<CellPosition>{{7, 0}, {7, 1}, {7, 2}}));
  EXPECT_FALSE(typing_screen.cursor_visible());
}

TEST_F(ScreenTest, WithoutAKeyboardReadingFailsWithTheCursorOff) {
  screen.Locate(8, 1);
  // No Enter follows, so the read fails once "ab" is used up. The cursor must be hidden on this
  // way out too, while the echo stays on the screen.
  keyboard.Type("ab");
  EXPECT_EQ(ErrorOf([&] { screen.ReadOperatorLine(); }), kDeviceIoError);
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_EQ(Row(7), "ab");
}

}  // namespace
}  // namespace quorvell
