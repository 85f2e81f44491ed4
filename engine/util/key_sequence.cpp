#include "engine/util/key_sequence.h"

#include <algorithm>

#include "engine/util/string_util.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"

namespace sarn {
namespace {

// The keys whose live state decides that the keyboard is idle, in the order they
// are asked: letters, digits, editing and modifier keys, arrows, keypad plus and
// minus, the Japanese non-convert key, page keys and F1 to F10.
std::vector<uint16_t> TrackedKeys() {
  std::vector<uint16_t> keys;
  for (uint16_t k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
  for (uint16_t k = '0'; k <= '9'; ++k) keys.push_back(k);
  const uint16_t rest[] = {0x08, 0x09, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x1B, 0x20, 0x25,
                           0x26, 0x27, 0x28, 0x2D, 0x2E, 0x6B, 0x6D, 0x1D, 0x21, 0x22};
  keys.insert(keys.end(), std::begin(rest), std::end(rest));
  for (uint16_t k = 0x70; k <= 0x79; ++k) keys.push_back(k);
  return keys;
}

}  // namespace

CKeySequence::CKeySequence() : states(kSlots), events(kSlots) { Clear(); }

void CKeySequence::Clear() {
  pos = 0;
  for (TKeyState& s : states) s.fill(0);
  std::fill(events.begin(), events.end(), TKeyEvent{});
}

int CKeySequence::Index(int n) const {
  // 64-bit so that any n (also negative) gives a slot of the ring.
  const int64_t i = (int64_t(pos) - 1 - n) % kSlots;
  return static_cast<int>(i < 0 ? i + kSlots : i);
}

bool CKeySequence::Record(uint16_t key, bool down) {
  const uint8_t code = static_cast<uint8_t>(key & 0xFF);
  TKeyState next = Current();
  if ((next[code] != 0) == down) return false;  // nothing changes: a repeat, or not down
  next[code] = down ? 1 : 0;
  states[pos] = next;
  events[pos] = TKeyEvent{code, down, NTick()};
  pos = (pos + 1) % kSlots;
  return true;
}

bool CKeySequence::OnKeyDown(uint16_t key) { return Record(key, true); }

bool CKeySequence::OnKeyUp(uint16_t key) { return Record(key, false); }

const uint8_t* CKeySequence::KeyState(int n) const { return states[Index(n)].data(); }

void CKeySequence::GetKey(uint16_t* key, bool* down, uint64_t* tick, int n) const {
  const TKeyEvent& e = events[Index(n)];
  if (key) *key = e.key;
  if (down) *down = e.down;
  if (tick) *tick = e.tick;
}

bool CKeySequence::UniqueDownUp(uint16_t key, uint64_t* ms) const {
  const TKeyEvent& up = events[Index(0)];
  const TKeyEvent& press = events[Index(1)];
  if (up.down || up.key != key || !press.down || press.key != key) return false;
  // The tick is a 32-bit counter that wraps; a hold across the wrap is still short.
  const uint64_t held = up.tick >= press.tick ? up.tick - press.tick : (up.tick - press.tick) & 0xFFFFFFFFu;
  if (ms) *ms = held;
  return true;
}

bool CKeySequence::JustKeydown(const std::vector<uint16_t>& keys) const {
  const TKeyState& s = Current();
  size_t down = 0;
  for (int k = 0; k < kKeys; ++k) {
    if (!s[k]) continue;
    if (std::find(keys.begin(), keys.end(), static_cast<uint16_t>(k)) == keys.end()) return false;
    ++down;
  }
  return down == keys.size();
}

bool CKeySequence::JustKeydown(uint16_t key) const {
  if (key >= kKeys) return false;
  const TKeyState& s = Current();
  if (!s[key]) return false;
  return std::count_if(s.begin(), s.end(), [](uint8_t b) { return b != 0; }) == 1;
}

bool CKeySequence::NoKeydown() const {
  const TKeyState& s = Current();
  return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; });
}

bool CKeySequence::NoKeydownRT() const {
  static const std::vector<uint16_t> kTracked = TrackedKeys();
  for (uint16_t k : kTracked) {
    if (IsKeydown(k)) return false;
  }
  return true;
}

std::string CKeySequence::String() const {
  const TKeyState& s = Current();
  std::string out;
  for (int k = 0; k < kKeys; ++k) {
    if (!s[k]) continue;
    out += IntToString(k);
    out += ',';
  }
  return out;
}

}  // namespace sarn
