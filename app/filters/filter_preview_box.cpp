/*
 * Draws the preview boxes and places the layer in them. DrawPreviewBox paints a checkerboard,
 * picks the layer's tiles and the matching run by layer kind, and hands them to DrawTiles.
 * DrawTiles either shows the tiles directly or filters a box-sized copy first, and the frame is
 * drawn last. PreviewBoxScroll gives the starting scroll and TPreviewPan shifts it on drags. The
 * caller keeps that scroll and passes it to each draw.
 */
#include "app/filters/filter_preview_box.h"

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_blur_values.h"
#include "app/filters/filter_form_parts.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/raster/tile_blt.h"
#include "engine/raster/tile_count.h"

namespace sarn {
namespace {

// Copies the layer's tiles under the box into a box-sized image, filters them when
// full, and lays the result over the box.
template <class TTile, class TRun>
void DrawTiles(CImageViewWin32* image, const TTile& tiles, int scrollX, int scrollY, bool full, const TRun& run) {
  CBltInfo<TBpp32> show;
  show.type = kBltNormal;
  show.color = Bpp32(0xFF000000);
  // When the preview is not full, or this layer kind has no run, the layer is shown unfiltered at
  // the scroll offset.
  if (!full || !run) {
    BltP(&show, static_cast<CImage32*>(image), scrollX, scrollY, tiles, 0, 0, tiles.Width(), tiles.Height());
    return;
  }
  // The filter works on a box-sized copy, so it reads only what the box shows and never changes
  // the layer. If the resize fails, only the checkerboard and frame are drawn.
  auto box = std::make_unique<TTile>();
  if (!box->Resize(image->width, image->height)) return;
  CBltInfo<typename TTile::PixelType> copy;
  copy.type = kBltCopy;
  // The layer's origin lands at (scrollX, scrollY) in the copy, the same placement the unfiltered
  // path uses.
  BltTT(&copy, *box, scrollX, scrollY, tiles, 0, 0, tiles.Width(), tiles.Height());
  CFilterInfo info;
  info.rect = NRECT(0, 0, image->width, image->height);
  run(&info, box.get());
  // The copy already holds the scroll, so it is shown at (0, 0).
  BltP(&show, static_cast<CImage32*>(image), 0, 0, *box, 0, 0, image->width, image->height);
}

}  // namespace

void DrawPreviewBox(CImageViewWin32* image, const CMangaLayer* layer, int scrollX, int scrollY, bool full,
                    const TFilterRun& run) {
  FillPreviewChecker(image, 4, Bpp32(0xFFE8E8E8));
  if (layer) {
    switch (layer->type) {
      case kLayer32bpp:
        DrawTiles(image, layer->img32, scrollX, scrollY, full, run.run32);
        break;
      case kLayer8bpp:
        DrawTiles(image, layer->img8, scrollX, scrollY, full, run.run8);
        break;
      case kLayer1bpp:
        DrawTiles(image, layer->img1, scrollX, scrollY, full, run.run1);
        break;
      default:
        break;
    }
  }
  // The frame is drawn last so it sits over the layer.
  DrawPreviewFrame(image);
}

// In a 150-pixel box with px 40, scrollX is 75 - 40 = 35, which puts the point at the box's
// middle.
void PreviewBoxScroll(TMDIChild* child, int w, int h, int* scrollX, int* scrollY) {
  int px = 0;
  int py = 0;
  CMangaEngine* doc = child ? child->Engine() : nullptr;
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  const CMangaSelect* sel = doc ? doc->ActiveSelect() : nullptr;
  if (layer && sel && HasAllocatedTile(sel->mask)) {
    RectCentre(sel->mask.AllocatedRectDetail(), &px, &py);
    // The selection's centre is in document pixels, and subtracting the layer's offset gives layer
    // pixels.
    px -= layer->ofsx;
    py -= layer->ofsy;
  } else if (layer) {
    auto first = [&](const auto& tiles) {
      FirstTileCentre(tiles.Cols(), tiles.Rows(), [&](int tx, int ty) { return tiles.TileGet(tx, ty) != nullptr; },
                      &px, &py);
    };
    if (layer->type == kLayer32bpp) first(layer->img32);
    if (layer->type == kLayer8bpp) first(layer->img8);
    if (layer->type == kLayer1bpp) first(layer->img1);
  }
  *scrollX = w / 2 - px;
  *scrollY = h / 2 - py;
}

bool TPreviewPan::Pointer(int x, int y, int phase) {
  bool moved = false;
  // Only moves shift the scroll. Press and release just record the pointer, so the next move is
  // measured from there: last x 10 and x 15 add 5.
  if (phase == 1) {
    scrollX += x - lastMouseX;
    scrollY += y - lastMouseY;
    moved = true;
  }
  lastMouseX = x;
  lastMouseY = y;
  return moved;
}

}  // namespace sarn
