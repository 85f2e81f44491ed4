#pragma once
// The drawing benchmarks of the developer's benchmark window and of
// `tavrik --dev-bench`: fills of 1- and 8-bit tiled images, mip rebuilds, dabs,
// the rotated blit and row spans, each on large synthetic images that it builds,
// times and frees. Every timing reports one line, its label followed by the
// elapsed whole milliseconds and " ms".
//
// An image that cannot be sized gives the line "<label>allocation failed" for the
// timing that needed it and ends that benchmark.

#include <functional>
#include <memory>
#include <string>

#include "engine/headless/dev_bench_clock.h"
#include "engine/headless/dev_bench_sink.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/mipmap_tile.h"

namespace sarn {

// Image sides; the benchmark window uses the defaults, tests smaller ones.
struct TDrawBenchSizes {
  int tiled = 5000;  // every tiled image
  int rot = 3000;    // the rotation's source and destination
  int line = 5000;   // the flat image of the span timings
};

class CDrawBench {
 public:
  explicit CDrawBench(TBenchSink sink, TDrawBenchSizes sizes = {});
  ~CDrawBench();
  CDrawBench(const CDrawBench&) = delete;
  CDrawBench& operator=(const CDrawBench&) = delete;

  // Each false when an image could not be sized (after its "allocation failed" line).
  bool Fill1();
  bool Fill8();
  bool Mipmap();
  bool Circle();
  bool Rot();
  bool Line();

  // Called after each timing's line, with its label, while the images still hold
  // what the timing drew.
  std::function<void(const std::string& label)> afterTiming;

  // The images of the running benchmark (empty between runs).
  CImageTile1 tile1;
  CImageTile8 tile8;
  CImageTile32 tile32;
  std::unique_ptr<CMipmapTile32> mip32;
  std::unique_ptr<CMipmapTile8> mip8;
  CImage32 rotSource;
  CImage32 rotDest;
  CImage32 flat;

 private:
  template <class TTile, class TPixel>
  bool FillSeries(TTile& image, TPixel value);
  bool PrepareChain32();
  bool PrepareChain8();
  void Report(const std::string& label, CDevBenchClock& clock);
  bool Failed(const std::string& label);

  TBenchSink sink_;
  TDrawBenchSizes sizes_;
};

// The benchmarks at the window's sizes, for `tavrik --dev-bench`.
bool RunFill1Bench(const TBenchSink& sink);
bool RunFill8Bench(const TBenchSink& sink);
bool RunMipmapBench(const TBenchSink& sink);
bool RunCircleBench(const TBenchSink& sink);
bool RunRotBench(const TBenchSink& sink);
bool RunLineBench(const TBenchSink& sink);

}  // namespace sarn
