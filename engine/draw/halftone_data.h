#pragma once
// The screen tone of comic-page layers: turns an 8-bit grey level into a 1-bit
// pattern of round dots on a 45-degree grid, or of lines along x or y, at a number of
// lines per inch for the document's resolution.
//
// All pattern work happens in Create: one cell per grey level, plus tables that
// blend two neighbouring distinct cells, chosen per cell by an 8 x 8 Bayer matrix,
// for levels whose cell cannot differ from its neighbours'. DitherPixel is then a
// few integer operations and one bit read, since layers render their whole halftone
// image through it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/image1.h"
#include "engine/raster/pixel.h"

namespace sarn {

// Plain integers, as the document files store them (under "halftoneType").
using THalftoneType = int32_t;
constexpr THalftoneType kHalftoneNone = 0;
constexpr THalftoneType kHalftoneCircle = 1;  // round dots on a 45-degree grid
constexpr THalftoneType kHalftoneXLine = 2;   // lines along x
constexpr THalftoneType kHalftoneYLine = 3;   // lines along y

// "none", "circle", "xline", "yline"; unknown values give "none".
std::string HalftoneTypeName(THalftoneType type);
// The reverse; unknown names give kHalftoneNone.
THalftoneType HalftoneTypeFromName(const std::string& name);

class CHalftoneData {
 public:
  static constexpr int kLevels = 256;
  // Used when a document asks for a screen without a usable period.
  static constexpr double kDefaultLpi = 60.0;
  static constexpr int kDefaultDpi = 600;
  // The largest cell side: a tiny lines-per-inch value must not ask for gigabytes of
  // cells (or minutes of disc drawing).
  static constexpr int kMaxCellSize = 256;

  // The 8 x 8 Bayer index matrix, entry (x, y) at 8y + x.
  std::array<int32_t, 64> order;
  // Per level: the first level of its run of levels whose cells hold equally many
  // ink pixels, the first level of the next run (255 for the last run), and
  // 64 (level - low) / (high - low), or -1 when high - low < 2.
  std::array<int32_t, kLevels> levelLow;
  std::array<int32_t, kLevels> levelHigh;
  std::array<int32_t, kLevels> levelFrac;
  // The working cells a circle screen is assembled from, and the final cell of every
  // level (all cellWidth x cellHeight). Both hold 256 images from Create (or Copy)
  // until Clear, none before. A set bit is ink.
  std::vector<CImage1> baseCells;
  std::vector<CImage1> cells;
  int32_t cellWidth = 1;
  int32_t cellHeight = 1;
  THalftoneType type = kHalftoneNone;

  CHalftoneData();
  CHalftoneData(const CHalftoneData& other);
  CHalftoneData& operator=(const CHalftoneData& other);
  ~CHalftoneData() = default;

  // This becomes a copy of other (type, cell size, cells and level tables). A null
  // other changes nothing.
  void Copy(const CHalftoneData* other);
  // Drops every cell.
  void Clear();
  // Creates both cell arrays of 256 clear 1 x 1 images.
  void Alloc();

  // Builds the screen. lpi or dpi of 0 or below (or not a number) fall back to the
  // default screen of 60 lines at 600 dpi; the cell side is capped at kMaxCellSize.
  void Create(THalftoneType type, double lpi, int dpi);

  // The screen at image pixel (x, y) for grey level 0..255: 0 no ink, lowest bit set
  // ink; level 255 gives 255. Levels outside 0..255 count as the nearest end.
  TBpp1 DitherPixel(int x, int y, int level) const;
  // DitherPixel for the n pixels of row y from x on, levels[i] at x + i, as bits:
  // bit (i & 7) of bits[i >> 3] is set where DitherPixel gives ink (the others are
  // left as they are). For whole images: the cell is followed along the row.
  void DitherRow(int x, int y, const uint8_t* levels, int n, uint8_t* bits) const;
  // The raw cell: 0 for level 0, 1 for level 255, else the bit of cells[level].
  TBpp1 Pixel(int x, int y, int level) const;
  void DitherPixelCircle(int x, int y, int level, TBpp1& out) const;
  void DitherPixelOther(int x, int y, int level, TBpp1& out) const;

  // The cell builders.
  void CreateCircle(int n);
  void CreateXLine(int n);
  void CreateYLine(int n);
  void CreateCircle_1(int n);
  void CreateCircle_2(int n);
  // Grows w * h cells of w x h: cell k holds k ink pixels, added from the centre
  // outwards (the nearest clear pixel first, row-major order on ties).
  static void SetGrowBaseCircle(std::vector<CImage1>& cells, int w, int h);
  // The same from the corners inwards (the farthest first); the pixel exactly at the
  // centre of an odd cell is never set.
  static void SetGrowBaseCircle2(std::vector<CImage1>& cells, int w, int h);
  // Fills the three level tables from the cells.
  void InterporateCells();

  // The cell side that Create chooses for a setting (after the fallbacks and the
  // cap), before the builders raise it to at least 2.
  static int CellSizeFor(THalftoneType type, double lpi, int dpi);

 private:
  void CreateLine(int n, bool columnMajor);
  // What of a cell's place on the page picks its image: the checkerboard square (the
  // circle screen's) and its Bayer entry.
  struct TCellPlace {
    bool odd;
    int t;
  };
  TCellPlace CirclePlace(int cx, int cy) const;
  TCellPlace OtherPlace(int cx, int cy) const;
  // The cell image that level 1 .. 254 reads in a cell at that place, or no ink or
  // full ink there; and the screen's bit for it at pixel (tx, ty) of the cell.
  static constexpr int kNoInk = -1;
  static constexpr int kFullInk = -2;
  int CircleIndex(TCellPlace place, int level) const;
  int OtherIndex(TCellPlace place, int level) const;
  int IndexBit(int index, int tx, int ty) const;
  int CircleBit(int cx, int cy, int tx, int ty, int level) const;
  int OtherBit(int cx, int cy, int tx, int ty, int level) const;
  // The bit of cells[index] at the pixel (tx, ty) inside a cell.
  int CellBit(int index, int tx, int ty) const {
    const CImage1& c = cells[static_cast<size_t>(index)];
    return (c.pixels[ty * c.stride + (tx >> 3)].v >> (tx & 7)) & 1;
  }
  void ResetLevelTables();
};

}  // namespace sarn
