#include "engine/document/manga_comic_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/document/manga_core.h"
#include "engine/draw/draw_line.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

// One mark: a 1-pixel line and its twin one pixel to the right (steep lines) or
// below (flat lines).
void Mark(CImageTile32* image, double x1, double y1, double x2, double y2) {
  const TBpp32 black(0xFF000000u);
  DrawLine(image, x1, y1, x2, y2, black, 255);
  if (std::fabs(x1 - x2) <= std::fabs(y1 - y2)) {
    DrawLine(image, x1 + 1.0, y1, x2 + 1.0, y2, black, 255);
  } else {
    DrawLine(image, x1, y1 + 1.0, x2, y2 + 1.0, black, 255);
  }
}

// The corner mark at bleed-box corner (x, y); sx is -1 on the left of the page and
// +1 on the right, sy -1 at the top and +1 at the bottom. Each pair of lines marks
// the bleed edge and the trim edge, pointing away from the page.
void Corner(CImageTile32* image, double x, double y, double sx, double sy, double L, double B) {
  Mark(image, x, y, x, y + sy * L);
  Mark(image, x - sx * B, y, x - sx * B, y + sy * L);
  Mark(image, x, y, x + sx * L, y);
  Mark(image, x, y - sy * B, x + sx * L, y - sy * B);
}

// The vertical centre marks above and below the page at x.
void TopBottom(CImageTile32* image, double x, double top, double bottom, double L) {
  Mark(image, x, top, x, top - L);
  Mark(image, x, bottom, x, bottom + L);
}

}  // namespace

void CMangaComicGuide::Init(const CMangaCore& core) {
  outerWidth = Pixel2Cm(core.Width(), core.Dpi());
  outerHeight = Pixel2Cm(core.Height(), core.Dpi());
  innerWidth = std::max(outerWidth - 2 * kInnerMargin, kMinInner);
  innerHeight = std::max(outerHeight - 2 * kInnerMargin, kMinInner);
}

void CMangaComicGuide::DrawTombo(CImageTile32* image, int dpi) const {
  if (!image) return;
  const double W = image->Width();
  const double H = image->Height();
  const double cx = W * 0.5;
  const double cy = H * 0.5;
  const double bw = Cm2Pixel(outerWidth + 2 * nuritashi, dpi);
  const double bh = Cm2Pixel(outerHeight + 2 * nuritashi, dpi);
  const double hw = bw * 0.5;
  const double hh = bh * 0.5;
  const double L = Cm2Pixel(kMarkLength, dpi);
  const double B = Cm2Pixel(nuritashi, dpi);
  const double top = cy - hh;
  const double bottom = cy + hh;

  if (!spread) {
    const double left = cx - hw;
    const double right = cx + hw;
    Corner(image, left, top, -1, -1, L, B);
    Corner(image, right, top, 1, -1, L, B);
    Corner(image, left, bottom, -1, 1, L, B);
    Corner(image, right, bottom, 1, 1, L, B);
    TopBottom(image, cx, top, bottom, L);
    Mark(image, left, cy, left - L, cy);
    Mark(image, right, cy, right + L, cy);
    return;
  }

  // Two pages side by side, the spine centred on cx; the corners at the spine get
  // no marks.
  const double hs = Cm2Pixel(spineWidth, dpi) * 0.5;
  TopBottom(image, cx, top, bottom, L);
  if (spineWidth > 0) {
    TopBottom(image, cx + hs, top, bottom, L);
    TopBottom(image, cx - hs, top, bottom, L);
  }
  const double xl = cx - hs - bw + B;
  Corner(image, xl, top, -1, -1, L, B);
  Corner(image, xl, bottom, -1, 1, L, B);
  TopBottom(image, cx - hs - hw + B, top, bottom, L);
  Mark(image, xl, cy, xl - L, cy);

  const double xr = cx + hs + bw - B;
  Corner(image, xr, top, 1, -1, L, B);
  Corner(image, xr, bottom, 1, 1, L, B);
  TopBottom(image, cx + hs + hw - B, top, bottom, L);
  Mark(image, xr, cy, xr + L, cy);
}

}  // namespace sarn
