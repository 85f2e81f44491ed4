#pragma once
// The drawing benchmarks of the developer's benchmark window and of
// `tavrik --dev-bench`: fills of 1- and 8-bit tiled images, mip rebuilds, dabs,
// the rotated blit and row spans, each on large synthetic images that it builds,
// times and frees. Every timing reports one line, its label followed by the
// elapsed whole milliseconds and " ms".
//
// An image that cannot be sized gives the line "<label>allocation failed" for the
// timing that needed it and ends that benchmark.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
  using TSink = std::function<void(const std::string&)>;

  explicit CDrawBench(TSink sink, TDrawBenchSizes sizes = {});
  ~CDrawBench();
  CDrawBench(const CDrawBench&) = delete;
  CDrawBench& operator=(const CDrawBench&) = delete;

  void Fill1();
  void Fill8();
  void Mipmap();
  void Circle();
  void Rot();
  void Line();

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

  // The line of one timing: label, the low 32 bits of the elapsed time as a signed
  // number, " ms".
  static std::string TimingLine(const std::string& label, uint64_t elapsedMs);

 private:
  template <class TTile, class TPixel>
  void FillSeries(TTile& image, TPixel value);
  bool PrepareChain32();
  bool PrepareChain8();
  void Report(const std::string& label, uint64_t start);
  void Failed(const std::string& label);

  TSink sink_;
  TDrawBenchSizes sizes_;
};

}  // namespace sarn
