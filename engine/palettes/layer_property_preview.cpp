/*
 * Builds the layer property dialog's preview image and maps preview pixels back to document
 * points. MakeLayerPropertyPreview sizes the output with FitRect, renders the layer's thumbnail by
 * kind, then asks LayerPreviewPageFrame where the page lies and outlines it twice with FrameRect.
 * LayerPreviewToDocument is the inverse scaling that the click handler needs.
 */
#include "engine/palettes/layer_property_preview.h"

#include <algorithm>

#include "engine/document/manga_layer.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/image8.h"

namespace sarn {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint8_t kFrameOpacity = 192;

}  // namespace

// The top row is always drawn. The bottom row is drawn only when h > 1, and the side columns only
// when h > 2, the right one also needing w > 1. This way no pixel is blended twice.
void FrameRect(CImage32* image, int x, int y, int w, int h, TBpp32 c, uint8_t op) {
  if (w <= 0 || h <= 0) return;
  // Over a clear preview too: the frame brings its own alpha.
  CFillInfo<TBpp32> fill{kFillBlendDA, op, c};
  image->Fill(&fill, x, y, w, 1);
  if (h > 1) image->Fill(&fill, x, y + h - 1, w, 1);
  if (h > 2) {
    image->Fill(&fill, x, y + 1, 1, h - 2);
    if (w > 1) image->Fill(&fill, x + w - 1, y + 1, 1, h - 2);
  }
}

void MakeLayerPropertyPreview(CMangaLayer* layer, int docW, int docH, int boxW, int boxH, CImage32* out) {
  if (!layer || !out) return;
  NRECT fit;
  // Layer sizes are raised to at least 1 so that FitRect never divides by a zero side.
  FitRect(boxW, boxH, std::max(1, layer->Width()), std::max(1, layer->Height()), &fit);
  const int w = std::max(1, fit.width);
  const int h = std::max(1, fit.height);
  out->Resize(w, h);
  switch (layer->type) {
    case kLayer1bpp:
    case kLayer8bpp: {
      // The ink layers render into an 8-bit coverage map, which then blends black onto white. The
      // layer's own colour never shows here.
      CImage8 t8;
      t8.Resize(w, h);
      t8.Fill(TBpp8(0));
      layer->UpdateThumb(nullptr, &t8);
      out->Fill(TBpp32(kWhite));
      CBltInfo<TBpp32> ink;
      ink.type = kBltNormal;
      ink.opacity = 255;
      ink.color = TBpp32(kBlack);
      out->Blt(&ink, 0, 0, &t8);
      break;
    }
    case kLayer32bpp:
    case kLayerVector:
    case kLayerText:
      // Cleared to transparent first, so the thumbnail keeps its own alpha.
      out->Fill(TBpp32(0u));
      layer->UpdateThumb(out, nullptr);
      break;
    default:
      out->Fill(TBpp32(kWhite));
      break;
  }
  NRECT page;
  // No frame is drawn when the layer sits exactly on the page.
  if (!LayerPreviewPageFrame(*layer, docW, docH, w, h, &page)) return;
  FrameRect(out, page.x, page.y, page.width, page.height, TBpp32(kRed), kFrameOpacity);
  // The white ring is inset by one pixel inside the red one. With a page only 2 pixels wide its
  // width is 0, so FrameRect draws nothing.
  FrameRect(out, page.x + 1, page.y + 1, page.width - 2, page.height - 2, TBpp32(kWhite), kFrameOpacity);
}

// Scales the page by preview/layer per axis. Example: a 200x100 layer at offset (-50, 0) on a
// 100x100 page, in a 100x50 preview, gives sx = sy = 0.5 and a frame at (25, 0, 50, 50).
bool LayerPreviewPageFrame(const CMangaLayer& layer, int docW, int docH, int previewW, int previewH, NRECT* frame) {
  const int lw = std::max(1, layer.Width());
  const int lh = std::max(1, layer.Height());
  if (layer.ofsx == 0 && layer.ofsy == 0 && lw == docW && lh == docH) return false;
  const double sx = static_cast<double>(previewW) / lw;
  const double sy = static_cast<double>(previewH) / lh;
  *frame = NRECT(static_cast<int>(-layer.ofsx * sx), static_cast<int>(-layer.ofsy * sy), static_cast<int>(docW * sx),
                 static_cast<int>(docH * sy));
  return true;
}

// Each preview coordinate is scaled up and truncated, then the offset is added. In the example
// above, preview x 25 gives 25 × 2 − 50 = 0.
void LayerPreviewToDocument(const CMangaLayer& layer, int previewW, int previewH, int x, int y, int* docX, int* docY) {
  const double sx = static_cast<double>(std::max(1, layer.Width())) / std::max(1, previewW);
  const double sy = static_cast<double>(std::max(1, layer.Height())) / std::max(1, previewH);
  *docX = static_cast<int>(x * sx) + layer.ofsx;
  *docY = static_cast<int>(y * sy) + layer.ofsy;
}

}  // namespace sarn
