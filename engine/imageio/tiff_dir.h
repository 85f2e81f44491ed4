#pragma once
// The first image directory of a little-endian TIFF file, read by value type: the
// header ("II", 42, the directory's offset, wherever it lies), then the tags the
// reader needs. Arrays (bits per sample, strip offsets and byte counts) are read
// from their offsets; every offset and count is checked against the file's length.

#include <cstdint>
#include <vector>

#include "engine/imageio/byte_source.h"

namespace sarn {

// One resolution tag in directory order: 282 (X) or 283 (Y) with its rational.
struct TTiffResolution {
  uint16_t tag = 0;
  uint32_t numerator = 0;
  uint32_t denominator = 0;
};

struct TTiffDir {
  uint32_t width = 0;
  uint32_t height = 0;
  // Every sample's bit count when they agree, else 0; 0 also when the tag is missing.
  uint32_t bitsPerSample = 1;
  uint32_t samplesPerPixel = 1;
  uint32_t compression = 1;
  int photometric = -1;  // -1 when the tag is missing
  uint32_t planar = 1;
  uint32_t fillOrder = 1;
  uint32_t rowsPerStrip = 0xFFFFFFFFu;
  uint32_t resolutionUnit = 2;
  // The first extra sample's meaning (0 unspecified, 1 premultiplied alpha,
  // 2 alpha), -1 without ExtraSamples.
  int extraSample = -1;
  std::vector<uint64_t> stripOffsets;
  std::vector<uint64_t> stripByteCounts;
  bool hasStripOffsets = false;
  std::vector<TTiffResolution> resolutions;
};

enum class TTiffDirResult {
  kOk,
  kNotTiff,   // no "II", 42 header (a big-endian "MM" file included)
  kDamaged,   // a directory or value that does not lie in the file, or a value of the wrong type
};

TTiffDirResult ReadTiffDir(const CByteSource& src, TTiffDir* dir);

}  // namespace sarn
