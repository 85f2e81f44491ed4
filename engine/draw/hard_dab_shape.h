#pragma once
// The pixel runs and rim sample counts of a hard-edged dab, kept per thread so that
// the dabs of a stroke that sit alike within their pixels share one computation.
//
// Every edge decision of a hard dab is an integer function of the centre and radius
// in 1/8 pixel and in sample units (cx8, cy8, int(8 r), int(S cx), int(S cy), int(S
// r)). Moving the centre by whole pixels moves those by multiples of 8 and S, and the
// runs and counts move with it: so a dab's shape, taken relative to its whole-pixel
// origin (cx8 and cy8 floored to pixels), depends only on where the centre sits
// within its pixel and on the radius, and repeats along a stroke of constant size.

#include <cstdint>
#include <vector>

#include "engine/draw/circle_sampler.h"

namespace sarn {

// One row's runs relative to the origin column: [a, b] the pixels with a corner
// inside the circle (none when a > b), [ia, ib] those with all four (none when ia >
// ib); counts[offset + x - a] the samples inside for rim pixel x.
struct THardDabRow {
  int32_t a = 0;
  int32_t b = -1;
  int32_t ia = 0;
  int32_t ib = -1;
  int32_t offset = 0;
};

struct THardDabShape {
  int32_t top = 0;  // the first row, relative to the origin row
  std::vector<THardDabRow> rows;
  std::vector<uint16_t> counts;
  // The weights of the shape's pixels for the last stamp asked of it (see
  // HardDabStamp), laid out as counts and followed by kStampPad zero bytes; stampKey
  // is -1 until then.
  int64_t stampKey = -1;
  std::vector<uint8_t> stamp;
  // The same weights made with the stamp, laid out as a block that a dab inside one
  // tile reads row after row: blockRows rows of blockWidth (16 to 64, a multiple of 16) bytes,
  // the first at row blockTop and column blockLeft relative to the origin, 0 where
  // the runs do not reach; the runs span blockSpan columns from blockLeft.
  // blockWidth is 0 when they span more than 64 (or nothing).
  int32_t blockTop = 0;
  int32_t blockLeft = 0;
  int32_t blockRows = 0;
  int32_t blockSpan = 0;
  int32_t blockWidth = 0;
  std::vector<uint8_t> block;
  int64_t keptBytes = 0;  // counted against kHardShapeBudget while kept
};

// The widest block a shape keeps.
constexpr int32_t kHardBlockMaxWidth = 64;

// Zero bytes after a stamp's last weight, so that a 16-byte read from any pixel of
// it stays inside.
constexpr size_t kStampPad = 16;

// The runs of one row of a hard-edged dab within [xa, xb): [a, b] holds the pixels
// with at least one corner inside the circle, [ia, ib] (empty when ia > ib) those
// with all four, which is a part of [a, b]. False when no pixel has a corner inside.
// c0 places the left corner of pixel x at 8 x - c0 from the centre, dy is the row's
// top edge; all in 1/8 pixel.
bool HardRuns(int64_t radius2, int64_t c0, int64_t dy, int xa, int xb, int& a, int& b, int& ia, int& ib);

// Radii in 1/8 pixel up to this have their shapes kept; larger dabs cost more to
// keep than they repeat. Up to this radius a shape's weights fit the 64-byte rows of
// its block, so a kept dab is drawn whole.
constexpr int32_t kHardShapeMaxR8 = 8 * 24;

// The most a thread's kept shapes hold, in bytes (counted as their largest size,
// block included): a table that would grow past it starts over.
constexpr int64_t kHardShapeBudget = int64_t{16} << 20;

// The bytes the calling thread's kept shapes are counted at.
int64_t KeptHardDabShapeBytes();

// The shape of the dab centred at (cx8, cy8) in 1/8 pixel with radius2 = int(8 r)^2,
// whose rims `sampler` counts (set up for this dab), relative to the origin (cx8 >>
// 3, cy8 >> 3). Null when the dab is too large to keep or its grid too fine to count
// in 16 bits. The pointer stays valid until the next call on this thread.
const THardDabShape* HardDabShape(int32_t cx8, int32_t cy8, int32_t radius2, int64_t cxS, int64_t cyS,
                                  int64_t radiusS2, int subsample, int stepX, int stepY, CCircleSampler& sampler);
// The shape HardDabShape keeps for the same dab, or null when it keeps none yet: no
// sampler is needed to ask. The grid must be clamped as the sampler clamps it.
THardDabShape* KeptHardDabShape(int32_t cx8, int32_t cy8, int32_t radius2, int64_t cxS, int64_t cyS,
                                int64_t radiusS2, int subsample, int stepX, int stepY);

// The shape's pixel weights for one strength table: `inside` for the pixels wholly
// inside, strength[count] for the rim pixels, in the layout of the counts followed
// by kStampPad zeros. key names the pair (inside, strength) to the caller's
// satisfaction (not negative); the weights are kept with the shape for the last key
// and strength is read only when they must be made. The pointer stays valid as the
// shape does.
const uint8_t* HardDabStamp(const THardDabShape* shape, int64_t key, int inside, const uint8_t* strength);

}  // namespace sarn
