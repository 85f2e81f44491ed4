#pragma once
// What one composite of a document includes. A plain record: callers default it and
// set what they need. The default is the whole document over a transparent
// background, colours as they are, drafts and 3D scenes left out.

#include <cstdint>

#include "engine/raster/pixel.h"

namespace sarn {

struct CRasterizeOption {
  // Every slice is filled with it before the layers are drawn.
  TBpp32 background{};
  // 1-bit and 8-bit layers in opaque black or white, whichever is nearer their colour.
  bool forceMono = false;
  // 8-bit layers with a halftone are drawn as coverage instead of their screen.
  bool ignoreHalftone = false;
  // 1-bit and 8-bit layers in opaque black; wins over forceMono.
  bool forceBlack = false;
  bool withDraft = false;
  // 3D scene objects of vector layers are drawn.
  bool with3D = false;
  // Text layers and text objects are left out.
  bool withoutText = false;
  // -1: every layer; otherwise only the layers inside the folder with this id, at any
  // depth (folders themselves are never filtered out).
  int32_t folderId = -1;
  // Only with a folder: vector and text layers left out, drafts drawn.
  bool rasterOnly = false;
};

}  // namespace sarn
