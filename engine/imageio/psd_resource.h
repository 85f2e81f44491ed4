#pragma once
// The image resources of a PSD file: the walk that reads the colour-mode data and
// the resource blocks (resolution, target layer, thumbnail), and the builders of
// the three blocks the writer gives.

#include <cstdint>
#include <vector>

#include "engine/imageio/psd_util.h"
#include "engine/raster/image32.h"

namespace sarn {

// What the sections before the layers said. A block that does not fit its section
// ends the walk; the position is always left at the section's stated end.
struct TPSDResources {
  std::vector<uint8_t> palette;  // indexed files: up to 768 bytes, R then G then B
  int dpi = 0;                   // 0 without a resolution block
  int target = -1;               // the target layer's index, -1 without one
  uint64_t thumbOffset = 0;      // data of the last thumbnail block
  uint32_t thumbSize = 0;
  uint64_t layerSection = 0;  // where the layer section's length field starts
};

// From just after the header; false when a section passes the file's end.
bool ReadPSDResources(const CByteSource& src, const TPSDHeader& header, TPSDResources* out);

// Encodes a thumbnail into malloc'ed bytes (the caller frees them with free).
using TPSDJpegEncoder = bool (*)(const CImage32& image, void** data, int* size);

void SetResolutionResource(std::vector<uint8_t>& buffer, int dpi);
void SetTargetResource(std::vector<uint8_t>& buffer, int index);
// JPEG through the encoder when it is given and works; raw rows otherwise.
void SetThumbResource(std::vector<uint8_t>& buffer, const CImage32& image, TPSDJpegEncoder encodeJpeg);

}  // namespace sarn
