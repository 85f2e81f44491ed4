#pragma once
// The last 64 key transitions of a canvas window, each with the set of keys down
// after it and the tick at which it happened. Key codes are Windows virtual-key
// numbers (0 to 255); auto-repeated presses leave no trace.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

struct TKeyEvent {
  uint16_t key = 0;   // virtual-key code, 0 to 255
  bool down = false;  // true for a press, false for a release
  uint64_t tick = 0;  // NTick at the transition
};

class CKeySequence {
 public:
  static constexpr int kSlots = 64;
  static constexpr int kKeys = 256;
  using TKeyState = std::array<uint8_t, kKeys>;

  CKeySequence();

  // Empties the ring: no key down, every record zero, pos 0.
  void Clear();

  // Records a press of key (its low 8 bits); false for a key that is already
  // down (an auto-repeat), which records nothing.
  bool OnKeyDown(uint16_t key);
  // Records a release; false when the key was not down, which records nothing.
  bool OnKeyUp(uint16_t key);

  // The 256 key bytes (1 = down) after the transition n steps back (0 = now).
  const uint8_t* KeyState(int n) const;
  // The slot of the transition n steps back: (pos - 1 - n) mod 64, never negative.
  int Index(int n) const;
  // The record n steps back; null pointers are skipped.
  void GetKey(uint16_t* key, bool* down, uint64_t* tick, int n) const;

  // True when the latest transition releases key and the one before pressed it;
  // *ms then receives how long it was held.
  bool UniqueDownUp(uint16_t key, uint64_t* ms) const;
  // True when the keys down now are exactly the listed ones (no key twice).
  bool JustKeydown(const std::vector<uint16_t>& keys) const;
  // True when key is the only key down now.
  bool JustKeydown(uint16_t key) const;
  // True when no key is down in the recorded state.
  bool NoKeydown() const;
  // True when none of the tracked keys is down in the live keyboard state.
  bool NoKeydownRT() const;
  // The codes of the keys down now, ascending, each followed by a comma ("16,65,").
  std::string String() const;

  int pos = 0;
  std::vector<TKeyState> states;
  std::vector<TKeyEvent> events;

 private:
  const TKeyState& Current() const { return states[Index(0)]; }
  bool Record(uint16_t key, bool down);
};

}  // namespace sarn
