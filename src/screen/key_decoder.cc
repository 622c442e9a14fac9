/*
 * Decodes terminal input one byte at a time with a small state machine. Feed sends each byte to
 * the rule for the current state; a sequence ends in EndSequence, which queues one key and returns
 * to the ground state, and Take hands the keys out in order. A byte that cannot belong to the
 * pending sequence ends it and is then decoded afresh. Timeout settles a sequence that stays
 * unfinished.
 */
#include "screen/key_decoder.h"

namespace quorvell {

namespace {

constexpr unsigned char kEscapeByte = 27;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kControlH = 8;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kTabByte = 9;
constexpr unsigned char kControlNByte = 14;
// Longer parameter strings than any key sends are not kept.
constexpr std::size_t kMaxParameters = 16;

bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// ESC [ n ~ as xterm, the VT220 and the Linux console number F1 to F12.
int FunctionOfTildeCode(const std::string& parameters) {
  if (parameters.empty() || parameters.size() > 2) return 0;
  int code = 0;
  for (char c : parameters) {
    if (c < '0' || c > '9') return 0;
    code = code * 10 + (c - '0');
  }
  // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 gives F5, 17
  // gives F6, 21 gives F10 and 23 gives F11. A result of 0 means no function key.
  if (code >= 11 && code <= 15) return code - 10;
  if (code >= 17 && code <= 21) return code - 11;
  if (code == 23 || code == 24) return code - 12;
  return 0;
}

}  // namespace

std::optional<Key> KeyDecoder::Take() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// The return to the ground state must come before a caller feeds the same byte again, or that byte
// would meet the old state once more.
void KeyDecoder::EndSequence(Key key) {
  Emit(key);
  state_ = State::kGround;
}

void KeyDecoder::FeedGround(unsigned char byte) {
  if (byte == kEscapeByte) {
    state_ = State::kEscape;
  } else if (byte == kCarriageReturn) {
    // Only Enter ends a line; Ctrl-J (LF) is one more ignored control code.
    Emit(Key::Of(Key::Kind::kEnter));
  } else if (byte == kDelete || byte == kControlH || (erase_ != 0 && byte == erase_)) {
    Emit(Key::Of(Key::Kind::kBackspace));
  } else if (byte == kTabByte) {
    Emit(Key::Of(Key::Kind::kTab));
  } else if (byte == kControlNByte) {
    Emit(Key::Of(Key::Kind::kControlN));
  } else {
    Emit(Key::Character(byte));
  }
}

void KeyDecoder::Feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      FeedGround(byte);
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kControl : State::kSingleShift;
        parameters_.clear();
        parameters_overflowed_ = false;
      } else {
        // Esc typed just before another key (quickly, or both arriving in
        // one packet over a network): both count, in order.
        EndSequence(Key::Of(Key::Kind::kEscape));
        FeedGround(byte);
      }
      return;
    case State::kControl:
      // This test must come first, since '[' is itself in the range of final bytes and would end
      // the sequence.
      if (byte == '[' && parameters_.empty() && !parameters_overflowed_) {
        state_ = State::kConsoleFunction;
      } else if (IsParameterOrIntermediate(byte)) {
        CollectParameter(byte);
      } else if (IsFinal(byte)) {
        FinishControl(byte);
      } else {
        // ESC [ followed by a carriage return gives kOther, then Enter.
        EndSequence(Key::Of(Key::Kind::kOther));
        Feed(byte);
      }
      return;
    case State::kConsoleFunction:
      if (byte >= 'A' && byte <= 'E') {
        EndSequence(Key::Function(byte - 'A' + 1));
      } else {
        EndSequence(Key::Of(Key::Kind::kOther));
        // A final byte belongs to the unknown sequence and is dropped with it.
        if (!IsFinal(byte)) Feed(byte);
      }
      return;
    case State::kSingleShift:
      if (IsParameterOrIntermediate(byte)) {
        CollectParameter(byte);
      } else if (IsFinal(byte)) {
        FinishSingleShift(byte);
      } else {
        EndSequence(Key::Of(Key::Kind::kOther));
        Feed(byte);
      }
      return;
  }
}

void KeyDecoder::CollectParameter(unsigned char byte) {
  // Beyond 16 bytes the sequence is still read to its final byte, so the excess is not taken for
  // typing; the flag makes it end as kOther.
  if (parameters_.size() < kMaxParameters)
    parameters_.push_back(static_cast<char>(byte));
  else
    parameters_overflowed_ = true;
}

void KeyDecoder::FinishControl(unsigned char final_byte) {
  // ESC [ D and ESC [ 1 D are both Left, while ESC [ 1;5 D ends as kOther.
  bool plain = !parameters_overflowed_ && (parameters_.empty() || parameters_ == "1");
  if (plain && final_byte == 'D') return EndSequence(Key::Of(Key::Kind::kLeft));
  if (!parameters_overflowed_ && final_byte == '~') {
    if (int function = FunctionOfTildeCode(parameters_)) return EndSequence(Key::Function(function));
  }
  EndSequence(Key::Of(Key::Kind::kOther));
}

void KeyDecoder::FinishSingleShift(unsigned char final_byte) {
  if (parameters_.empty() && !parameters_overflowed_) {
    // 'P' to 'S' give F1 to F4, so 'R' is F3. With any parameter the key is kOther.
    if (final_byte >= 'P' && final_byte <= 'S') return EndSequence(Key::Function(final_byte - 'P' + 1));
    if (final_byte == 'D') return EndSequence(Key::Of(Key::Kind::kLeft));
  }
  EndSequence(Key::Of(Key::Kind::kOther));
}

void KeyDecoder::Timeout() {
  if (state_ == State::kGround) return;
  // After ESC [ and silence the result is kOther, and the '[' is not typed.
  EndSequence(Key::Of(state_ == State::kEscape ? Key::Kind::kEscape : Key::Kind::kOther));
}

}  // namespace quorvell
