#pragma once
// The whole-document commands behind the Edit, Select and Filter menus, without
// their dialogs: each takes the values a dialog produced, pushes one undo record
// and changes the document, so that they run (and are tested) without a window.
// The menu handlers in main_form_document.cpp ask the questions, show the dialogs
// and the progress window, and refresh the palettes. A command that runs short of
// memory on the way leaves the document as it was, with nothing recorded, and its
// result says nothing was done; the caller's CMemoryWatch tells why.

#include <cstdint>
#include <string>

#include "engine/document/form_update_flag.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"
#include "engine/util/progress.h"
#include "engine/util/size_constraint.h"

namespace sarn {

class CMangaEngine;
class CMangaEvent;
class CMangaLayer;
class CMangaUndo;

// ---- flattening
struct TRenderRequest {
  int depth = 0;  // 0 colour (32 bits), 1 grey (8 bits)
  bool forceMono = false;
  bool ignoreHalftone = false;
  bool resize = false;
  int width = 512;  // the box the result is fitted into when resizing
  int height = 512;
};
// The document flattened into out32 (32) or out8 (8); -1 when the depth is unknown or
// the renderer refused because another operation holds the document lock. With a
// selection only its bounding box is kept and pixels outside it lose their alpha
// (density) by 255 - mask value.
int RenderDocument(CMangaEngine* engine, const TRenderRequest& request, CImageTile32& out32, CImageTile8& out8,
                   ProgressCallback progress);
// "Merge Layer": the flattened image replaces every layer, one "Combine Layers" record
// before. False (nothing recorded or replaced) when the render failed.
bool CombineLayers(CMangaEngine* engine, CMangaUndo* undo, const TRenderRequest& request,
                   ProgressCallback progress);

// ---- size
enum TResampleResult { kResampleNothing = 0, kResampleSize = 1, kResampleDpi = 2 };
// "Image Size...": a new size resamples every layer ("Resolution"); a declined
// enlargement (sizeAccepted false) or an unchanged size with a new dpi only changes
// the resolution ("dpi", or the whole-document "dpi*" when a font is missing).
TResampleResult ResampleDocument(CMangaEngine* engine, CMangaUndo* undo, int width, int height, int dpi,
                                 bool sizeAccepted, bool lackFont, ProgressCallback progress);
// "Canvas Size...": one "Resize" record, the picture kept by the anchor (0-8). False
// when the size is unchanged.
bool ResizeDocument(CMangaEngine* engine, CMangaUndo* undo, int width, int height, int anchor,
                    ProgressCallback progress);
// "Crop": one "Trimming" record and the canvas cut to the selected pixels; false
// (nothing recorded) when no pixel is selected or another operation holds the lock.
bool TrimDocument(CMangaEvent* hub, ProgressCallback progress);

// ---- rotation
// Quarter (0 right, 1 left) or half (2) turn of the active raster layer with its
// mip levels and thumbnails; one "Layer (Rotate)" record. False, with nothing
// recorded, without a layer, for a vector layer or a locked one.
bool RotateLayerQuarter(CMangaEngine* engine, CMangaUndo* undo, int n);
// A turn by any angle (radians, counter-clockwise); nothing for angle 0 or a locked
// layer.
bool RotateLayerAngle(CMangaEngine* engine, CMangaUndo* undo, double angle, bool smooth,
                      ProgressCallback progress);
// The mip level k sizes a quarter turn gives a base of that size.
void RotatedMipSize(int baseWidth, int baseHeight, int k, int* width, int* height);

// ---- filters without a dialog
constexpr int64_t kLargeFilterArea = 0x3FFFFF;
// kind 0 grey by luma, 1 by the mean of red, green and blue; only 32-bit layers
// ("Filter (Mono/Y)", "Filter (Mono/RGB)"). False when nothing was done, as on a
// locked layer.
bool MonoLayer(CMangaEvent* hub, int kind, ProgressCallback progress);
// The area cloud and sand fill: the active layer, or the selected pixels' bounds.
void CloudArea(CMangaEngine* engine, int* width, int* height);
bool CloudNeedsAsk(int width, int height);
// kind 0 cloud, 1 sand, between the background and foreground colours; one
// "Filter (Cloud)" record. False for layers that are not 8- or 32-bit or are locked.
bool CloudLayer(CMangaEvent* hub, int kind, uint64_t seed, ProgressCallback progress);
// The centre of the layer's first allocated tile, row by row; (0, 0) without one.
void GetTopLeftPos(const CMangaLayer* layer, int* x, int* y);

}  // namespace sarn
