#pragma once
// Up to 32 bitmap tips for the bitmap, scatter and pattern brushes, handed out in
// turn, at random or by index, each with its size relative to the largest tip.
// Slot 0 always holds a tip, so there is at least one.

#include <memory>

#include "engine/brush/stroke_material.h"

namespace sarn {

class CStrokeMaterialMulti {
 public:
  static constexpr int kSlots = 32;

  // Counter for handing the tips out in turn.
  int order = 0;

  CStrokeMaterialMulti();
  CStrokeMaterialMulti(const CStrokeMaterialMulti&) = delete;
  CStrokeMaterialMulti& operator=(const CStrokeMaterialMulti&) = delete;
  ~CStrokeMaterialMulti();

  // Frees the tips in slots 1..31; slot 0 keeps its image.
  void Clear();
  // The number of present tips (at least 1).
  int Num() const;
  // Replaces the tip in slot i (0..31; other indices are ignored) by a new tip made
  // from image. False when ignored or the tip could not be made from the image.
  bool Set(const CImage32* image, int i);
  // The tip in slot 0.
  CStrokeMaterial* SM() const { return slot_[0].get(); }
  // The tip in slot i, or null.
  CStrokeMaterial* Slot(int i) const;
  // (width + height of the tip) / the largest width + height of all tips; 1.0 when i
  // is outside 0..31 or the slot is empty.
  double GetZ(int i) const;
  // Slot i, indices outside 0..31 taken as 0 and an empty slot replaced by slot 0;
  // its z goes to *z (may be null).
  CStrokeMaterial* SafeSM(int i, double* z) const;
  // A tip chosen by the engine's random generator.
  CStrokeMaterial* RandomSM(double* z) const;
  // The tips in turn: slot (order mod Num), then order counts up.
  CStrokeMaterial* OrderSM(double* z);

 private:
  std::unique_ptr<CStrokeMaterial> slot_[kSlots];
};

}  // namespace sarn
