/*
 * Draws the gutter guide of a frame being edited. A rectangular outline gets doubled lines along
 * its four sides, plus a blended fill grown by the gutter. Any other outline gets doubled lines
 * through the dragged vertex, plus a band polygon. GutterOutline builds that band by moving each
 * edge outward and intersecting each moved edge with the next one.
 */
#include "engine/vector/gutter_guide.h"

#include <cmath>

#include "engine/draw/fill_polygon.h"
#include "engine/draw/geometry.h"
#include "engine/draw/shape.h"
#include "engine/draw/trunc_int.h"
#include "engine/vector/guide_lines.h"

namespace sarn {
namespace {

const TBpp32 kGutterRed(0xFFFF0000u);
constexpr uint8_t kLineAlpha = 128;
constexpr uint8_t kBandAlpha = 48;

}  // namespace

bool GutterOutline(const std::vector<CVector2<double>>& outline, int gutterX, int gutterY,
                   std::vector<CVector2<double>>* out) {
  out->clear();
  const size_t m = outline.size();
  // With fewer than three points there is no polygon; out has already been cleared.
  if (m < 3) return false;
  CVector2<double> c;
  for (const CVector2<double>& p : outline) c += p;
  // The centroid is the plain mean of the vertices and only decides which way each edge moves.
  c = c * (1.0 / m);
  // Each edge i -> i + 1 with the offset it is moved by.
  std::vector<CVector2<double>> shift(m);
  for (size_t i = 0; i < m; ++i) {
    const CVector2<double>& a = outline[i];
    const CVector2<double>& b = outline[(i + 1) % m];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // When |dy| <= |dx| the edge counts as horizontal, so a 45-degree edge counts too. For
    // example, with gutterY 5 and the centroid at y 20, the edge (0, 0)->(10, 0) has midpoint y 0,
    // which is less than 20, so it moves by (0, -5).
    if (std::fabs(dy) <= std::fabs(dx)) {
      shift[i] = {0.0, static_cast<double>((a.y + b.y) * 0.5 < c.y ? -gutterY : gutterY)};
    } else {
      shift[i] = {static_cast<double>((a.x + b.x) * 0.5 < c.x ? -gutterX : gutterX), 0.0};
    }
  }
  out->reserve(m);
  for (size_t i = 0; i < m; ++i) {
    const size_t prev = (i + m - 1) % m;
    const CVector2<double>& p0 = outline[prev];
    const CVector2<double>& p1 = outline[i];
    const CVector2<double>& p2 = outline[(i + 1) % m];
    CVector2<double> p;
    // New vertex i is where the moved edge (i-1, i) meets the moved edge (i, i+1).
    if (!OutlineCross(p0 + shift[prev], p1 + shift[prev], p1 + shift[i], p2 + shift[i], &p)) {
      // Edges in one line that move together still meet at their shared vertex.
      if (!(shift[prev] == shift[i])) {
        // Clearing the output means a failed call never hands the caller a partial band.
        out->clear();
        return false;
      }
      p = p1 + shift[i];
    }
    out->push_back(p);
  }
  return true;
}

void DrawGutterGuide(CImage32* target, const std::vector<CVector2<double>>& outline,
                     const CRenderVectorInfo& info, CPolygonInfo* poly) {
  if (target == nullptr) return;
  CGuideLinesImage lines(target);
  const int W = target->width;
  const int H = target->height;
  auto vline = [&](int x) { lines.Line(x, 0, x, H, kGutterRed, kLineAlpha); };
  auto hline = [&](int y) { lines.Line(0, y, W, y, kGutterRed, kLineAlpha); };

  double rx, ry, rw, rh;
  if (IsRect(outline, &rx, &ry, &rw, &rh)) {
    const int x = TruncInt(rx), y = TruncInt(ry), w = TruncInt(rw), h = TruncInt(rh);
    // Each side gets two adjacent one-pixel lines that run across the whole target.
    for (int lx : {x - 1, x, x + w, x + w - 1}) vline(lx);
    for (int ly : {y - 1, y, y + h, y + h - 1}) hline(ly);
    CFillInfo<TBpp32> fill;
    fill.mode = kFillBlendDA;
    fill.opacity = kBandAlpha;
    fill.color = kGutterRed;
    // The fill is the frame grown by the gutter on every side, frame included. For example, a
    // frame at (10, 10) of size 100 x 50 with gutter 5 gives a fill at (5, 5) of size 110 x 60.
    target->Fill(&fill, x - info.gutterX, y - info.gutterY, w + 2 * info.gutterX, h + 2 * info.gutterY);
    return;
  }
  // A negative or out-of-range guideVertex means no vertex is dragged, so no cross is drawn.
  if (info.guideVertex >= 0 && static_cast<size_t>(info.guideVertex) < outline.size()) {
    const CVector2<double>& v = outline[info.guideVertex];
    const int x = TruncInt(v.x), y = TruncInt(v.y);
    vline(x);
    vline(x + 1);
    hline(y);
    hline(y + 1);
  }
  std::vector<CVector2<double>> band;
  if (GutterOutline(outline, info.gutterX, info.gutterY, &band)) {
    // When the moved edges do not meet, no band is drawn, but the vertex lines drawn above stay.
    FillPolygon(target, band, kGutterRed, kBandAlpha, poly);
  }
}

}  // namespace sarn
