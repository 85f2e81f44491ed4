/*
 * Runs drawing timings on large synthetic images held by CDrawBench and prints each result through
 * the sink. Each public benchmark sizes the images it needs, times its work with a CDevBenchClock,
 * and reports through Report, which also calls the afterTiming hook. It then frees or shrinks
 * those images. An image that cannot be sized goes through Failed, which prints the label with
 * "allocation failed" and returns false, and the benchmark releases what it had made. Each Run
 * function builds a CDrawBench at the default sizes for one benchmark and drops it on return.
 */
#include "engine/headless/draw_bench.h"

#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/draw/circle_info.h"
#include "engine/draw/distance_table.h"
#include "engine/draw/fill_circle_mt.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/headless/circle_test_fills.h"
#include "engine/raster/blt_rot32.h"
#include "engine/raster/mipmap_fast.h"

namespace sarn {
namespace {

// Most timings repeat their work this many times, so their line reports the total for 10 passes.
constexpr int kDrawBenchPasses = 10;
// Dabs per circle timing, centred on the diagonal from (1000, 1000) in steps of 50 up to (3450,
// 3450).
constexpr int kDrawBenchDabs = 50;
constexpr double kDrawBenchDabRadius = 500.0;

// Allocates and fills the tiles row by row. It gives false at the first tile the allocator
// refuses, and the tiles before it stay filled.
template <class TTile, class TPixel>
bool FillEveryTile(TTile& image, TPixel value) {
  for (int row = 0; row < image.Rows(); ++row) {
    for (int col = 0; col < image.Cols(); ++col) {
      auto* tile = image.TileAlloc(col, row);
      if (!tile) return false;
      tile->Fill(value);
    }
  }
  return true;
}

// The settings every dab starts from; each timing changes a few of them.
template <class TPixel>
CCircleInfo<TPixel> DrawBenchCircleDefaults(TPixel colour) {
  CCircleInfo<TPixel> info;
  info.colour = colour;
  info.opacity = 255;
  info.maxMode = false;
  info.antialias = true;
  info.subsample = 5;
  info.stepX = 1;
  info.stepY = 1;
  info.destinationAlpha = true;
  info.unionBlend = false;
  info.softEdge = false;
  info.power = 1.0;
  info.dither = false;
  return info;
}

}  // namespace

CDrawBench::CDrawBench(TBenchSink sink, TDrawBenchSizes sizes) : sink_(std::move(sink)), sizes_(sizes) {}

CDrawBench::~CDrawBench() = default;

// Stops the clock and prints its BenchTick under the label. The sink and the hook are each
// optional.
void CDrawBench::Report(const std::string& label, CDevBenchClock& clock) {
  clock.After();
  if (sink_) sink_(DevBenchLine(label, clock.BenchTick));
  if (afterTiming) afterTiming(label);
}

// Always false, so a caller can return its result directly.
bool CDrawBench::Failed(const std::string& label) {
  if (sink_) sink_(label + "allocation failed");
  return false;
}

template <class TTile, class TPixel>
bool CDrawBench::FillSeries(TTile& image, TPixel value) {
  // One side serves both axes, so the image is size x size pixels.
  const int size = sizes_.tiled;
  // A failed resize still frees whatever part was made, before the failure line is printed.
  if (!image.Resize(size, size)) {
    image.Free();
    return Failed("Fill Once: ");
  }
  // Done before the first clock starts, so its cost stays out of every timing.
  image.PrepareSerial();

  CDevBenchClock clock;
  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) {
    for (int row = 0; row < image.Rows(); ++row) {
      for (int col = 0; col < image.Cols(); ++col) {
        // A tile the allocator refuses is skipped here, not reported.
        if (auto* tile = image.TileAlloc(col, row)) tile->Fill(value);
      }
    }
  }
  Report("Fill Once: ", clock);
  // Cleared between timings so the next one starts without the previous timing's pixels.
  image.Clear();

  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) image.PixelSet(x, y, value);
    }
  }
  Report("Fill Pixels: ", clock);
  image.Clear();

  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) {
    for (int y = 0; y < size; ++y) {
      // The same pixels as the timing above, set through the serial setter with 0 as its first
      // argument.
      for (int x = 0; x < size; ++x) image.PixelSetSerial(0, x, y, value);
    }
  }
  Report("Fill Serial: ", clock);
  // Freed because the image is a member that the next benchmark reuses.
  image.Free();
  return true;
}

// The 1-bit series writes 1; the 8-bit series writes 200.
bool CDrawBench::Fill1() { return FillSeries(tile1, TBpp1(1)); }

bool CDrawBench::Fill8() { return FillSeries(tile8, TBpp8(200)); }

// Sizes and fills the 32-bit base, attaches it to the chain (created on first use), checks that
// every level from 1 to kLevels exists, and sizes the chain. It gives false at the first step that
// fails.
bool CDrawBench::PrepareChain32() {
  if (!tile32.Resize(sizes_.tiled, sizes_.tiled)) return false;
  if (!FillEveryTile(tile32, Bpp32(0xFFFF0000))) return false;
  if (!mip32) mip32 = std::make_unique<CMipmapTile32>();
  mip32->SetBase(&tile32);
  for (int k = 1; k <= CMipmapTile32::kLevels; ++k) {
    if (!mip32->Level(k)) return false;
  }
  return mip32->Resize();
}

bool CDrawBench::PrepareChain8() {
  if (!tile8.Resize(sizes_.tiled, sizes_.tiled)) return false;
  if (!FillEveryTile(tile8, TBpp8(240))) return false;
  if (!mip8) mip8 = std::make_unique<CMipmapTile8>();
  mip8->SetBase(&tile8);
  for (int k = 1; k <= CMipmapTile8::kLevels; ++k) {
    if (!mip8->Level(k)) return false;
  }
  return mip8->Resize();
}

bool CDrawBench::Mipmap() {
  const int size = sizes_.tiled;
  // Frees the mip levels before the base images they were built from, then drops both chains so
  // the next run creates them anew.
  auto release = [this] {
    if (mip8) mip8->FreeMipmap();
    tile8.Free();
    if (mip32) mip32->FreeMipmap();
    tile32.Free();
    mip8.reset();
    mip32.reset();
  };
  // Every level k + 1 rebuilt from level k, the base first.
  auto rebuild = [](auto& chain) {
    // Each level is built from the one above it: with kLevels of 4 the order is base to 1, 1 to 2,
    // 2 to 3, and 3 to 4.
    chain.CreateMipmap(chain.Level(1), chain.Base());
    for (int k = 1; k < std::remove_reference_t<decltype(chain)>::kLevels; ++k)
      chain.CreateMipmap(chain.Level(k + 1), chain.Level(k));
  };

  if (!PrepareChain32()) {
    Failed("Mipmap 32: ");
    release();
    return false;
  }
  CDevBenchClock clock;
  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) rebuild(*mip32);
  Report("Mipmap 32: ", clock);

  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) UpdateMipmapFast(*mip32, 0, 0, size, size);
  Report("Mipmap 32 (Bst): ", clock);

  // The 32-bit chain is still held here; release frees both chains only on a failure or at the
  // end.
  if (!PrepareChain8()) {
    Failed("Mipmap 8: ");
    release();
    return false;
  }
  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) rebuild(*mip8);
  Report("Mipmap 8: ", clock);

  // Both chains are prepared again before each whole-base Update timing, so each starts from
  // freshly filled bases.
  if (!PrepareChain32()) {
    Failed("Mipmap 32 (Part): ");
    release();
    return false;
  }
  clock.Before();
  // Updates the whole base rectangle down to the last level.
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) mip32->Update(0, 0, size, size, CMipmapTile32::kLevels);
  Report("Mipmap 32 (Part): ", clock);

  if (!PrepareChain8()) {
    Failed("Mipmap 8 (Part): ");
    release();
    return false;
  }
  clock.Before();
  for (int pass = 0; pass < kDrawBenchPasses; ++pass) mip8->Update(0, 0, size, size, CMipmapTile8::kLevels);
  Report("Mipmap 8 (Part): ", clock);

  release();
  return true;
}

// Times four 32-bit dab variants, a fade-table build, a fast 32-bit fill, eight 8-bit variants and
// three 1-bit variants. Each drawing timing resizes its image before its clock starts.
bool CDrawBench::Circle() {
  const int size = sizes_.tiled;
  auto release = [this] {
    tile1.Free();
    tile8.Free();
    tile32.Free();
  };
  // 50 dabs along the diagonal, each with fresh settings changed by `tune`.
  auto dabs = [](auto fill, auto colour, auto tune) {
    for (int k = 0; k < kDrawBenchDabs; ++k) {
      auto info = DrawBenchCircleDefaults(colour);
      tune(info);
      // Centre k sits at (1000 + 50k, 1000 + 50k): k 0 is at 1000, and k 49 is at 3450.
      const double c = 1000.0 + 50.0 * k;
      fill(c, c, kDrawBenchDabRadius, &info);
    }
  };
  // Each drawing timing starts from an empty image; false when it cannot be sized.
  auto fresh = [&](auto& image, const std::string& label) {
    // On a failed resize this prints the timing's label, frees all three images, and gives false,
    // which the calling loop returns at once.
    if (image.Resize(size, size)) return true;
    Failed(label);
    release();
    return false;
  };
  const TBpp32 black = Bpp32(0xFF000000);
  const TBpp8 full(255);
  const TBpp1 one(1);

  struct TDab32 {
    const char* label;
    int kind;  // 0 the fill, 1 its threaded form, 2 the aliased test spans
    bool antialias;
    bool softEdge;
  };
  static constexpr TDab32 kDabs32[] = {
      {"Circle 32 (AA): ", 0, true, false},
      {"Circle 32 (NA): ", 0, false, false},
      {"Circle 32 (AB): ", 0, false, true},
      {"Circle 32 (AB/MT): ", 1, false, true},
  };
  // Each entry changes only antialias and softEdge from the defaults. Kind 1 selects the threaded
  // fill, and any other kind selects the plain fill.
  for (const TDab32& d : kDabs32) {
    if (!fresh(tile32, d.label)) return false;
    CDevBenchClock clock;
    clock.Before();
    dabs(
        [&](double cx, double cy, double r, CCircleInfo<TBpp32>* info) {
          if (d.kind == 1) return FillCircleAA32_MT(&tile32, nullptr, 0, 0, cx, cy, r, info);
          return FillCircleAA32(&tile32, nullptr, 0, 0, cx, cy, r, info);
        },
        black,
        [&](CCircleInfo<TBpp32>& info) {
          info.antialias = d.antialias;
          info.softEdge = d.softEdge;
        });
    Report(d.label, clock);
  }

  {
    CDevBenchClock clock;
    clock.Before();
    for (int k = 0; k < kDrawBenchDabs; ++k) {
      // Builds the fade table 50 times at the dab radius and drops each one, timing the table
      // alone without any drawing.
      std::vector<int32_t> table = CDistanceTable::CreateFadeTable(kDrawBenchDabRadius, 255, 1.0);
      table.clear();
    }
    Report("AB Tbl: ", clock);
  }

  // The fast fill runs with antialias off and softEdge on.
  if (!fresh(tile32, "Circle 32 (Fast): ")) return false;
  {
    CDevBenchClock clock;
    clock.Before();
    dabs([&](double cx, double cy, double r,
             CCircleInfo<TBpp32>* info) { return FillCircle32_Fast(&tile32, cx, cy, r, info); },
         black,
         [](CCircleInfo<TBpp32>& info) {
           info.antialias = false;
           info.softEdge = true;
         });
    Report("Circle 32 (Fast): ", clock);
  }

  struct TDab8 {
    const char* label;
    int kind;  // 0 the fill, 1 threaded, 2 the test fill, 3 the aliased test spans
    bool maxMode;
    int opacity;
    bool softEdge;
  };
  static constexpr TDab8 kDabs8[] = {
      {"Circle 8: ", 0, false, 255, false},           {"Circle 8 (MT): ", 1, false, 255, false},
      {"Circle 8 (Test): ", 2, false, 255, false},    {"Circle 8 (Abo): ", 0, true, 32, false},
      {"Circle 8 (Test/Abo): ", 2, true, 32, false},  {"Circle 8 (Test Fade): ", 2, false, 255, true},
      {"Circle 8 (Fast Abo): ", 3, true, 255, false}, {"Circle 8 (Fast): ", 3, false, 255, false},
  };
  for (const TDab8& d : kDabs8) {
    // The resized image is also cleared before the clock starts.
    if (!fresh(tile8, d.label)) return false;
    tile8.Clear();
    CDevBenchClock clock;
    clock.Before();
    dabs(
        [&](double cx, double cy, double r, CCircleInfo<TBpp8>* info) {
          switch (d.kind) {
            case 1:
              return FillCircleAA8_MT(&tile8, nullptr, 0, 0, cx, cy, r, info);
            case 2:
              return FillCircleAA8_Test(&tile8, nullptr, 0, 0, cx, cy, r, info);
            case 3:
              return FillCircle8Fast_Test(&tile8, cx, cy, r, info);
            default:
              // Kind 0 and any unlisted kind use the plain antialiased fill.
              return FillCircleAA8(&tile8, nullptr, 0, 0, cx, cy, r, info);
          }
        },
        full,
        [&](CCircleInfo<TBpp8>& info) {
          info.maxMode = d.maxMode;
          // The listed opacities, 32 and 255, fit the 8-bit field unchanged.
          info.opacity = static_cast<uint8_t>(d.opacity);
          info.softEdge = d.softEdge;
        });
    Report(d.label, clock);
  }

  struct TDab1 {
    const char* label;
    int kind;  // 0 the fill, 1 the aliased spans, 2 threaded
  };
  static constexpr TDab1 kDabs1[] = {
      {"Circle 1: ", 0},
      {"Circle 1 (Fast): ", 1},
      {"Circle 1 (MT): ", 2},
  };
  for (const TDab1& d : kDabs1) {
    if (!fresh(tile1, d.label)) return false;
    tile1.Clear();
    CDevBenchClock clock;
    clock.Before();
    // The 1-bit dabs keep every default setting and draw with the value 1.
    dabs(
        [&](double cx, double cy, double r, CCircleInfo<TBpp1>* info) {
          if (d.kind == 1) return FillCircle1Fast(&tile1, cx, cy, r, info);
          if (d.kind == 2) return FillCircle1_MT(&tile1, nullptr, 0, 0, cx, cy, r, info);
          return FillCircle1(&tile1, nullptr, 0, 0, cx, cy, r, info);
        },
        one, [](CCircleInfo<TBpp1>&) {});
    Report(d.label, clock);
  }
  release();
  return true;
}

// Rotates a checker-filled source into the destination ten times per timing, about the point
// (size/2, size/2), which is 1500 at the default side of 3000. The angles run i/10 of a turn: 0°,
// 36°, and so on up to 324°.
bool CDrawBench::Rot() {
  const int size = sizes_.rot;
  auto release = [this] {
    // Shrunk to 1 x 1 rather than freed, so the two members hold almost nothing between runs.
    rotSource.Resize(1, 1);
    rotDest.Resize(1, 1);
  };
  // Either failed resize prints the label of the first timing.
  if (!rotSource.Resize(size, size) || !rotDest.Resize(size, size)) {
    Failed("Rot (NA): ");
    release();
    return false;
  }
  rotSource.FillChecker(Bpp32(0xFFFFFFFF), Bpp32(0xFF000000), 8);
  const int centre = size / 2;
  struct TRotTiming {
    const char* label;
    bool antialias;
    bool threaded;
  };
  static constexpr TRotTiming kRotTimings[] = {
      {"Rot (NA): ", false, false},
      {"Rot: ", true, false},
      {"Rot MT: ", true, true},
  };
  for (const TRotTiming& t : kRotTimings) {
    CDevBenchClock clock;
    clock.Before();
    for (int i = 0; i < kDrawBenchPasses; ++i) {
      const double angle = i / 10.0 * 2.0 * std::numbers::pi;
      if (t.threaded) {
        BltRot32MT(&rotDest, &rotSource, angle, 1.5, t.antialias, nullptr, centre, centre);
      } else {
        BltRot32(&rotDest, &rotSource, angle, 1.5, t.antialias, nullptr, centre, centre);
      }
    }
    Report(t.label, clock);
  }
  release();
  return true;
}

// Times a span on every row of a tiled image and of a flat image, first opaque and then at opacity
// 5.
bool CDrawBench::Line() {
  const int size = sizes_.line;
  const int tiledSize = sizes_.tiled;
  auto release = [this] {
    tile32.Free();
    flat.Resize(1, 1);
  };
  if (!tile32.Resize(tiledSize, tiledSize)) {
    Failed("Line T: ");
    release();
    return false;
  }
  if (!flat.Resize(size, size)) {
    Failed("Line P: ");
    release();
    return false;
  }
  const TBpp32 red = Bpp32(0xFFFF0000);
  // Each pass issues DrawXLine(0, end, y) for each of the given rows, in red, at the given
  // opacity.
  auto spans = [&](auto& image, int rows, int end, uint8_t opacity) {
    for (int pass = 0; pass < kDrawBenchPasses; ++pass) {
      for (int y = 0; y < rows; ++y) image.DrawXLine(0, end, y, red, opacity);
    }
  };
  CDevBenchClock clock;
  clock.Before();
  spans(tile32, tiledSize, tiledSize, 255);
  Report("Line T: ", clock);
  clock.Before();
  spans(flat, size, size, 255);
  Report("Line P: ", clock);
  // Both images are emptied first, so the opacity-5 spans are drawn over blank pixels, not over
  // the opaque red of the previous timings.
  tile32.Clear();
  clock.Before();
  spans(tile32, tiledSize, tiledSize, 5);
  Report("Line T (A): ", clock);
  flat.Fill(Bpp32(0));
  clock.Before();
  spans(flat, size, size, 5);
  Report("Line P (A): ", clock);
  release();
  return true;
}

// Each function builds a bench at the default sizes for a single call and destroys it on return.
bool RunFill1Bench(const TBenchSink& sink) { return CDrawBench(sink).Fill1(); }
bool RunFill8Bench(const TBenchSink& sink) { return CDrawBench(sink).Fill8(); }
bool RunMipmapBench(const TBenchSink& sink) { return CDrawBench(sink).Mipmap(); }
bool RunCircleBench(const TBenchSink& sink) { return CDrawBench(sink).Circle(); }
bool RunRotBench(const TBenchSink& sink) { return CDrawBench(sink).Rot(); }
bool RunLineBench(const TBenchSink& sink) { return CDrawBench(sink).Line(); }

}  // namespace sarn
