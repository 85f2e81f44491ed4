#include "engine/draw/hard_dab_shape.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/draw/isqrt.h"

namespace sarn {

bool HardRuns(int64_t radius2, int64_t c0, int64_t dy, int xa, int xb, int& a, int& b, int& ia, int& ib) {
  // A corner X of the row's nearest edge is inside when |X| <= q = floor(sqrt(radius2
  // - dy^2 - 1)), so pixel x has one when 8 x - c0 lies in [-q - 8, q]; all its
  // corners are inside when 8 x - c0 lies in [-q', q' - 8], q' from the farthest edge.
  // floor(v / 8) and ceil(v / 8); the shift of a negative value floors.
  auto floor8 = [](int64_t v) { return v >> 3; };
  auto ceil8 = [](int64_t v) { return -((-v) >> 3); };
  const int64_t dyNear = std::min(dy * dy, (dy + 8) * (dy + 8));
  const int64_t dyFar = std::max(dy * dy, (dy + 8) * (dy + 8));
  const int64_t restOut = radius2 - dyNear;
  if (restOut <= 0 || xa >= xb) return false;
  const int64_t restIn = radius2 - dyFar;
  // Both roots at once; radius2 is below 2^31, where the truncated double root is
  // exact.
  int64_t qOut = 0;
  int64_t qIn = 0;
  ISqrtPair(restOut - 1, restIn - 1, qOut, qIn);
  const int64_t lo = std::max<int64_t>(ceil8(c0 - qOut - 8), xa);
  const int64_t hi = std::min<int64_t>(floor8(c0 + qOut), int64_t(xb) - 1);
  if (lo > hi) return false;
  a = static_cast<int>(lo);
  b = static_cast<int>(hi);
  ia = 0;
  ib = -1;
  if (restIn > 0) {
    const int64_t inLo = std::max<int64_t>(ceil8(c0 - qIn), a);
    const int64_t inHi = std::min<int64_t>(floor8(c0 + qIn - 8), b);
    if (inLo <= inHi) {
      ia = static_cast<int>(inLo);
      ib = static_cast<int>(inHi);
    }
  }
  return true;
}

namespace {

struct TShapeKey {
  int32_t radius2;
  int32_t fx8;  // the centre within its pixel, 0 .. 7
  int32_t fy8;
  int32_t subsample;
  int32_t stepX;
  int32_t stepY;
  int64_t fxS;  // the centre in sample units from the origin pixel's left edge
  int64_t fyS;
  int64_t radiusS2;
  bool operator==(const TShapeKey&) const = default;
};

struct TShapeKeyHash {
  size_t operator()(const TShapeKey& k) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
    mix(static_cast<uint32_t>(k.radius2));
    mix(static_cast<uint64_t>(k.fx8) | static_cast<uint64_t>(k.fy8) << 8 | static_cast<uint64_t>(k.subsample) << 16 |
        static_cast<uint64_t>(k.stepX) << 32 | static_cast<uint64_t>(k.stepY) << 48);
    mix(static_cast<uint64_t>(k.fxS));
    mix(static_cast<uint64_t>(k.fyS));
    mix(static_cast<uint64_t>(k.radiusS2));
    return static_cast<size_t>(h);
  }
};

// A stroke of constant size visits a thousand or so placements within a pixel
// (the supersampling grid's position and its direction among them). The shapes sit
// in a table of sets of two, the one used last first: a placement whose set is full
// replaces the other one's shape, so a long session of varying sizes holds a few MB
// at most, while the placements of one stroke rarely push each other out (as a
// table with one slot per set did for some in every stroke).
constexpr size_t kSlots = 8192;
constexpr size_t kShapeWays = 2;

// One cache line each, so that a lookup reads one line per way.
struct alignas(64) TShapeSlot {
  TShapeKey key{};
  std::unique_ptr<THardDabShape> shape;
};

std::unique_ptr<THardDabShape> BuildShape(int32_t cx8, int32_t cy8, int32_t radius2, CCircleSampler& sampler) {
  auto shape = std::make_unique<THardDabShape>();
  const int32_t ox = cx8 >> 3;
  const int32_t oy = cy8 >> 3;
  const auto r8 = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(radius2))));
  // Every pixel with a corner inside lies in these rows and columns (see HardRuns).
  const int32_t y0 = ((cy8 - r8 - 8) >> 3) - 1;
  const int32_t y1 = ((cy8 + r8) >> 3) + 1;
  const int32_t xa = ((cx8 - r8 - 8) >> 3) - 2;
  const int32_t xb = ((cx8 + r8) >> 3) + 3;
  shape->top = y0 - oy;
  shape->rows.resize(static_cast<size_t>(y1 - y0 + 1));
  for (int32_t y = y0; y <= y1; ++y) {
    THardDabRow& row = shape->rows[static_cast<size_t>(y - y0)];
    int a = 0, b = -1, ia = 0, ib = -1;
    if (!HardRuns(radius2, cx8, int64_t(8) * y - cy8, xa, xb, a, b, ia, ib)) continue;
    row.a = a - ox;
    row.b = b - ox;
    row.ia = ia - ox;
    row.ib = ib - ox;
    row.offset = static_cast<int32_t>(shape->counts.size());
    shape->counts.resize(shape->counts.size() + static_cast<size_t>(b - a + 1), 0);
    sampler.SetRow(y);
    uint16_t* counts = shape->counts.data() + row.offset;
    for (int x = a; x <= b; ++x) {
      if (ia <= ib && x >= ia && x <= ib) continue;  // wholly inside: never counted
      counts[x - a] = static_cast<uint16_t>(sampler.RimCount(x));
    }
  }
  return shape;
}

std::vector<TShapeSlot>& Slots() {
  thread_local std::vector<TShapeSlot> slots(kSlots);
  return slots;
}

// The bytes the thread's kept shapes hold at most.
int64_t& KeptBytes() {
  thread_local int64_t bytes = 0;
  return bytes;
}

// A shape's largest size: its runs, counts and stamp, and a block of the widest rows.
int64_t ShapeBytes(const THardDabShape& shape) {
  return static_cast<int64_t>(sizeof(THardDabShape) + shape.rows.size() * (sizeof(THardDabRow) + kHardBlockMaxWidth) +
                              shape.counts.size() * (sizeof(uint16_t) + 1) + kStampPad);
}

// The first slot of the key's set.
TShapeSlot* ShapeSetOf(const TShapeKey& key) {
  return Slots().data() + (TShapeKeyHash()(key) % (kSlots / kShapeWays)) * kShapeWays;
}

// The slot holding the key's shape, moved to the front of its set; null when none
// does.
TShapeSlot* KeptInSet(TShapeSlot* set, const TShapeKey& key) {
  if (set[0].shape && set[0].key == key) return set;
  if (set[1].shape && set[1].key == key) {
    std::swap(set[0], set[1]);
    return set;
  }
  return nullptr;
}

TShapeKey KeyOf(int32_t cx8, int32_t cy8, int32_t radius2, int64_t cxS, int64_t cyS, int64_t radiusS2,
                int subsample, int stepX, int stepY) {
  const int32_t ox = cx8 >> 3;
  const int32_t oy = cy8 >> 3;
  return TShapeKey{radius2,   cx8 - 8 * ox, cy8 - 8 * oy,          subsample,
                   stepX,     stepY,        cxS - int64_t(subsample) * ox, cyS - int64_t(subsample) * oy,
                   radiusS2};
}

// Lays the stamp out as the shape's block (see THardDabShape).
void MakeBlock(THardDabShape& shape) {
  shape.blockWidth = 0;
  shape.blockRows = 0;
  shape.blockSpan = 0;
  shape.block.clear();
  int32_t first = -1, last = -1, left = 0, right = -1;
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    const THardDabRow& row = shape.rows[j];
    if (row.a > row.b) continue;
    if (first < 0) {
      first = static_cast<int32_t>(j);
      left = row.a;
      right = row.b;
    }
    last = static_cast<int32_t>(j);
    left = std::min(left, row.a);
    right = std::max(right, row.b);
  }
  if (first < 0) return;
  const int32_t span = right - left + 1;
  if (span > kHardBlockMaxWidth) return;
  // Whole 16-byte steps of the rows' vectors.
  const int32_t width = (span + 15) & ~15;
  shape.blockTop = shape.top + first;
  shape.blockLeft = left;
  shape.blockRows = last - first + 1;
  shape.blockSpan = span;
  shape.blockWidth = width;
  shape.block.assign(static_cast<size_t>(shape.blockRows) * static_cast<size_t>(width), 0);
  for (int32_t j = first; j <= last; ++j) {
    const THardDabRow& row = shape.rows[static_cast<size_t>(j)];
    if (row.a > row.b) continue;
    std::copy_n(shape.stamp.data() + row.offset, row.b - row.a + 1,
                shape.block.data() + static_cast<size_t>(j - first) * width + (row.a - left));
  }
}

}  // namespace

const THardDabShape* HardDabShape(int32_t cx8, int32_t cy8, int32_t radius2, int64_t cxS, int64_t cyS,
                                  int64_t radiusS2, int subsample, int stepX, int stepY, CCircleSampler& sampler) {
  if (radius2 <= 0 || radius2 > kHardShapeMaxR8 * kHardShapeMaxR8) return nullptr;
  if (sampler.SamplesPerPixel() > 65535) return nullptr;
  const TShapeKey key = KeyOf(cx8, cy8, radius2, cxS, cyS, radiusS2, subsample, stepX, stepY);
  TShapeSlot* set = ShapeSetOf(key);
  if (TShapeSlot* kept = KeptInSet(set, key)) return kept->shape.get();
  std::unique_ptr<THardDabShape> shape = BuildShape(cx8, cy8, radius2, sampler);
  shape->keptBytes = ShapeBytes(*shape);
  int64_t& kept = KeptBytes();
  // The one used longer ago makes room, the new shape goes in front.
  if (set[1].shape) kept -= set[1].shape->keptBytes;
  if (kept + shape->keptBytes > kHardShapeBudget) {
    // Many sizes in one session: the table starts over rather than grow.
    for (TShapeSlot& slot : Slots()) slot = TShapeSlot{};
    kept = 0;
  } else {
    std::swap(set[0], set[1]);
  }
  kept += shape->keptBytes;
  set[0].key = key;
  set[0].shape = std::move(shape);
  return set[0].shape.get();
}

THardDabShape* KeptHardDabShape(int32_t cx8, int32_t cy8, int32_t radius2, int64_t cxS, int64_t cyS,
                                int64_t radiusS2, int subsample, int stepX, int stepY) {
  // Only shapes that passed the limits of HardDabShape are kept, so a match needs
  // no other test.
  if (radius2 <= 0 || radius2 > kHardShapeMaxR8 * kHardShapeMaxR8) return nullptr;
  const TShapeKey key = KeyOf(cx8, cy8, radius2, cxS, cyS, radiusS2, subsample, stepX, stepY);
  TShapeSlot* kept = KeptInSet(ShapeSetOf(key), key);
  return kept ? kept->shape.get() : nullptr;
}

int64_t KeptHardDabShapeBytes() { return KeptBytes(); }

const uint8_t* HardDabStamp(const THardDabShape* shape, int64_t key, int inside, const uint8_t* strength) {
  // The kept shapes belong to their thread's table, so their weights may change here.
  auto* kept = const_cast<THardDabShape*>(shape);
  if (kept->stampKey != key) {
    // No stamp while it is remade: one that runs out of memory part way is remade
    // by the next dab rather than taken for the last key's.
    kept->stampKey = -1;
    kept->stamp.assign(kept->counts.size() + kStampPad, 0);
    for (const THardDabRow& row : kept->rows) {
      for (int32_t x = row.a; x <= row.b; ++x) {
        const size_t i = static_cast<size_t>(row.offset + x - row.a);
        const bool whole = row.ia <= row.ib && x >= row.ia && x <= row.ib;
        kept->stamp[i] = static_cast<uint8_t>(whole ? inside : strength[kept->counts[i]]);
      }
    }
    MakeBlock(*kept);
    kept->stampKey = key;
  }
  return kept->stamp.data();
}

}  // namespace sarn
