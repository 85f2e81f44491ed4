#pragma once
// Writing a document as a PSD file: every layer a record of four channels (red,
// green, blue, transparency), 1-bit and 8-bit layers as their colour with the ink
// as transparency, folders bracketed by divider records, vector layers as their
// rendered pixels, and the composite as the merged image. A document that is one
// plain opaque layer covering the page is written flat, without records.

#include <string>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_resource.h"
#include "engine/raster/image32.h"
#include "engine/util/progress.h"

namespace sarn {

struct CSavePSDInfo {
  bool compress = true;         // PackBits for every channel and the merged image
  bool forceColor = false;      // 1-bit and 8-bit layers in black or white by their colour's luminance
  bool ignoreHalftone = false;  // 8-bit layers from their densities, not their screen
};

// thumbnail may be null (no thumbnail block); encodeJpeg may be null (raw rows).
// False, with the target untouched, when the document is over 30000 pixels a side,
// the background layer cannot be added or anything failed to write. The document
// comes back with its layers and active layer as they were.
bool SavePSD(const std::u16string& path, CMangaEngine* engine, const CSavePSDInfo& info,
             const CImage32* thumbnail, TPSDJpegEncoder encodeJpeg, ProgressCallback progress);

}  // namespace sarn
