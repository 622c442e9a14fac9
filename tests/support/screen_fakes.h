// A display and a keyboard for unit tests: the display counts what it is
// asked to do and can be made to fail; the keyboard plays a script of keys.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace quorvell {

// Lets test failures show a cell position as (row, column).
inline void PrintTo(const CellPosition& position, std::ostream* out) {
  *out << "(" << position.row << ", " << position.column << ")";
}

}  // namespace quorvell

namespace quorvell::testing {

class FakeDisplay : public Display {
 public:
  void Refresh(const Screen& screen) override {
    ++refreshes;
    if (on_refresh) on_refresh(screen);
  }
  void Bell() override { ++bells; }
  void ShowInformation(std::string_view text) override {
    information.emplace_back(text);
    if (on_information) on_information(text);
  }

  // Called on every refresh; a test raises a Failure from it to make the
  // display fail at the moment it chooses.
  std::function<void(const Screen&)> on_refresh;
  std::function<void(std::string_view)> on_information;
  int refreshes = 0;
  int bells = 0;
  // Each information row shown, in order (empty when it was taken away).
  std::vector<std::string> information;
};

// Plays its keys in order; once they are used up it raises error 57, as the
// real keyboard does when there is no terminal.
class ScriptedKeyboard : public Keyboard {
 public:
  Key NextKey() override {
    if (keys_.empty()) Raise(kDeviceIoError);
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Push(Key key) { keys_.push_back(key); }
  void Push(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys); }
  void Type(std::string_view text) {
    for (char c : text) keys_.push_back(Key::Character(static_cast<unsigned char>(c)));
  }
  std::size_t left() const { return keys_.size(); }
  JobKeys TerminalJobKeys() override { return job_keys; }

  // The terminal's interrupt and suspend keys: Ctrl-C and Ctrl-Z unless set.
  JobKeys job_keys{3, 26};

 private:
  std::deque<Key> keys_;
};

}  // namespace quorvell::testing
