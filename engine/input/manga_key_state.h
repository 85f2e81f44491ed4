#pragma once
// The temporary tool meanings of held keys on a canvas: selection add and subtract,
// brush-size drag, eraser, layer pick, hand move and rotate, colour pick, zoom and
// straight lines. Each meaning is a fixed key combination that holds only while no
// other key is down; the keys are read from the canvas's key history.

#include <cstdint>

namespace sarn {

class CKeySequence;

class CMangaKeyState {
 public:
  static constexpr uint16_t kShift = 0x10;
  static constexpr uint16_t kCtrl = 0x11;
  static constexpr uint16_t kAlt = 0x12;
  static constexpr uint16_t kEsc = 0x1B;
  static constexpr uint16_t kNonConvert = 0x1D;
  static constexpr uint16_t kSpace = 0x20;
  static constexpr uint16_t kA = 0x41;
  static constexpr uint16_t kZ = 0x5A;

  explicit CMangaKeyState(const CKeySequence* keys = nullptr) : sequence(keys) {}

  bool OnSelectAdd() const;
  bool OnSelectSub() const;
  bool OnSelectInv() const;
  bool OnSelectNew() const;
  bool OnSelectable() const;
  bool OnPenSize() const;
  bool OnEraser() const;
  bool OnActive() const;
  bool OnHandMove() const;
  bool OnHandRot() const;
  bool OnSpoit() const;
  bool OnStampGet() const;
  bool OnZoomIn() const;
  bool OnZoomOut() const;
  bool OnStraightBrush() const;
  // Esc is down right now (the live keyboard, not the history).
  bool AtClearPoints() const;

  // The canvas's key history (not owned); without one no key counts as held.
  const CKeySequence* sequence = nullptr;

 private:
  bool Just(uint16_t key) const;
  bool Just(uint16_t a, uint16_t b) const;
  bool Just(uint16_t a, uint16_t b, uint16_t c) const;
  bool None() const;
};

}  // namespace sarn
