// The keys the line editor understands, as the keyboard backend decodes them.
#pragma once

namespace quorvell {

struct Key {
  enum class Kind {
    kCharacter,  // any other single byte, printable or not
    kEnter,
    kBackspace,
    kLeft,
    kEscape,
    kFunction,  // F1 to F12
    kTab,
    kControlN,
    kOther,     // an extended key the editor ignores
  };
  Kind kind = Kind::kOther;
  unsigned char code = 0;    // for kCharacter
  int function_number = 0;   // 1 to 12 for kFunction

  static Key Character(unsigned char c) { return {Kind::kCharacter, c, 0}; }
  static Key Of(Kind kind) { return {kind, 0, 0}; }
  static Key Function(int n) { return {Kind::kFunction, 0, n}; }
};

// The terminal's own keys that end and stop a run (its interrupt and suspend
// characters); the terminal acts on them, the editor never sees them. 0 for
// a key the terminal does not have.
struct JobKeys {
  unsigned char interrupt = 0;
  unsigned char suspend = 0;
};

}  // namespace quorvell
