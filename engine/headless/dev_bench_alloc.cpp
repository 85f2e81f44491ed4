/*
 * Times tile allocation in a tiled image against a flat image of the same size, and separately
 * measures how much memory the C allocator hands out per block size. The tiled run first
 * alternates deleting every tile with re-creating each one by a single write at its origin. It
 * then times the same writes with the tiles kept. The flat runs create and free a whole image on
 * each pass.
 */
#include "engine/headless/dev_bench_alloc.h"

#include <memory>
#include <string>

#include "engine/headless/dev_bench_clock.h"
#include "engine/headless/malloc_test.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"

namespace sarn {
namespace {

constexpr int kAllocSide = 5000;
constexpr int kAllocPasses = 10;
constexpr TBpp32 kAllocGreen{0, 255, 0, 255};
constexpr TBpp32 kAllocMagenta{255, 0, 255, 255};

// One write at every tile origin, row by row, through the per-pixel write that
// creates a missing tile.
void WriteTileOrigins(CImageTile32& image) {
  for (int y = 0; y < kAllocSide; y += CImageTile32::kTileSize)
    for (int x = 0; x < kAllocSide; x += CImageTile32::kTileSize) image.PixelSet(x, y, kAllocGreen);
}

void DeleteAllTiles(CImageTile32& image) {
  for (int row = 0; row < image.Rows(); ++row)
    for (int col = 0; col < image.Cols(); ++col) image.TileDelete(col, row);
}

bool AllTilesExist(const CImageTile32& image) { return image.TileCount() == image.Cols() * image.Rows(); }

std::string AllocFailedLine(const char* label) { return std::string(label) + "allocation failed"; }

// The flat image's timings; false when it could not be sized.
bool TimeFlatImage(const TBenchSink& sink, const char* label, bool fill) {
  CDevBenchClock clock;
  bool ok = true;
  clock.Before();
  for (int pass = 0; pass < kAllocPasses && ok; ++pass) {
    // The image is owned by the pass, so each pass times an allocation, a write or fill, and a
    // release.
    auto image = std::make_unique<CImage32>();
    ok = image->Resize(kAllocSide, kAllocSide);
    if (!ok) break;
    if (fill) {
      image->Fill(kAllocMagenta);
    } else {
      // These writes hit the same tile-spaced points as the tiled run, so the two timings are
      // comparable.
      for (int y = 0; y < kAllocSide; y += CImageTile32::kTileSize)
        for (int x = 0; x < kAllocSide; x += CImageTile32::kTileSize) image->PixelSet(x, y, kAllocGreen);
    }
  }
  clock.After();
  sink(ok ? DevBenchLine(label, clock.BenchTick) : AllocFailedLine(label));
  return ok;
}

}  // namespace

bool AllocBench(const TBenchSink& sink) {
  CImageTile32 tiles;
  if (!tiles.Resize(kAllocSide, kAllocSide)) {
    sink(AllocFailedLine("Alloc T: "));
    return false;
  }
  CDevBenchClock clock;
  clock.Before();
  for (int pass = 0; pass < kAllocPasses; ++pass) {
    // Deleting first makes every pass create all the tiles again, rather than writing into tiles
    // that already exist.
    DeleteAllTiles(tiles);
    WriteTileOrigins(tiles);
  }
  clock.After();
  // A tile the allocator refused is skipped by the write: the timing would be of
  // less work than its label says.
  if (!AllTilesExist(tiles)) {
    sink(AllocFailedLine("Alloc T: "));
    return false;
  }
  sink(DevBenchLine("Alloc T: ", clock.BenchTick));

  clock.Before();
  // All the tiles exist by now, so this timing covers the writes alone.
  for (int pass = 0; pass < kAllocPasses; ++pass) WriteTileOrigins(tiles);
  clock.After();
  sink(DevBenchLine("Alloc T (NC): ", clock.BenchTick));
  // The tiles are released before the flat images are made, so the two never hold memory at the
  // same time.
  tiles.Free();

  // The fill run happens only when the pixel run could allocate its image.
  return TimeFlatImage(sink, "Alloc P (Pixel): ", false) && TimeFlatImage(sink, "Alloc P (Fill): ", true);
}

bool MemoryBench(const TBenchSink& sink) { return MemoryBench(sink, MallocTestBudget()); }

bool MemoryBench(const TBenchSink& sink, uint64_t budgetBytes) {
  static constexpr struct {
    int mib;
    const char* label;
  } kProbes[] = {
      {1, " [MB] (malloc/1MB) "},     {10, " [MB] (malloc/10MB) "},   {100, " [MB] (malloc/100MB) "},
      {256, " [MB] (malloc/256MB) "}, {512, " [MB] (malloc/512MB) "}, {1024, " [MB] (malloc/1024MB) "},
  };
  CDevBenchClock clock;
  for (const auto& probe : kProbes) {
    bool timedOut = false;
    clock.Before();
    // probe.mib << 20 is the block size in bytes; 1024 MiB is 2^30, which still fits in an int.
    // The count is widened before the multiply, so 12 blocks of 1024 print 12288 without overflow.
    const int count = MallocTest(probe.mib << 20, &timedOut, budgetBytes);
    clock.After();
    std::string line = std::to_string(static_cast<int64_t>(count) * probe.mib) + probe.label +
                       std::to_string(static_cast<int32_t>(static_cast<uint32_t>(clock.BenchTick))) + " [ms]";
    if (timedOut) line += " (timeout)";
    sink(line);
  }
  // Returns true whatever the probes found; a timeout shows only in its line.
  return true;
}

}  // namespace sarn
