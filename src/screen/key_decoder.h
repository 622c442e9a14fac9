// Turns the bytes a terminal sends into the keys the line editor knows,
// without touching a terminal: bytes and "nothing came in time" are fed in.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "screen/keys.h"

namespace quorvell {

class KeyDecoder {
 public:
  // How long a lone ESC waits for the rest of an escape sequence.
  static constexpr int kEscapeWaitMilliseconds = 50;

  // `erase` is the terminal's own erase character (besides DEL and ^H);
  // 0 when it has none.
  explicit KeyDecoder(unsigned char erase = 0) : erase_(erase) {}

  void set_erase(unsigned char erase) { erase_ = erase; }

  void Feed(unsigned char byte);
  // No byte came within kEscapeWaitMilliseconds: whatever is pending is
  // decided as it stands (a lone ESC is the Esc key).
  void Timeout();

  // True while bytes of an unfinished escape sequence are held; the reader
  // then waits only kEscapeWaitMilliseconds before calling Timeout().
  bool waiting() const { return state_ != State::kGround; }

  // The oldest decoded key not taken yet.
  std::optional<Key> Take();

 private:
  enum class State {
    kGround,
    kEscape,          // ESC seen
    kControl,         // ESC [ and parameters
    kConsoleFunction, // ESC [ [ (the Linux console's F1 to F5)
    kSingleShift,     // ESC O
  };

  void FeedGround(unsigned char byte);
  // Keeps a parameter or intermediate byte, up to a bound.
  void CollectParameter(unsigned char byte);
  void FinishControl(unsigned char final_byte);
  void FinishSingleShift(unsigned char final_byte);
  void Emit(Key key) { keys_.push_back(key); }
  void EndSequence(Key key);

  unsigned char erase_;
  State state_ = State::kGround;
  std::string parameters_;
  bool parameters_overflowed_ = false;
  std::deque<Key> keys_;
};

}  // namespace quorvell
