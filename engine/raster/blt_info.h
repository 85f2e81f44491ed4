#pragma once
// The descriptors of a blit (CBltInfo) and of a span fill (CFillInfo). Callers
// build them on the stack, set what they need and hand them to the row kernels,
// which only read them.

#include <cstdint>

#include "engine/raster/blt_type.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"

namespace sarn {

// P is the destination pixel type: TBpp32, TBpp8 or TBpp1.
template <class P>
struct CBltInfo {
  TBltType type = kBltCopy;
  uint8_t opacity = 255;
  P key{};       // colour key of code 25 (32-bit: the whole word is compared)
  P color{};     // the colour painted by coverage sources (8-bit, 1-bit, masks)
  P reserved{};  // carried along; nothing reads it
  // Stretched blits: start the 16.16 source positions 1/128 pixel further on.
  bool subStep = false;
  // Row buffer of a tiled image used by the blit: -1 the shared one, i >= 0 line cache i.
  int32_t cacheIndex = -1;
  // Destination area written, gathered by the tiled-to-flat blits.
  NRECT changed;
  // 256 entries, for code 26.
  const P* palette = nullptr;
};

// Fill modes of CFillInfo::mode.
constexpr int32_t kFillSet = 0;
constexpr int32_t kFillBlend = 1;    // keep the destination alpha
constexpr int32_t kFillBlendDA = 2;  // onto a destination with its own alpha
constexpr int32_t kFillAnd = 3;      // 1-bit rows only
constexpr int32_t kFillOr = 4;       // 1-bit rows only
constexpr int32_t kFillXor = 5;      // 1-bit rows only
constexpr int32_t kFillMax = 6;      // 8-bit rows only

// P is the pixel type of the filled row. Callers set all three fields.
template <class P>
struct CFillInfo {
  int32_t mode = kFillSet;
  uint8_t opacity = 255;
  P color{};
};

}  // namespace sarn
