/*
 * Implements the picker. The hue bar or the hue ring is built at resize time, and the square
 * (white at the top left, the hue at the top right, black along the bottom) is redrawn for the
 * current hue. Pointer positions and outside colours are mapped to per-slot markers. OnResize
 * rebuilds the fixed images for the layout chosen by type. RefreshView redraws grad when the hue
 * may have changed and copies it, with the marker, into gradShown. UpdateView composes the shown
 * images into view. On press, the pointer handlers decide which part is dragged, then update the
 * current slot on each move.
 */
#include "engine/palettes/color_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/fill_circle_flat.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/color_model.h"
#include "engine/util/angle.h"

namespace sarn {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr TBpp32 kBlack = Bpp32(0xFF000000);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFF);
constexpr TBpp32 kRed = Bpp32(0xFFFF0000);

// A square outline from (x0, y0) to (x1, y1), each pixel blended once.
void Outline(CImage32& img, int x0, int y0, int x1, int y1, TBpp32 c, uint8_t op) {
  // Corners may come in either order. After sorting, the top and bottom rows are drawn in full and
  // the side columns skip those rows, so no pixel is blended twice even in a box one pixel wide or
  // high.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  for (int x = x0; x <= x1; ++x) {
    img.PixelSet(x, y0, c, op);
    if (y1 != y0) img.PixelSet(x, y1, c, op);
  }
  for (int y = y0 + 1; y < y1; ++y) {
    img.PixelSet(x0, y, c, op);
    if (x1 != x0) img.PixelSet(x1, y, c, op);
  }
}

double AngleOf(double dy, double dx) {
  double a = Atan3(dy, dx);
  // Negative angles are shifted up by one full turn, so the hue derived from the angle is not
  // negative.
  if (a < 0) a += kTwoPi;
  return a;
}

// Converts radians to degrees: a quarter turn, pi/2, gives hue 90.
TBpp32 HueOfAngle(double a) { return HueColor(a * 360.0 / kTwoPi); }

// The nearest pixel of img to c by squared RGB distance, rows top to bottom, the
// first of equal distances winning.
void Nearest(const CImage32& img, TBpp32 c, int* best, int* bx, int* by) {
  for (int y = 0; y < img.height; ++y) {
    const TBpp32* row = img.PixelAddress(0, y);
    for (int x = 0; x < img.width; ++x) {
      const int d = Distance(row[x], c);
      // *best is both the starting bound and the running minimum. A caller can therefore chain
      // calls over several images and keep the overall nearest pixel.
      if (d < *best) {
        *best = d;
        *bx = x;
        *by = y;
      }
    }
  }
}

}  // namespace

TBpp32 HueColor(double hue) {
  TBpp32 c = kBlack;
  HSV2RGB(hue, 1.0, 1.0, &c);
  return c;
}

// A value outside 0..1 is clamped to the nearest layout.
void CColorPalette::SetType(int t) { type = std::clamp(t, 0, 1); }

void CColorPalette::Initialize() {
  areaDrag = false;
  hueDrag = false;
  InitColor();
}

void CColorPalette::ResetSlots() {
  for (int i = 0; i < 2; ++i) {
    huePos[i] = 0;
    hueAngle[i] = 0.0;
    areaX[i] = 0;
  }
  // The foreground marker starts at the square's bottom-left (black) and the background marker at
  // its top-left (white). An empty square gives row 0.
  areaY[0] = std::max(gradShown.height - 1, 0);
  areaY[1] = 0;
}

void CColorPalette::InitColor() {
  ResetSlots();
  slot = 0;
  RefreshView(true);
}

// The ring width is one tenth of the ring's side, but never below 18 for rings under 180 wide: 300
// gives 30, and 120 gives 18.
int CColorPalette::CHW() const { return ringMask.width < 180 ? 18 : ringMask.width / 10; }

void CColorPalette::OnResize(int w, int h) {
  if (w < 1 || h < 1) return;
  view.Resize(w, h);
  // A box 24 pixels wide or less only resizes view, because the bar layout's square width, w - 24,
  // would not be positive.
  if (w <= 24) return;
  if (type == 0) {
    // A square less than 2 pixels high has no room for black under white.
    if (h < 2) return;
    areaRect.Set(0, 0, w - 24, h);
    hueRect.Set(w - 20, 0, 20, h);
    grad.Resize(w - 24, h);
    gradShown.Resize(w - 24, h);
    hueBar.Resize(20, h);
    hueBarShown.Resize(20, h);
    // Row i gets hue 360 - 360*i/h, so red sits at the top and the hue falls going down; with h =
    // 360, row 90 gets hue 270.
    for (int i = 0; i < h; ++i) hueBar.Fill(0, i, 20, 1, HueColor(360.0 - 360.0 * i / h));
    for (int i = 0; i < 2; ++i) {
      huePos[i] = std::clamp(huePos[i], 0, h - 1);
      areaY[i] = std::clamp(areaY[i], 0, h - 1);
      areaX[i] = std::clamp(areaX[i], 0, w - 25);
    }
  } else {
    // The ring fills the shorter side, k equals CHW() for this size, and q is the inner square's
    // side. For s = 200: r = 100, k = 20, and q = int(160 / 1.43) = 111.
    const int s = std::min(w, h);
    const int r = s / 2;
    const int k = s < 180 ? 18 : s / 10;
    const int q = static_cast<int>(2.0 * (r - k) / 1.43);
    // Small rings (25 to 39 pixels) leave no square inside.
    if (q < 2) return;
    ringMask.Resize(s, s);
    // The mask is the outer disc with the inner disc painted back to 0. This leaves an
    // anti-aliased band of width k, and its coverage becomes each ring pixel's alpha.
    ringMask.Fill(TBpp8(0));
    CCircleInfo<TBpp8> disc;
    disc.colour = TBpp8(255);
    disc.opacity = 255;
    disc.antialias = true;
    disc.subsample = 5;
    disc.stepX = disc.stepY = 1;
    FillCircleAA(&ringMask, r, r, r, &disc);
    disc.colour = TBpp8(0);
    FillCircleAA(&ringMask, r, r, r - k, &disc);
    grad.Resize(q, q);
    gradShown.Resize(q, q);
    ring.Resize(s, s);
    ring.Fill(TBpp32(0u));
    const int half = s / 2;
    for (int y = 0; y < s; ++y) {
      for (int x = 0; x < s; ++x) {
        const uint8_t m = ringMask.PixelAddress(x, y)->v;
        if (m == 0) continue;
        // Each ring pixel's hue comes from its angle about the centre. With y growing downwards,
        // the right side has hue 0 and the hue grows clockwise on screen.
        TBpp32 c = HueOfAngle(AngleOf(y - half, x - half));
        c.a = m;
        ring.PixelSetNC(x, y, c);
      }
    }
    areaRect.Set(r - q / 2, r - q / 2, q, q);
  }
  // Until the first press or pick, the markers follow the new square size. Afterwards they keep
  // their positions, which only the bar layout clamped above.
  if (!touched) {
    ResetSlots();
    slot = 0;
  }
  RefreshView(true);
}

void CColorPalette::SwapColor() {
  slot = 1 - slot;
  RefreshView(true);
}

void CColorPalette::RefreshView(bool regrad) {
  if (type == 0) {
    // The square is recomputed only when the hue may have changed. A drag inside the square just
    // redraws the marker on a fresh copy.
    if (regrad || hueDrag) DrawGrad(hueBar.PixelGet(0, huePos[slot]), grad);
    gradShown.Copy(grad);
    DrawCurrent(gradShown, areaX[slot], areaY[slot]);
    hueBarShown.Copy(hueBar);
    DrawCurrent(hueBarShown, 2, huePos[slot]);
  } else {
    // In the ring layout, the current hue comes from the slot's angle rather than from a bar row.
    if (regrad || hueDrag) DrawGrad(HueRadToHue(hueAngle[slot]), grad);
    gradShown.Copy(grad);
    DrawCurrent(gradShown, areaX[slot], areaY[slot]);
  }
}

void CColorPalette::UpdateView(TBpp32 bg) {
  view.Fill(bg);
  if (type == 0) {
    view.Blt(areaRect.x, areaRect.y, &gradShown);
    view.Blt(hueRect.x, hueRect.y, &hueBarShown);
    return;
  }
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 255;
  // The ring is blended by its alpha over the background, and the square is centred on it. The hue
  // marker is drawn straight on view at radius m, the middle of the band: s = 200 gives m = 90
  // inside the 20-pixel band.
  view.Blt(&info, 0, 0, &ring);
  const int half = ringMask.width / 2;
  view.Blt(half - gradShown.width / 2, ringMask.height / 2 - gradShown.height / 2, &gradShown);
  const int s = ringMask.width;
  const int m = s < 180 ? s / 2 - 9 : s / 2 - s / 20;
  const double a = hueAngle[slot];
  DrawCurrent(view, half + static_cast<int>(m * std::cos(a)), half + static_cast<int>(m * std::sin(a)));
}

void CColorPalette::OnMouseDown(int x, int y, TButtonType button) {
  touched = true;
  // The press decides what the following moves drag: the square if the press lies inside areaRect,
  // and the hue bar or ring likewise. Both flags stay set until release.
  areaDrag = areaRect.width > 0 && x >= areaRect.x && y >= areaRect.y && x < areaRect.x + areaRect.width &&
             y < areaRect.y + areaRect.height;
  if (type == 0) {
    hueDrag = hueRect.width > 0 && x >= hueRect.x && y >= hueRect.y && x < hueRect.x + hueRect.width &&
              y < hueRect.y + hueRect.height;
  } else {
    const int half = Half();
    const double d = Distance(x - half, y - half);
    // In the ring layout, a press counts as on the hue when its distance from the centre lies
    // strictly between half - CHW() + 1 and half + 1.
    hueDrag = half - CHW() + 1 < d && d < half + 1;
  }
  // The press is handled as a first move, so a click alone already picks.
  OnMouseMove(x, y, button);
}

void CColorPalette::OnMouseMove(int x, int y, TButtonType) {
  // Positions are clamped into the square, so dragging outside it keeps the marker on the square's
  // edge.
  const int px = std::clamp(x - areaRect.x, 0, std::max(grad.width - 1, 0));
  const int py = std::clamp(y - areaRect.y, 0, std::max(grad.height - 1, 0));
  if (type == 0) {
    if (areaDrag) {
      areaX[slot] = px;
      areaY[slot] = py;
      RefreshView(false);
    }
    if (hueDrag) {
      huePos[slot] = std::clamp(y - hueRect.y, 0, std::max(hueRect.height - 1, 0));
      RefreshView(true);
    }
    return;
  }
  if (hueDrag) {
    // Stores the raw Atan3 angle; AngleOf shifts it to non-negative only when a hue is derived
    // from it.
    hueAngle[slot] = Atan3(y - Half(), x - Half());
    RefreshView(true);
  }
  if (areaDrag) {
    areaX[slot] = px;
    areaY[slot] = py;
    RefreshView(false);
  }
}

void CColorPalette::OnMouseUp(int, int, TButtonType) {
  areaDrag = false;
  hueDrag = false;
}

TBpp32 CColorPalette::GetColor() const {
  const int x = areaX[slot], y = areaY[slot];
  // A marker outside the current square gives opaque black.
  if (x < 0 || y < 0 || x >= grad.width || y >= grad.height) return kBlack;
  TBpp32 c = grad.PixelGetNC(x, y);
  c.a = 0xFF;
  return c;
}

void CColorPalette::OnSpoit(TBpp32 c) {
  touched = true;
  // t is a scratch square of the same size, so grad is left alone until RefreshView redraws it for
  // the chosen hue.
  CImage32 t(grad.width, grad.height);
  double h = -1, s = 0, v = 0;
  RGB2HSV(c, &h, &s, &v);
  int best = 0x7FFFFFFF, bx = 0, by = 0;
  if (type == 0) {
    const int H = hueRect.height;
    if (H < 1) return;
    // Finds the bar row whose hue is nearest h, inverting the row formula in OnResize: H = 360 and
    // h = 270 give row 360 - 270 - 1 = 89.
    const int row0 = H - static_cast<int>(H * h / 360.0) - 1;
    int bestRow = 0;
    // Tries the five rows around that row and keeps the one whose square yields the closest pixel.
    // On ties, the earlier row wins.
    for (int d = -2; d <= 2; ++d) {
      // The double modulo wraps negative rows into range: with H = 100, row0 - 2 = -1 becomes 99.
      const int row = ((row0 + d) % H + H) % H;
      DrawGrad(hueBar.PixelGet(1, row), t);
      const int before = best;
      Nearest(t, c, &best, &bx, &by);
      if (best < before) bestRow = row;
    }
    huePos[slot] = bestRow;
  } else {
    // A negative h, the value it starts with, maps to angle 0.
    hueAngle[slot] = h < 0 ? 0.0 : Rad(h);
    DrawGrad(HueRadToHue(hueAngle[slot]), t);
    Nearest(t, c, &best, &bx, &by);
  }
  areaX[slot] = bx;
  areaY[slot] = by;
  RefreshView(true);
}

// Builds the square edge first. The left column runs from white to black, the right column is the
// hue darkening to black, and the bottom row is black. Each inner pixel then blends from its row's
// left edge to its right edge by x/w.
void CColorPalette::DrawGrad(TBpp32 hue, CImage32& img) {
  const int w = img.width, h = img.height;
  if (w < 1 || h < 1) return;
  img.Fill(kWhite);
  // Opacity of black at row i: 0 at the top, 255 at the bottom.
  auto shade = [h](int i) { return static_cast<uint8_t>(h > 1 ? 255 * i / (h - 1) : 0); };
  // Fills the left column from row 1 down with black over white at rising opacity; row 0 stays
  // white.
  for (int i = 1; i < h; ++i) img.PixelSet(0, i, kBlack, shade(i));
  for (int i = 0; i < h; ++i) {
    img.PixelSet(w - 1, i, hue);
    if (i > 0) img.PixelSet(w - 1, i, kBlack, shade(i));
  }
  // The bottom row is forced to pure black and the top-left pixel to pure white, whatever the
  // blends above left there.
  img.Fill(0, h - 1, w, 1, kBlack);
  img.PixelSet(0, 0, kWhite);
  for (int y = 0; y < h; ++y) {
    TBpp32* row = img.PixelAddress(0, y);
    const TBpp32 l = row[0];
    const TBpp32 r = row[w - 1];
    for (int x = 1; x <= w - 2; ++x) {
      TBpp32 p = l;
      TBpp32 src = r;
      // Mixes in the right edge at opacity 255*x/w; for example, x = 50 of w = 100 gives 127.
      PixelSet(&p, &src, static_cast<uint8_t>(255 * x / w));
      row[x] = p;
    }
  }
}

void CColorPalette::DrawCurrent(CImage32& img, int x, int y) {
  // Draws an 8x8 black frame with a 6x6 white frame inside it, around (x, y).
  Outline(img, x - 4, y - 4, x + 3, y + 3, kBlack, 255);
  Outline(img, x - 3, y - 3, x + 2, y + 2, kWhite, 255);
}

void CColorPalette::DrawForeBG(CImage32* view, TBpp32 fore, TBpp32 back, int size, int sq, bool foreActive) {
  if (!view) return;
  // The background square sits in the bottom-right corner at offset size - sq. The foreground
  // square goes in the top-left and is drawn after it, so it overlaps.
  const int o = size - sq;
  const int g = std::max(sq - 1, 1);
  view->Fill(o, o, sq, sq, back, 255);
  Outline(*view, o, o, o + g, o + g, kBlack, 128);
  view->Fill(0, 0, sq, sq, fore);
  // The active foreground gets a two-pixel red frame; otherwise it gets a half-opacity black frame
  // like the background's.
  if (foreActive) {
    const int j = std::max(sq - 3, 1);
    Outline(*view, 0, 0, g, g, kRed, 255);
    Outline(*view, 1, 1, j + 1, j + 1, kRed, 255);
  } else {
    Outline(*view, 0, 0, g, g, kBlack, 128);
  }
}

void CColorPalette::DrawToumei(CImage32* view, int margin, bool active) {
  if (!view) return;
  const int w = view->width, h = view->height;
  // The checker fills the box inside the margin. A margin too big for the box skips the checker
  // and its frame, leaving only the active red frame.
  const int iw = w - 2 * margin, ih = h - 2 * margin;
  if (iw > 0 && ih > 0) {
    view->FillChecker(margin, margin, iw, ih, kWhite, Bpp32(0xFFE0E0E0), 8, margin, margin);
    Outline(*view, margin, margin, margin + iw - 1, margin + ih - 1, Bpp32(0xFF808080), 255);
  }
  if (active) {
    Outline(*view, 0, 0, w - 1, h - 1, kRed, 255);
    Outline(*view, 1, 1, w - 2, h - 2, kRed, 255);
  }
}

TBpp32 CColorPalette::HueRadToHue(double a) const {
  const int R = ringMask.width / 2;
  // The angle is first turned into an integer point on a circle of radius R and then measured
  // back, so the hue is rounded to that pixel grid.
  const int px = static_cast<int>(R * std::cos(a));
  const int py = static_cast<int>(R * std::sin(a));
  return HueOfAngle(AngleOf(py, px));
}

TBpp32 CColorPalette::PosToCircleHue(int dx, int dy) { return HueOfAngle(AngleOf(dy, dx)); }

double CColorPalette::PosToCircleRad(int x, int y) const {
  // Unlike AngleOf, this result is not shifted into the non-negative range.
  return Atan3(y - ringMask.height / 2, x - ringMask.width / 2);
}

}  // namespace sarn
