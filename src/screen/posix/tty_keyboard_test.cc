#include "screen/posix/tty_keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/failure.h"

namespace quorvell {
namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal: the keyboard reads its far end, the test types into the
// near one and looks at the far end's modes.
class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    near_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (near_ < 0) GTEST_SKIP() << "no pseudo-terminals here";
    ASSERT_EQ(grantpt(near_), 0);
    ASSERT_EQ(unlockpt(near_), 0);
    far_name_ = ptsname(near_);
    // The far end's modes only stick while it is open somewhere.
    far_ = open(far_name_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(far_, 0);
    termios modes{};
    ASSERT_EQ(tcgetattr(far_, &modes), 0);
    modes.c_lflag |= ECHO | ICANON | ISIG;
    modes.c_cc[VERASE] = 0x15;  // an unusual erase key: ^U
    ASSERT_EQ(tcsetattr(far_, TCSANOW, &modes), 0);
  }
  void TearDown() override {
    if (typist_.joinable()) typist_.join();
    if (far_ >= 0) close(far_);
    if (near_ >= 0) close(near_);
  }

  termios FarModes() {
    termios modes{};
    EXPECT_EQ(tcgetattr(far_, &modes), 0);
    return modes;
  }
  bool Raw() { return (FarModes().c_lflag & ICANON) == 0; }

  // Does `act` once the keyboard has put the terminal in raw mode (typing
  // earlier would let the line discipline rewrite the bytes); gives up after
  // five seconds.
  void WhenRaw(std::function<void()> act) {
    typist_ = std::thread([this, act] {
      auto give_up = Clock::now() + std::chrono::seconds(5);
      while (!Raw() && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      raw_seen_ = FarModes();
      act();
    });
  }
  void TypeWhenRaw(std::string bytes) {
    WhenRaw([this, bytes] {
      typed_at_ = Clock::now();
      [[maybe_unused]] ssize_t written = write(near_, bytes.data(), bytes.size());
    });
  }

  int near_ = -1;
  int far_ = -1;
  std::string far_name_;
  std::thread typist_;
  termios raw_seen_{};
  Clock::time_point typed_at_;
};

TEST_F(PseudoTerminal, ReadsKeysInRawModeAndRestoresTheModesAfterEnter) {
  TtyKeyboard keyboard(far_name_);
  EXPECT_EQ(keyboard.fd(), -1);  // not opened before the first key
  TypeWhenRaw(std::string("ab\x1c\x7f\x15\x1b[D\x1bOP\t\r", 13));

  std::string kinds;
  for (;;) {
    Key key = keyboard.NextKey();
    if (key.kind == Key::Kind::kEnter) break;
    if (key.kind == Key::Kind::kCharacter) kinds += "C" + std::to_string(key.code) + " ";
    if (key.kind == Key::Kind::kBackspace) kinds += "BS ";
    if (key.kind == Key::Kind::kLeft) kinds += "Left ";
    if (key.kind == Key::Kind::kFunction) kinds += "F" + std::to_string(key.function_number) + " ";
    if (key.kind == Key::Kind::kTab) kinds += "Tab ";
    ASSERT_TRUE(Raw());
  }
  // The quit key (Ctrl-\) is an ordinary byte; ^U is this terminal's erase key.
  EXPECT_EQ(kinds, "C97 C98 C28 BS BS Left F1 Tab ");
  EXPECT_EQ(raw_seen_.c_lflag & (ECHO | ICANON), 0u);
  // The interrupt and suspend keys still send their signals, as outside a
  // prompt; the quit key sends none.
  EXPECT_NE(raw_seen_.c_lflag & ISIG, 0u);
  EXPECT_EQ(raw_seen_.c_cc[VINTR], FarModes().c_cc[VINTR]);
  EXPECT_EQ(raw_seen_.c_cc[VSUSP], FarModes().c_cc[VSUSP]);
  EXPECT_EQ(raw_seen_.c_cc[VQUIT], _POSIX_VDISABLE);

  termios after = FarModes();
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ISIG, 0u);
  EXPECT_NE(after.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_GE(keyboard.fd(), 0);
}

TEST_F(PseudoTerminal, TheInterruptKeyNeverReachesTheEditor) {
  TtyKeyboard keyboard(far_name_);
  // With no process to signal here, the terminal only drops what was typed
  // before it.
  WhenRaw([this] {
    [[maybe_unused]] ssize_t written = write(near_, "\x03", 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    written = write(near_, "x\r", 2);
  });
  EXPECT_EQ(keyboard.NextKey().code, 'x');
  EXPECT_EQ(keyboard.NextKey().kind, Key::Kind::kEnter);
}

TEST_F(PseudoTerminal, TheJobKeysAreTheTerminalsOwn) {
  TtyKeyboard keyboard(far_name_);
  termios modes = FarModes();
  modes.c_cc[VINTR] = 0x18;  // stty intr ^X
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  ASSERT_EQ(tcsetattr(far_, TCSANOW, &modes), 0);
  JobKeys keys = keyboard.TerminalJobKeys();
  EXPECT_EQ(keys.interrupt, 0x18);
  EXPECT_EQ(keys.suspend, 0);

  modes.c_lflag &= ~ISIG;  // stty -isig: neither key does anything
  ASSERT_EQ(tcsetattr(far_, TCSANOW, &modes), 0);
  keys = keyboard.TerminalJobKeys();
  EXPECT_EQ(keys.interrupt, 0);
  EXPECT_EQ(keys.suspend, 0);
}

TEST_F(PseudoTerminal, ALoneEscapeIsDecidedWithoutALongDelay) {
  TtyKeyboard keyboard(far_name_);
  TypeWhenRaw("\x1b");
  Key key = keyboard.NextKey();
  auto decided = Clock::now();
  EXPECT_EQ(key.kind, Key::Kind::kEscape);
  typist_.join();
  EXPECT_GE(decided - typed_at_, std::chrono::milliseconds(KeyDecoder::kEscapeWaitMilliseconds));
  EXPECT_LT(decided - typed_at_, std::chrono::milliseconds(500));
  // Raw mode lasts until the line ends, and the destructor ends it too.
  EXPECT_TRUE(Raw());
  keyboard.RestoreModes();
  EXPECT_FALSE(Raw());
}

TEST_F(PseudoTerminal, CtrlNEndsALineAsEnterDoes) {
  TtyKeyboard keyboard(far_name_);
  TypeWhenRaw("x\x0e");
  EXPECT_EQ(keyboard.NextKey().code, 'x');
  EXPECT_EQ(keyboard.NextKey().kind, Key::Kind::kControlN);
  EXPECT_FALSE(Raw());
}

TEST_F(PseudoTerminal, TypedAheadKeysAreKeptForTheNextLine) {
  TtyKeyboard keyboard(far_name_);
  TypeWhenRaw("x\ry\r");
  EXPECT_EQ(keyboard.NextKey().code, 'x');
  EXPECT_EQ(keyboard.NextKey().kind, Key::Kind::kEnter);
  EXPECT_FALSE(Raw());
  EXPECT_EQ(keyboard.NextKey().code, 'y');
  EXPECT_EQ(keyboard.NextKey().kind, Key::Kind::kEnter);
}

TEST_F(PseudoTerminal, AWakeWhileWaitingCallsBackAndTheWaitGoesOn) {
  int wake[2];
  ASSERT_EQ(pipe2(wake, O_NONBLOCK | O_CLOEXEC), 0);
  TtyKeyboard keyboard(far_name_);
  int wakes = 0;
  keyboard.set_wake(wake[0], [&] {
    ++wakes;
    // The screen is drawn again here; then the operator types on.
    [[maybe_unused]] ssize_t written = write(near_, "k", 1);
  });
  WhenRaw([&] {
    // Two signals in a row leave two bytes: one call back.
    [[maybe_unused]] ssize_t written = write(wake[1], "ww", 2);
  });
  EXPECT_EQ(keyboard.NextKey().code, 'k');
  EXPECT_EQ(wakes, 1);
  close(wake[0]);
  close(wake[1]);
}

TEST_F(PseudoTerminal, AHangUpWhileReadingIsADeviceError) {
  TtyKeyboard keyboard(far_name_);
  WhenRaw([this] {
    close(near_);
    near_ = -1;
  });
  try {
    keyboard.NextKey();
    FAIL() << "no error";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), kDeviceIoError);
  }
}

TEST_F(PseudoTerminal, TheBellGoesToTheTerminal) {
  TtyKeyboard keyboard(far_name_);
  keyboard.Bell();
  char heard = 0;
  ASSERT_EQ(read(near_, &heard, 1), 1);
  EXPECT_EQ(heard, '\a');
}

TEST(TtyKeyboard, NoTerminalToOpenIsError57) {
  for (const char* device : {"/nonexistent/tty", "/dev/null"}) {
    TtyKeyboard keyboard(device);
    keyboard.Bell();  // silently nothing
    try {
      keyboard.NextKey();
      FAIL() << device;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), kDeviceIoError) << device;
    }
  }
}

}  // namespace
}  // namespace quorvell
