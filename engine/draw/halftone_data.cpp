#include "engine/draw/halftone_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "engine/draw/circle_info.h"
#include "engine/draw/fill_circle_flat.h"

namespace sarn {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;

constexpr std::array<int32_t, 64> kBayer8 = {
    0,  32, 8,  40, 2,  34, 10, 42,  //
    48, 16, 56, 24, 50, 18, 58, 26,  //
    12, 44, 4,  36, 14, 46, 6,  38,  //
    60, 28, 52, 20, 62, 30, 54, 22,  //
    3,  35, 11, 43, 1,  33, 9,  41,  //
    51, 19, 59, 27, 49, 17, 57, 25,  //
    15, 47, 7,  39, 13, 45, 5,  37,  //
    63, 31, 55, 23, 61, 29, 53, 21,
};

// The number of set pixels of a 1-bit image; the spare bits at the row ends are
// not pixels and are not counted.
int InkCount(const CImage1& image) {
  const int full = image.width >> 3;
  const int rest = image.width & 7;
  const unsigned restMask = (1u << rest) - 1;
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    const TBpp1* row = image.pixels + static_cast<size_t>(y) * image.stride;
    for (int i = 0; i < full; ++i) count += std::popcount(static_cast<unsigned>(row[i].v));
    if (rest) count += std::popcount(row[full].v & restMask);
  }
  return count;
}

// A clear w x h cell; false when it could not be sized.
bool MakeClearCell(CImage1& cell, int w, int h) {
  const bool ok = cell.Resize(w, h);
  cell.Fill(false);
  return ok && cell.width == w && cell.height == h;
}

// Splits a coordinate into its cell and the position inside the cell, rounding
// toward minus infinity so that negative coordinates continue the pattern.
inline void SplitCoord(int v, int size, int& cell, int& inside) {
  cell = v / size;
  inside = v - cell * size;
  if (inside < 0) {
    inside += size;
    --cell;
  }
}

// Pixel positions of a w x h cell ordered by the squared distance of their centres
// from the cell centre (nearest or farthest first), row-major order on ties.
std::vector<int> GrowOrder(int w, int h, bool farthestFirst) {
  std::vector<double> dist(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const double dx = col + 0.5 - w * 0.5;
      const double dy = row + 0.5 - h * 0.5;
      dist[static_cast<size_t>(row) * w + col] = dx * dx + dy * dy;
    }
  }
  std::vector<int> order(dist.size());
  std::iota(order.begin(), order.end(), 0);
  if (farthestFirst) {
    // The exact centre of an odd cell is never grown into.
    std::erase_if(order, [&](int i) { return dist[static_cast<size_t>(i)] <= 0.0; });
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return dist[static_cast<size_t>(a)] > dist[static_cast<size_t>(b)]; });
  } else {
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return dist[static_cast<size_t>(a)] < dist[static_cast<size_t>(b)]; });
  }
  return order;
}

void GrowCells(std::vector<CImage1>& cells, int w, int h, bool farthestFirst) {
  cells.clear();
  if (w < 1 || h < 1) return;
  const std::vector<int> order = GrowOrder(w, h, farthestFirst);
  cells.resize(static_cast<size_t>(w) * h);
  MakeClearCell(cells[0], w, h);
  for (size_t k = 1; k < cells.size(); ++k) {
    cells[k].Copy(cells[k - 1]);
    if (k - 1 < order.size()) {
      const int p = order[k - 1];
      cells[k].PixelSet(p % w, p / w, TBpp1(1));
    }
  }
}

}  // namespace

std::string HalftoneTypeName(THalftoneType type) {
  switch (type) {
    case kHalftoneCircle: return "circle";
    case kHalftoneXLine: return "xline";
    case kHalftoneYLine: return "yline";
    default: return "none";
  }
}

THalftoneType HalftoneTypeFromName(const std::string& name) {
  if (name == "circle") return kHalftoneCircle;
  if (name == "xline") return kHalftoneXLine;
  if (name == "yline") return kHalftoneYLine;
  return kHalftoneNone;
}

CHalftoneData::CHalftoneData() : order(kBayer8) { ResetLevelTables(); }

CHalftoneData::CHalftoneData(const CHalftoneData& other) : order(kBayer8) {
  ResetLevelTables();
  Copy(&other);
}

CHalftoneData& CHalftoneData::operator=(const CHalftoneData& other) {
  Copy(&other);
  return *this;
}

void CHalftoneData::ResetLevelTables() {
  for (int i = 0; i < kLevels; ++i) {
    levelLow[static_cast<size_t>(i)] = i;
    levelHigh[static_cast<size_t>(i)] = i;
    levelFrac[static_cast<size_t>(i)] = -1;
  }
}

void CHalftoneData::Copy(const CHalftoneData* other) {
  if (!other || other == this) return;
  type = other->type;
  cellWidth = other->cellWidth;
  cellHeight = other->cellHeight;
  baseCells = other->baseCells;
  cells = other->cells;
  levelLow = other->levelLow;
  levelHigh = other->levelHigh;
  levelFrac = other->levelFrac;
}

void CHalftoneData::Clear() {
  baseCells.clear();
  cells.clear();
}

void CHalftoneData::Alloc() {
  baseCells.clear();
  cells.clear();
  baseCells.resize(kLevels);
  cells.resize(kLevels);
  for (auto& c : baseCells) c.Fill(false);
  for (auto& c : cells) c.Fill(false);
}

int CHalftoneData::CellSizeFor(THalftoneType t, double lpi, int dpi) {
  // A period of dpi / 0 would never end; such settings come from document files.
  if (!(lpi > 0.0) || !std::isfinite(lpi)) lpi = kDefaultLpi;
  if (dpi <= 0) dpi = kDefaultDpi;
  const double period = dpi / lpi;
  double side = 1.0;
  switch (t) {
    case kHalftoneCircle: side = std::floor(period / kSqrt2 + 0.5); break;
    case kHalftoneXLine:
    case kHalftoneYLine: side = std::floor(period + 0.5); break;
    default: return 1;
  }
  return static_cast<int>(std::min(side, static_cast<double>(kMaxCellSize)));
}

void CHalftoneData::Create(THalftoneType t, double lpi, int dpi) {
  type = t;
  Clear();
  Alloc();
  ResetLevelTables();
  const int n = CellSizeFor(t, lpi, dpi);
  switch (t) {
    case kHalftoneCircle: CreateCircle(n); break;
    case kHalftoneXLine: CreateXLine(n); break;
    case kHalftoneYLine: CreateYLine(n); break;
    default: break;
  }
  cellWidth = cells[0].width;
  cellHeight = cells[0].height;
  // Every cell must have the size the readers index with; a cell that could not be
  // allocated leaves a screen without ink rather than a read outside a cell.
  const bool uniform = std::all_of(cells.begin(), cells.end(), [&](const CImage1& c) {
    return c.width == cellWidth && c.height == cellHeight;
  });
  if (!uniform) {
    Alloc();
    ResetLevelTables();
    cellWidth = 1;
    cellHeight = 1;
  }
}

void CHalftoneData::CreateXLine(int n) { CreateLine(n, false); }
void CHalftoneData::CreateYLine(int n) { CreateLine(n, true); }

void CHalftoneData::CreateLine(int n, bool columnMajor) {
  const int s = std::max(n, 2);
  const int area = s * s;
  for (int a = 0; a < kLevels; ++a) {
    CImage1& cell = cells[static_cast<size_t>(a)];
    MakeClearCell(cell, s, s);
    if (a == 0) continue;
    // Pixels are set in visiting order while 100 b / s^2 stays within 100 a / 256;
    // once it exceeds it, it stays exceeded since b no longer grows.
    const int limit = 100 * a / 256;
    for (int b = 0; b < area && 100 * b / area <= limit; ++b) {
      const int major = b / s;
      const int minor = b % s;
      if (columnMajor) {
        cell.PixelSet(major, minor, TBpp1(1));
      } else {
        cell.PixelSet(minor, major, TBpp1(1));
      }
    }
  }
  cells[kLevels - 1].Fill(true);
  InterporateCells();
}

void CHalftoneData::CreateCircle(int n) {
  n = std::max(n, 2);
  const bool large = n * n >= 256;
  if (large) {
    CreateCircle_1(n);
  } else {
    CreateCircle_2(n);
  }
  for (int i = 0; i < kLevels; ++i) {
    CImage1& cell = cells[static_cast<size_t>(i)];
    if (large && i >= 128) {
      // The upper half of a large screen is the lower half turned inside out: the
      // clear disc shrinks as the dot grew.
      cell.Copy(baseCells[static_cast<size_t>(255 - i)]);
      const size_t bytes = static_cast<size_t>(cell.height) * cell.stride;
      for (size_t b = 0; b < bytes; ++b) cell.pixels[b].v = static_cast<uint8_t>(~cell.pixels[b].v);
    } else {
      cell.Copy(baseCells[static_cast<size_t>(i)]);
    }
  }
  InterporateCells();
}

void CHalftoneData::CreateCircle_2(int n) {
  std::vector<CImage1> work;
  const double area = static_cast<double>(n) * n;
  SetGrowBaseCircle(work, n, n);
  for (int j = 0; j < 128; ++j) {
    baseCells[static_cast<size_t>(j)].Copy(work[static_cast<size_t>(j * 0.0078125 * area)]);
  }
  SetGrowBaseCircle2(work, n, n);
  for (int j = 0; j < 128; ++j) {
    baseCells[static_cast<size_t>(128 + j)].Copy(work[static_cast<size_t>(j * 0.0078125 * area)]);
  }
}

void CHalftoneData::CreateCircle_1(int n) {
  constexpr int kTests = 1024;
  CCircleInfo<TBpp1> info;
  info.colour = TBpp1(1);
  info.opacity = 255;
  info.maxMode = false;
  info.antialias = true;
  info.subsample = 20;
  info.stepX = 1;
  info.stepY = 1;
  info.softEdge = false;
  info.power = 1.0;
  info.dither = false;
  const double cx = 0.5 * n + 0.25;
  const double cy = 0.5 * n + 0.16666666666666666;
  auto radius = [n](int k) { return (k / 1023.0) * 0.5 * kSqrt2 * 1.1 * n; };
  auto draw = [&](CImage1& cell, int k) {
    MakeClearCell(cell, n, n);
    FillCircle1(&cell, cx, cy, radius(k), &info);
  };

  // The coverage of every test disc; the chosen ones are drawn again below rather
  // than keeping 1024 cells.
  std::vector<int> ink(kTests);
  CImage1 scratch;
  for (int k = 0; k < kTests; ++k) {
    draw(scratch, k);
    ink[static_cast<size_t>(k)] = InkCount(scratch);
  }
  const double area = static_cast<double>(n) * n;
  for (int j = 0; j < 128; ++j) {
    const double want = j / 127.0;
    int best = 0;
    double bestError = std::abs(ink[0] / area - want);
    for (int k = 1; k < kTests; ++k) {
      const double error = std::abs(ink[static_cast<size_t>(k)] / area - want);
      if (error < bestError) {
        bestError = error;
        best = k;
      }
    }
    draw(baseCells[static_cast<size_t>(j)], best);
  }
}

void CHalftoneData::SetGrowBaseCircle(std::vector<CImage1>& out, int w, int h) { GrowCells(out, w, h, false); }

void CHalftoneData::SetGrowBaseCircle2(std::vector<CImage1>& out, int w, int h) { GrowCells(out, w, h, true); }

void CHalftoneData::InterporateCells() {
  if (cells.size() < static_cast<size_t>(kLevels)) return;
  std::array<int, kLevels> ink{};
  for (int i = 0; i < kLevels; ++i) ink[static_cast<size_t>(i)] = InkCount(cells[static_cast<size_t>(i)]);
  int start = 0;
  while (start < kLevels) {
    int last = start;
    while (last + 1 < kLevels && ink[static_cast<size_t>(last + 1)] == ink[static_cast<size_t>(start)]) ++last;
    const int high = last == kLevels - 1 ? kLevels - 1 : last + 1;
    for (int i = start; i <= last; ++i) {
      levelLow[static_cast<size_t>(i)] = start;
      levelHigh[static_cast<size_t>(i)] = high;
      levelFrac[static_cast<size_t>(i)] = high - start >= 2 ? 64 * (i - start) / (high - start) : -1;
    }
    start = last + 1;
  }
}

TBpp1 CHalftoneData::DitherPixel(int x, int y, int level) const {
  if (level <= 0) return TBpp1(0);
  if (level >= 255) return TBpp1(255);
  if (cells.empty()) return TBpp1(0);
  TBpp1 out;
  if (type == kHalftoneCircle) {
    DitherPixelCircle(x, y, level, out);
  } else {
    DitherPixelOther(x, y, level, out);
  }
  return out;
}

TBpp1 CHalftoneData::Pixel(int x, int y, int level) const {
  if (level <= 0) return TBpp1(0);
  if (level >= 255) return TBpp1(1);
  if (cells.empty()) return TBpp1(0);
  int cx, cy, tx, ty;
  SplitCoord(x, cellWidth, cx, tx);
  SplitCoord(y, cellHeight, cy, ty);
  return TBpp1(static_cast<uint8_t>(CellBit(level, tx, ty)));
}

void CHalftoneData::DitherPixelOther(int x, int y, int level, TBpp1& out) const {
  level = std::clamp(level, 0, kLevels - 1);
  if (cells.empty()) {
    out = TBpp1(0);
    return;
  }
  int cx, cy, tx, ty;
  SplitCoord(x, cellWidth, cx, tx);
  SplitCoord(y, cellHeight, cy, ty);
  out = TBpp1(static_cast<uint8_t>(OtherBit(cx, cy, tx, ty, level)));
}

void CHalftoneData::DitherPixelCircle(int x, int y, int level, TBpp1& out) const {
  level = std::clamp(level, 0, kLevels - 1);
  if (cells.empty()) {
    out = TBpp1(0);
    return;
  }
  int cx, cy, tx, ty;
  SplitCoord(x, cellWidth, cx, tx);
  SplitCoord(y, cellHeight, cy, ty);
  out = TBpp1(static_cast<uint8_t>(CircleBit(cx, cy, tx, ty, level)));
}

CHalftoneData::TCellPlace CHalftoneData::OtherPlace(int cx, int cy) const {
  // One Bayer entry per cell, so the mixture changes from cell to cell.
  return {false, order[static_cast<size_t>(8 * (cy & 7) + (cx & 7))]};
}

int CHalftoneData::OtherIndex(TCellPlace place, int level) const {
  const int f = levelFrac[static_cast<size_t>(level)];
  if (f <= 0) return level;
  return f < place.t ? levelLow[static_cast<size_t>(level)] : levelHigh[static_cast<size_t>(level)];
}

CHalftoneData::TCellPlace CHalftoneData::CirclePlace(int cx, int cy) const {
  // The cells form a checkerboard (see CircleIndex). The Bayer entry is taken on the
  // grid of the 45-degree dots, not of the cells.
  const int64_t sum = static_cast<int64_t>(cx) + cy;
  const int64_t u = (sum >> 1) + cx;  // floor, so that negative cells continue the grid
  const int64_t v = cy - u;
  return {(sum & 1) != 0, order[static_cast<size_t>(8 * (v & 7) + (u & 7))]};
}

int CHalftoneData::CircleIndex(TCellPlace place, int level) const {
  // The even cells carry the dots up to level 127 and are solid from 128, while the
  // odd cells stay clear until 128 and then fill.
  if (place.odd && level < 128) return kNoInk;
  if (!place.odd && level >= 128) return kFullInk;
  const int f = levelFrac[static_cast<size_t>(level)];
  if (f <= 0) return level;
  const int low = levelLow[static_cast<size_t>(level)];
  const int high = levelHigh[static_cast<size_t>(level)];
  if (high == 128 || high == 255) return f >= place.t ? kFullInk : low;
  return f < place.t ? low : high;
}

int CHalftoneData::IndexBit(int index, int tx, int ty) const {
  if (index == kNoInk) return 0;
  if (index == kFullInk) return 1;
  return CellBit(index, tx, ty);
}

int CHalftoneData::OtherBit(int cx, int cy, int tx, int ty, int level) const {
  return IndexBit(OtherIndex(OtherPlace(cx, cy), level), tx, ty);
}

int CHalftoneData::CircleBit(int cx, int cy, int tx, int ty, int level) const {
  return IndexBit(CircleIndex(CirclePlace(cx, cy), level), tx, ty);
}

void CHalftoneData::DitherRow(int x, int y, const uint8_t* levels, int n, uint8_t* bits) const {
  if (n <= 0) return;
  if (cells.empty()) {
    // As DitherPixel: full ink is ink even without a screen.
    for (int i = 0; i < n; ++i) {
      if (levels[i] == 255) bits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    }
    return;
  }
  // The cell and the place in it follow the pixels along the row: no division per
  // pixel, as DitherPixel needs.
  int cx, cy, tx, ty;
  SplitCoord(x, cellWidth, cx, tx);
  SplitCoord(y, cellHeight, cy, ty);
  const bool circle = type == kHalftoneCircle;
  // Which cell image a pixel reads depends on its cell and level alone: kept while
  // they stay the same (tones are runs of one level).
  int lastCell = cx - 1, lastLevel = -1;
  TCellPlace place{};
  const TBpp1* cellRow = nullptr;  // the row of the cell image read, or null
  bool full = false;               // without a cell image: full ink or none
  for (int i = 0; i < n; ++i) {
    const int level = levels[i];
    if (cx != lastCell) {
      lastCell = cx;
      lastLevel = -1;
      place = circle ? CirclePlace(cx, cy) : OtherPlace(cx, cy);
    }
    if (level != lastLevel) {
      lastLevel = level;
      int index = kNoInk;
      if (level >= 255) {
        index = kFullInk;
      } else if (level > 0) {
        index = circle ? CircleIndex(place, level) : OtherIndex(place, level);
      }
      full = index == kFullInk;
      cellRow = nullptr;
      if (index >= 0) {
        const CImage1& cell = cells[static_cast<size_t>(index)];
        cellRow = cell.pixels + ty * cell.stride;
      }
    }
    const int bit = cellRow ? (cellRow[tx >> 3].v >> (tx & 7)) & 1 : full;
    if (bit) bits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    if (++tx == cellWidth) {
      tx = 0;
      ++cx;
    }
  }
}

}  // namespace sarn
