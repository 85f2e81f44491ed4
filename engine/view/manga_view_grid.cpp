// The grid of the canvas view, drawn into the stretch image so that it turns with
// the canvas: the pixel grid once a pixel is large on screen, else the user grid in
// pixels or in centimetres (with millimetre lines when they are far enough apart).

#include <cmath>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/draw/trunc_int.h"
#include "engine/util/units.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;

int FloorInt(double v) { return TruncInt(std::floor(v)); }

// Where a grid line may go: inside the updated part and on (or just past) the image.
bool InColumn(int x, const NRECT& rect, const CImage32* image) {
  return rect.x <= x && x < rect.x + rect.width && x >= 0 && x <= image->width;
}
bool InRow(int y, const NRECT& rect, const CImage32* image) {
  return rect.y <= y && y < rect.y + rect.height && y >= 0 && y <= image->height;
}

bool Multiple(int k, int step) { return step > 0 && k % step == 0; }

}  // namespace

void CMangaViewAux::DrawGrid(CImage32* image, const NRECT& rect, bool /*flag*/) {
  if (!image || !owner || !owner->document || !owner->document->system) return;
  const CMangaEngine* doc = owner->document;
  const CMangaSystem& sys = *doc->system;
  if (sys.skipGrid && doc->align && doc->align->Brush() != kAlignBrushNone) return;
  const double zoom = owner->info->zoom;
  const bool pixelGrid = zoom >= 6.0 && sys.gridZoomEnabled;
  if (!sys.grid.gridShow && !pixelGrid) return;

  const double s = owner->drawScale;
  const double ox = owner->canvasOriginX;
  const double oy = owner->canvasOriginY;
  const int W = doc->width;
  const int H = doc->height;

  if (pixelGrid || sys.grid.gridUnit == 0) {
    const int mx = pixelGrid ? 1 : sys.grid.gridPixelX;
    const int my = pixelGrid ? 1 : sys.grid.gridPixelY;
    // A zero spacing (possible only from a damaged setting) would be a division by
    // zero and an endless grid.
    if (mx <= 0 || my <= 0) return;
    const int B = sys.gridZoom;
    auto alphaOf = [&](int k) {
      if (!pixelGrid) return Multiple(k, 10) ? 64 : 32;
      int a = Multiple(k, B) ? 64 : 32;
      if (Multiple(k, B * B)) a += 48;
      return a;
    };
    const int y0 = TruncInt(oy);
    const int y1 = TruncInt(TruncInt(H * s) + oy);
    for (int k = 1; k <= W / mx; ++k) {
      const int x = FloorInt(mx * s * k + ox);
      if (!InColumn(x, rect, image)) continue;
      const auto a = static_cast<uint8_t>(alphaOf(k));
      if (pixelGrid) {
        image->DrawYLine(x, y0, y1, TBpp32(kBlack), a);
        image->DrawYLine(x + 1, y0, y1, TBpp32(kWhite), a);
      } else {
        image->DrawYLine(x, y0, y1, TBpp32(kBlue), a);
      }
    }
    const int x0 = TruncInt(ox);
    const int x1 = TruncInt(TruncInt(W * s) + ox);
    for (int k = 1; k <= H / my; ++k) {
      const int y = FloorInt(my * s * k + oy);
      if (!InRow(y, rect, image)) continue;
      const auto a = static_cast<uint8_t>(alphaOf(k));
      if (pixelGrid) {
        image->DrawXLine(x0, x1, y, TBpp32(kBlack), a);
        image->DrawXLine(x0, x1, y + 1, TBpp32(kWhite), a);
      } else {
        image->DrawXLine(x0, x1, y, TBpp32(kBlue), a);
      }
    }
    return;
  }
  if (sys.grid.gridUnit != 1) return;

  const double cmX = sys.grid.gridCmX;
  const double cmY = sys.grid.gridCmY;
  if (!(cmX > 0.0) || !(cmY > 0.0)) return;
  const int dpi = doc->dpi;
  const int nx = TruncInt(Pixel2Cm(W, dpi) / cmX);
  const int ny = TruncInt(Pixel2Cm(H, dpi) / cmY);
  const double sx = Cm2Pixel(cmX, dpi);
  const double sy = Cm2Pixel(cmY, dpi);
  const int y0 = TruncInt(oy);
  const int y1 = TruncInt(s * H + oy);
  const int x0 = TruncInt(ox);
  const int x1 = TruncInt(s * W + ox);
  if (zoom * sx > 100.0 && cmX == 1.0 && cmY == 1.0) {
    auto mmAlpha = [](int k) -> uint8_t { return (k % 5 == 0 && k % 10 != 0) ? 48 : 32; };
    for (int k = 1; k <= nx * 10 + 10; ++k) {
      const int x = FloorInt(s * sx * k / 10.0 + ox);
      if (InColumn(x, rect, image)) image->DrawYLine(x, y0, y1, TBpp32(kBlue), mmAlpha(k));
    }
    for (int k = 1; k <= ny * 10 + 10; ++k) {
      const int y = FloorInt(s * sy * k / 10.0 + oy);
      if (InRow(y, rect, image)) image->DrawXLine(x0, x1, y, TBpp32(kBlue), mmAlpha(k));
    }
  }
  for (int k = 1; k <= nx; ++k) {
    const int x = FloorInt(s * sx * k + ox);
    if (InColumn(x, rect, image)) image->DrawYLine(x, y0, y1, TBpp32(kBlue), 64);
  }
  for (int k = 1; k <= ny; ++k) {
    const int y = FloorInt(s * sy * k + oy);
    if (InRow(y, rect, image)) image->DrawXLine(x0, x1, y, TBpp32(kBlue), 64);
  }
}

}  // namespace sarn
