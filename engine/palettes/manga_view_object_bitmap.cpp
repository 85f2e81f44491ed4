// The raster side of the object list: information panels about the active 1-, 8- or
// 32-bit layer and its thumbnail at the list's full width.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/draw/dither.h"
#include "engine/draw/gradient.h"
#include "engine/palettes/manga_view_object.h"
#include "engine/palettes/object_caption.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/histogram.h"
#include "engine/raster/stretch.h"
#include "engine/util/manga_string.h"

namespace sarn {

namespace {

// Raster panels are 70-pixel bands stacked from the top: panel 0 at y 0, panel 1 at y 70, then the
// thumbnail.
constexpr int kPanel = 70;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBars = 0xFFA0A0A0u;

// The ASCII digits are widened one by one to UTF-16.
std::u16string Num(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// One-pixel outline in which the side columns leave out the corner pixels, so no pixel is blended
// twice at partial opacity.
void Rect(CImage32* img, int x0, int y0, int x1, int y1, uint32_t colour, uint8_t op) {
  const TBpp32 c(colour);
  img->Fill(x0, y0, x1 - x0 + 1, 1, c, op);
  img->Fill(x0, y1, x1 - x0 + 1, 1, c, op);
  img->Fill(x0, y0 + 1, 1, y1 - y0 - 1, c, op);
  img->Fill(x1, y0 + 1, 1, y1 - y0 - 1, c, op);
}

// The level to thumbnail from: the first whose half size fits within W by 1.5 W;
// -1 when none does.
int ThumbLevel(int W, int w, int h) {
  // Example: W = 200 and a 1600 by 1200 tile: level 0 (800 by 600) and level 1 (400 by 300) are
  // too big, level 2 (200 by 150) fits within 200 by 300, so 2.
  const int tall = static_cast<int>(1.5 * W);
  for (int i = 0; i <= 6; ++i) {
    const double div = std::ldexp(1.0, i + 1);
    if (W >= w / div && tall >= h / div) return i;
  }
  return -1;
}

}  // namespace

void CMangaViewObject::PanelFrame(int panel) {
  const int W = view.width;
  const int y = panel * kPanel;
  // Half-opacity black outline around the panel's 70-pixel band at the full list width.
  Rect(&view, 0, y, W - 1, y + kPanel - 1, kBlack, 128);
}

void CMangaViewObject::HoverFrame(int panel) {
  const int W = view.width;
  const int y = panel * kPanel;
  // Two nested red rings make the hover frame two pixels thick.
  Rect(&view, 0, y, W - 1, y + kPanel - 1, kRed, 96);
  Rect(&view, 1, y + 1, W - 2, y + kPanel - 2, kRed, 96);
}

void CMangaViewObject::DrawHalftonePreview(CImage32* image, int x, int y, int w, int h, const CMangaLayer* layer) {
  if (!image || w <= 0 || h <= 0) return;
  const NRECT r{x, y, w, h};
  // The ramp ends at (x + w, h): on the list's lower panel (y = h) it runs across,
  // on a swatch at the top of its own image it runs corner to corner.
  DrawGrad<CImage32, CImage8>(*image, nullptr, &r, x, y, TBpp32(kWhite), 255, x + w, h, TBpp32(kBlack), 255, 0, 0,
                              kGradLinear, kGradWrapClamp, kGradFillColors, false, nullptr);
  if (!layer || layer->halftoneType == kHalftoneNone) return;
  // The screening pass is clipped to the image. Each pixel's luma is turned into ink coverage (255
  // - luma) and thresholded at its image coordinates.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(image->width, x + w), y1 = std::min(image->height, y + h);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      const int luma = image->PixelGetY(px, py);
      const bool ink = layer->halftone.DitherPixel(px, py, 255 - luma).Bit() != 0;
      image->PixelSetNC(px, py, TBpp32(ink ? kBlack : kWhite));
    }
}

void CMangaViewObject::DrawLayerThumb(const CImage32* image, int top) {
  if (!image) return;
  // The checkerboard covers exactly the thumbnail's rectangle, 5 pixels below top.
  view.FillChecker(0, top + 5, image->width, image->height, TBpp32(0xFFF8F8F8u), TBpp32(0xFFE8E8E8u), 8, 0, 0);
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 255;
  view.Blt(&info, 0, top + 5, image);
}

void CMangaViewObject::DrawLayerThumb(const CImage8* image, int top) {
  if (!image) return;
  view.FillChecker(0, top + 5, image->width, image->height, TBpp32(0xFFF8F8F8u), TBpp32(0xFFE8E8E8u), 8, 0, 0);
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 255;
  // Black as the draw colour makes each 8-bit value the amount of black.
  info.color = TBpp32(kBlack);
  view.Blt(&info, 0, top + 5, image);
}

void CMangaViewObject::DrawThumbnail(const CMangaLayer* layer, int top) {
  const int W = view.width;
  if (W <= 0) return;
  if (layer->type == kLayer32bpp || layer->type == kLayer8bpp) {
    const bool c32 = layer->type == kLayer32bpp;
    const int w = c32 ? layer->img32.Width() : layer->img8.Width();
    const int h = c32 ? layer->img32.Height() : layer->img8.Height();
    // Level 0 uses the tile itself, any other level the mip map. If no level fits, nothing is
    // drawn.
    const int level = ThumbLevel(W, w, h);
    if (level < 0) return;
    if (c32) {
      const CImageTile32* src = level == 0 ? &layer->img32 : layer->mip32.Level(level);
      if (!src || src->Width() <= 0) return;
      CImage32 t;
      // Scaled to the full list width, keeping the aspect ratio and at least 1 pixel tall.
      // Example: a 200 by 150 level at W = 200 stays 200 by 150.
      if (!t.Resize(W, std::max(1, static_cast<int>(static_cast<double>(src->Height()) * W / src->Width())))) return;
      Stretch32(&t, src, 0, 0, t.width, t.height, kStretchAverage, nullptr);
      DrawLayerThumb(&t, top);
    } else {
      const CImageTile8* src = level == 0 ? &layer->img8 : layer->mip8.Level(level);
      if (!src || src->Width() <= 0) return;
      CImage8 t;
      if (!t.Resize(W, std::max(1, static_cast<int>(static_cast<double>(src->Height()) * W / src->Width())))) return;
      Stretch8(&t, src, 0, 0, t.width, t.height, kStretchAverage, nullptr);
      DrawLayerThumb(&t, top);
    }
    return;
  }
  if (layer->type != kLayer1bpp) return;
  const int w = layer->img1.Width();
  const int h = layer->img1.Height();
  if (w <= 0) return;
  const int level = ThumbLevel(W, w, h);
  // The 1-bit mip map is used only from level 1. Level 0, no fitting level (-1) or a missing mip
  // level fall back to the tile itself below.
  if (level >= 1) {
    if (const CImageTile8* src = layer->mip1.Level(level); src && src->Width() > 0) {
      CImage8 t;
      if (!t.Resize(W, std::max(1, static_cast<int>(static_cast<double>(src->Height()) * W / src->Width())))) return;
      Stretch8(&t, src, 0, 0, t.width, t.height, kStretchAverage, nullptr);
      DrawLayerThumb(&t, top);
      return;
    }
  }
  // The tile itself: enlarged pixel by pixel, reduced with area averaging.
  const double scale = static_cast<double>(W) / w;
  CImage8 t;
  if (!t.Resize(W, std::max(1, static_cast<int>(scale * h)))) return;
  Stretch1to8(&t, &layer->img1, 0, 0, t.width, t.height, scale <= 1.0 ? kStretchAverage : kStretchNearest, nullptr);
  DrawLayerThumb(&t, top);
}

void CMangaViewObject::UpdateViewBitmap(CMangaLayer* layer, const CDither* dither) {
  if (!layer) return;
  const int W = view.width;
  const int t = layer->type;
  if (t != kLayer1bpp && t != kLayer8bpp && t != kLayer32bpp) return;
  // panel_ is W - 2 by 68, so it fits inside the one-pixel frame of a 70-pixel panel; narrower
  // lists draw nothing.
  if (W < 3) return;
  if (panel_.width != W - 2 || panel_.height != 68) panel_.Resize(W - 2, 68);
  if (histogram_.width != 256 || histogram_.height != kPanel) histogram_.Resize(256, kPanel);

  if (t == kLayer1bpp) {
    panel_.Fill(TBpp32(kWhite));
    // The title comes from the string table; with a halftone dither, its line count is appended.
    std::u16string title = S(TMangaString(42));
    if (dither && dither->type == kDitherHalftone) title += u" (" + Num(dither->lpi) + u"L)";
    DrawObjectCaption(&panel_, 5, 5, title, 12, false);
    const int sw = panel_.width - 8;
    if (sw > 0) {
      CImage32 strip;
      strip.Resize(sw, 40);
      strip.Fill(TBpp32(kWhite));
      for (int x = 0; x < sw; ++x) {
        // Column x gets the grey level x / sw * 255 (sw = 100, x = 50 gives 127), and each pixel
        // the dither marks is set black. Without a dither the strip stays white.
        const auto level = static_cast<unsigned char>(static_cast<double>(x) / sw * 255.0);
        for (int y = 0; y < 40; ++y)
          if (dither && dither->Exists(x, y, level)) strip.PixelSetNC(x, y, TBpp32(kBlack));
      }
      Rect(&strip, 0, 0, sw - 1, 39, kBlack, 128);
      panel_.Blt(4, 24, &strip);
    }
    // The 1-bit panel gets no outline frame, and its thumbnail starts at the second band.
    view.Blt(0, 0, &panel_);
    if (hoverPanel1 == 0) HoverFrame(0);
    DrawThumbnail(layer, kPanel);
    return;
  }

  CBltInfo<TBpp32> copy;
  copy.type = kBltCopy;
  DrawHistogram(layer->histogram[0].data(), &histogram_, 1.0, TBpp32(kBars), 0, 255);
  panel_.BltStr(&copy, 0, 0, panel_.width, panel_.height, &histogram_, 0, 0, histogram_.width, histogram_.height);
  view.Blt(1, 1, &panel_);
  view.Fill(W / 2, 0, 1, 36, TBpp32(kBlue), 32);
  PanelFrame(0);

  if (t == kLayer8bpp) {
    DrawObjectCaption(&view, 3, 3, u"Histogram", 11, false);
    if (hoverPanel8 == 0) HoverFrame(0);
    // Panel 1 is the halftone ramp at the list width, with a caption naming the screen shape and
    // line count. Any type other than none, 1 or 2 is labelled YLine.
    DrawHalftonePreview(&view, 0, kPanel, W, kPanel, layer);
    std::u16string caption = u"Halftone";
    switch (layer->halftoneType) {
      case kHalftoneNone:
        caption += u" / None";
        break;
      case 1:
        caption += u" / Circle (";
        break;
      case 2:
        caption += u" / XLine (";
        break;
      default:
        caption += u" / YLine (";
        break;
    }
    if (layer->halftoneType != kHalftoneNone) {
      caption += Num(layer->halftoneLine) + u"L)";
      // With a screen in use, a near-white band 16 pixels tall lies under the caption over the
      // screened ramp.
      view.Fill(0, kPanel, W, 16, TBpp32(kWhite), 220);
    }
    DrawObjectCaption(&view, 3, 73, caption, 11, false);
    PanelFrame(1);
    if (hoverPanel8 == 1) HoverFrame(1);
    DrawThumbnail(layer, 2 * kPanel);
    return;
  }

  // For 32-bit layers, panel 1 shows histograms 1 to 3 together, captioned in white, and the
  // thumbnail starts at the third band.
  DrawHistogram(layer->histogram[1].data(), layer->histogram[2].data(), layer->histogram[3].data(), &histogram_,
                1.0, 0, 255);
  panel_.BltStr(&copy, 0, 0, panel_.width, panel_.height, &histogram_, 0, 0, histogram_.width, histogram_.height);
  view.Blt(1, 71, &panel_);
  view.Fill(W / 2, kPanel, 1, 36, TBpp32(kBlue), 32);
  PanelFrame(1);
  DrawObjectCaption(&view, 3, 3, u"Histogram", 11, false);
  DrawObjectCaption(&view, 3, 73, u"Histogram (RGB)", 11, false, kWhite);
  if (hoverPanel32 == 0) HoverFrame(0);
  if (hoverPanel32 == 1) HoverFrame(1);
  DrawThumbnail(layer, 2 * kPanel);
}

}  // namespace sarn
