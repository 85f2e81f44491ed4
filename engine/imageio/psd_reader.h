#pragma once
// Reading PSD files: the layered reader that rebuilds a document (layers, folders,
// blend modes, opacity, flags, names, resolution, the target layer), the merged
// readers that take the composite image only, and the thumbnail reader of the open
// dialog's preview.
//
// Everything in the file is checked before use: the header's sizes, every section,
// block and channel against its stated length. A failure gives false and leaves no
// half-read layers behind.

#include <string>

#include "engine/document/manga_engine.h"
#include "engine/imageio/byte_source.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/progress.h"

namespace sarn {

// What a layered open learned besides its result.
struct TPSDOpenInfo {
  // The layers' channels use a compression that is not read (ZIP, as ImageMagick
  // writes by default), so the document holds the file's merged image as its one
  // layer. The caller tells the user (PSDLayersUnreadMessage) and treats the
  // document as changed, so that saving over the file is a choice.
  bool layersUnread = false;
  // The file holds more layers than a document can (CMangaEngine::kMaxLayers); it
  // was refused before anything was read into the document.
  bool tooManyLayers = false;
};

// The text that tells the user the layers were not read.
std::u16string PSDLayersUnreadMessage();
// The text that tells the user the file holds too many layers to open.
std::u16string PSDTooManyLayersMessage();

// optimizeTypes narrows every layer to the smallest kind that holds it; inkFromGrey
// turns each layer into black ink whose alpha carries the darkness (white becomes
// transparent). A layer's user mask is multiplied into its alpha, so what the
// artist hid stays hidden. A file whose layers cannot be unpacked opens from its
// merged image (see TPSDOpenInfo); without a readable one it fails. progress and
// info may be null; progress cannot cancel. On failure the engine is left without
// layers. The layer count and the pixels the records need are checked before the
// document takes memory; memory that runs out while reading fails the read too
// (MemoryShortageCount tells the caller), so no layer opens without its pixels.
bool OpenPSD(const std::u16string& path, CMangaEngine* engine, bool optimizeTypes, bool inkFromGrey,
             ProgressCallback progress, TPSDOpenInfo* info = nullptr);
bool OpenPSD(const CByteSource& src, CMangaEngine* engine, bool optimizeTypes, bool inkFromGrey,
             ProgressCallback progress, TPSDOpenInfo* info = nullptr);

// The merged image into 32 bits (opaque white where the file gives nothing).
bool OpenPSD(const std::u16string& path, CImage32* image);
bool OpenPSD(const CByteSource& src, CImage32* image);
// The merged image of a one-channel file: greyscale as ink density into image8,
// bitmap as ink into image1. The image of the file's kind must be given.
bool OpenPSD(const std::u16string& path, CImage8* image8, CImage1* image1);
bool OpenPSD(const CByteSource& src, CImage8* image8, CImage1* image1);

// The document size and the stored thumbnail (raw or JPEG through decodeJpeg, which
// may be null). Without one the image becomes a 128 x 128 grey checkerboard and the
// result is false.
using TPSDJpegDecoder = bool (*)(CImage32* image, const void* data, size_t size);
bool OpenPSDThumb(const std::u16string& path, CImage32* image, int* width, int* height,
                  TPSDJpegDecoder decodeJpeg);
bool OpenPSDThumb(const CByteSource& src, CImage32* image, int* width, int* height,
                  TPSDJpegDecoder decodeJpeg);

}  // namespace sarn
