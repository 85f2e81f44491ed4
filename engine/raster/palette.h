#pragma once
// A list of at most 256 colours. Colours compare as whole 32-bit words, alpha
// included.

#include <cstdint>

#include "engine/raster/pixel.h"

namespace sarn {

class CPalette {
 public:
  static constexpr int kMaxColors = 256;

  CPalette() = default;

  // Forgets every entry (the entries themselves are not cleared).
  void Clear() { count = 0; }
  // False when c is already used; otherwise appends it unless the palette is full,
  // and returns true (also when full, without appending).
  bool Add(TBpp32 c);
  // Appends c without looking for it (duplicates allowed); nothing when full.
  void AddForce(TBpp32 c);
  // First index holding c, or -1.
  int Index(TBpp32 c) const;

  TBpp32 color[kMaxColors];
  int32_t count = 0;
};

}  // namespace sarn
