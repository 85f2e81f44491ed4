#pragma once
// The cloud and sand texture: multi-octave value noise over a rectangle, stretched
// to the full range of a two-colour ramp (the lowest point gets the low colour, the
// highest the high one) and written into a tiled image, through the selection mask
// when there is one. Equal seeds and rectangles give equal textures.

#include <cstdint>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

struct CValueNoiseInfo {
  uint64_t seed = 0;  // the low 32 bits seed the engine-wide generator
  bool bicubic = false;
  float persistence = 0.5f;
  int octaves = 6;
  // Most threads the noise may use: 0 all of the worker pool, 1 the caller alone.
  // The result is the same either way.
  int threads = 0;

  void SetCloud() {
    persistence = 0.5f;
    octaves = 6;
  }
  void SetSand() {
    persistence = 1.0f;
    octaves = 8;
  }
  // The lattice size the first octave is measured against.
  static int GetTileSize(int size) { return size < 256 ? 128 : (size < 512 ? 256 : 512); }
};

// False (nothing drawn) when the rectangle is empty or its noise buffer (one float
// per pixel of the rectangle, at most 2^30) or a lattice cannot be had.
bool ValueNoise32(CFilterInfo* info, CImageTile32& image, TBpp32 cHigh, TBpp32 cLow, CValueNoiseInfo* vi);
bool ValueNoise8(CFilterInfo* info, CImageTile8& image, TBpp8 vHigh, TBpp8 vLow, CValueNoiseInfo* vi);

}  // namespace sarn
