/*
 * Owns up to 32 tips, one per slot, and hands them out by index, at random or in turn. Slot 0 is
 * created by the constructor, and Clear never frees it. SafeSM is the shared path: it clamps the
 * index, falls back to slot 0 for empty slots and reports z from GetZ.
 */
#include "engine/brush/stroke_material_multi.h"

#include <algorithm>
#include <new>

#include "platform/random.h"

namespace sarn {

CStrokeMaterialMulti::CStrokeMaterialMulti() { slot_[0] = std::make_unique<CStrokeMaterial>(); }

CStrokeMaterialMulti::~CStrokeMaterialMulti() = default;

void CStrokeMaterialMulti::Clear() {
  for (int i = 1; i < kSlots; ++i) slot_[i].reset();
}

int CStrokeMaterialMulti::Num() const {
  int n = 0;
  for (const auto& s : slot_) n += s ? 1 : 0;
  return n;
}

bool CStrokeMaterialMulti::Set(const CImage32* image, int i) {
  if (i < 0 || i >= kSlots) return false;
  // Uses nothrow, so running out of memory returns false and leaves the slot unchanged.
  auto tip = std::unique_ptr<CStrokeMaterial>(new (std::nothrow) CStrokeMaterial());
  if (!tip) return false;
  const bool ok = tip->Set(image);
  // The slot is replaced even when tip->Set failed, and then holds the 1 x 1 tip.
  slot_[i] = std::move(tip);
  return ok;
}

CStrokeMaterial* CStrokeMaterialMulti::Slot(int i) const {
  return (i >= 0 && i < kSlots) ? slot_[i].get() : nullptr;
}

double CStrokeMaterialMulti::GetZ(int i) const {
  const CStrokeMaterial* tip = Slot(i);
  if (!tip) return 1.0;
  int m = 1;
  for (const auto& s : slot_) {
    // m starts at 1 so the division can never be by zero. Example: tips of 10x10 and 40x40 give
    // the small one (10+10)/80 = 0.25.
    if (s) m = std::max(m, s->width + s->height);
  }
  return static_cast<double>(tip->width + tip->height) / m;
}

CStrokeMaterial* CStrokeMaterialMulti::SafeSM(int i, double* z) const {
  if (i < 0 || i >= kSlots) i = 0;
  if (!slot_[i]) i = 0;
  if (z) *z = GetZ(i);
  return slot_[i].get();
}

CStrokeMaterial* CStrokeMaterialMulti::RandomSM(double* z) const {
  // The index falls in 0..Num-1. When the present slots are not contiguous, an empty slot in that
  // range gives slot 0.
  return SafeSM(Rand() % std::max(1, Num()), z);
}

CStrokeMaterial* CStrokeMaterialMulti::OrderSM(double* z) {
  // A negative counter (after wrapping) would pick a negative slot; SafeSM maps it to 0.
  CStrokeMaterial* tip = SafeSM(order % std::max(1, Num()), z);
  // Incremented as unsigned, so the counter wraps instead of hitting signed overflow.
  order = static_cast<int>(static_cast<unsigned>(order) + 1u);
  return tip;
}

}  // namespace sarn
