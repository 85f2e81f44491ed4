/*
 * Builds texture meshes for two quad mappers and draws each cell with Texmap. The bilinear mapper
 * computes every mesh point directly from the four corners. The projective mapper fills a grid of
 * (2^levels + 1)^2 positions and texture coordinates by repeated halving; each cell's new points
 * come from diagonal crossings and vanishing points found by the helpers below. It draws only
 * after the whole grid has succeeded. Both hand Texmap cells whose corners run top-left,
 * top-right, bottom-right, bottom-left, the quad's own order.
 */
#include "engine/draw/free_texture_transform.h"

#include <cmath>
#include <numbers>

#include "engine/util/angle.h"

namespace sarn {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Tolerance in degrees, shared by the parallel test and by the vertical snap in AvoidCollapse.
constexpr double kParallelDeg = 0.05;

using V2 = CVector2<double>;

// The angle of from - to as Atan3 gives it, shifted by at most one turn into 0 .. 2π.
double LineAngle(const CLine& l) {
  double a = Atan3(l.from.y - l.to.y, l.from.x - l.to.x);
  if (a < 0.0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Directions are compared as oriented, so two edges pointing opposite ways differ by 180 degrees
// and do not count as parallel.
bool Parallel(const CLine& a, const CLine& b) {
  return std::fabs(Deg(LineAngle(a) - LineAngle(b))) < kParallelDeg;
}

// a and b are copies, so the vertical snap of AvoidCollapse never reaches the caller's lines.
bool Cross(CLine a, CLine b, V2* out) {
  CFreeTextureTransform2<CImage32, CImageTile32>::AvoidCollapse(a, b);
  return a.GetCrossPointNew(b, out);
}

// The vanishing point of two edges, or a far point along their common direction.
bool Vanish(CLine a, CLine b, const V2& center, V2* out) {
  CFreeTextureTransform2<CImage32, CImageTile32>::AvoidCollapse(a, b);
  // Parallel edges have no crossing, so the point is the centre moved by both direction vectors.
  // For example, centre (10,10) with directions (0,-5) and (0,-7) gives (10,-2).
  if (Parallel(a, b)) {
    *out = V2(center.x + (a.from.x - a.to.x) + (b.from.x - b.to.x),
              center.y + (a.from.y - a.to.y) + (b.from.y - b.to.y));
    return true;
  }
  return a.GetCrossPointNew(b, out);
}

}  // namespace

template <class TDst, class TSrc>
void CFreeTextureTransform<TDst, TSrc>::SubDivMesh(const CTexMapVertex* quad, int i, int j, double* x, double* y,
                                                   double* u, double* v) const {
  // s and t run 0 .. 1 across and down, and mix is bilinear with c[0] at (0,0), c[1] at (1,0),
  // c[2] at (1,1) and c[3] at (0,1). With n = 10, i = j = 5 gives the mean of the four corners.
  const double s = static_cast<double>(i) / n;
  const double t = static_cast<double>(j) / n;
  const TTexMapVertex* c = quad->vertex;
  auto mix = [&](double c0, double c1, double c2, double c3) {
    return (c0 * (1 - s) + c1 * s) * (1 - t) + (c3 * (1 - s) + c2 * s) * t;
  };
  *x = mix(c[0].x, c[1].x, c[2].x, c[3].x);
  *y = mix(c[0].y, c[1].y, c[2].y, c[3].y);
  *u = mix(c[0].u, c[1].u, c[2].u, c[3].u);
  *v = mix(c[0].v, c[1].v, c[2].v, c[3].v);
}

template <class TDst, class TSrc>
void CFreeTextureTransform<TDst, TSrc>::Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad,
                                            const CTexmapInfo* info) const {
  if (n <= 0 || !dst || !src || !quad || quad->count < 4) return;
  // Offsets of a cell's corners in the quad's order, so each cell keeps the quad's winding.
  // Neighbouring cells evaluate a shared corner from the same (i, j) and get identical
  // coordinates.
  static const int kOrder[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      CTexMapVertex cell;
      for (const auto& o : kOrder) {
        double x, y, u, v;
        SubDivMesh(quad, i + o[0], j + o[1], &x, &y, &u, &v);
        cell.Add(x, y, u, v);
      }
      Texmap(dst, src, &cell, info);
    }
  }
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::IsConvex(const CTexMapVertex* quad) {
  if (!quad || quad->count < 4) return false;
  bool neg = false, pos = false;
  const TTexMapVertex* p = quad->vertex;
  // Sign of the turn at each corner; a zero cross product (collinear corners) sets neither flag.
  for (int k = 0; k < 4; ++k) {
    const TTexMapVertex& a = p[k];
    const TTexMapVertex& b = p[(k + 1) % 4];
    const TTexMapVertex& c = p[(k + 2) % 4];
    const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (cross < 0) neg = true;
    if (cross > 0) pos = true;
    if (neg && pos) return false;
  }
  // All four cross products zero means a degenerate quad, which gives false.
  return neg || pos;
}

template <class TDst, class TSrc>
void CFreeTextureTransform2<TDst, TSrc>::AvoidCollapse(CLine& l1, CLine& l2) {
  for (CLine* l : {&l1, &l2}) {
    const double d = Deg(LineAngle(*l));
    // Moves from.x onto to.x, so the line becomes exactly vertical through its to point.
    if (std::fabs(d - 90.0) < kParallelDeg || std::fabs(d - 270.0) < kParallelDeg) l->from.x = l->to.x;
  }
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::SubDivMesh(const V2& tl, const V2& tr, const V2& bl, const V2& br,
                                                    V2* center, V2* top, V2* bottom, V2* left, V2* right) {
  // The diagonals' crossing is taken as the perspective centre of the cell.
  if (!Cross(CLine(tl, br), CLine(tr, bl), center)) return false;
  V2 vv;
  // The left and right edges meet at a vanishing point; the line from the centre to it cuts the
  // top and bottom edges. The top and bottom edges then do the same for left and right.
  if (!Vanish(CLine(tl, bl), CLine(tr, br), *center, &vv)) return false;
  const CLine e(*center, vv);
  if (!Cross(e, CLine(tl, tr), top) || !Cross(e, CLine(bl, br), bottom)) return false;
  V2 wv;
  if (!Vanish(CLine(tl, tr), CLine(bl, br), *center, &wv)) return false;
  const CLine f(*center, wv);
  return Cross(f, CLine(tl, bl), left) && Cross(f, CLine(tr, br), right);
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::Interpolate(std::vector<V2>& p, std::vector<V2>& t, int stride, int x,
                                                     int y, int h) {
  // Row-major grid index with stride points per row. h is half the cell size, so the cell's
  // corners lie h away from (x, y).
  auto at = [stride](int cx, int cy) { return static_cast<size_t>(cx + cy * stride); };
  const size_t tl = at(x - h, y - h), tr = at(x + h, y - h), bl = at(x - h, y + h), br = at(x + h, y + h);
  const size_t c = at(x, y), top = at(x, y - h), bottom = at(x, y + h), left = at(x - h, y), right = at(x + h, y);
  // Texture coordinates are split linearly. The centre takes its x from the top edge and its y
  // from the left edge, which is the true centre when the texture cell is axis-aligned.
  t[top] = V2((t[tl].x + t[tr].x) * 0.5, (t[tl].y + t[tr].y) * 0.5);
  t[bottom] = V2((t[bl].x + t[br].x) * 0.5, (t[bl].y + t[br].y) * 0.5);
  t[left] = V2((t[tl].x + t[bl].x) * 0.5, (t[tl].y + t[bl].y) * 0.5);
  t[right] = V2((t[tr].x + t[br].x) * 0.5, (t[tr].y + t[br].y) * 0.5);
  t[c] = V2((t[tl].x + t[tr].x) * 0.5, (t[tl].y + t[bl].y) * 0.5);
  // Positions are written straight into the grid through pointers; the vectors are never resized
  // here.
  return SubDivMesh(p[tl], p[tr], p[bl], p[br], &p[c], &p[top], &p[bottom], &p[left], &p[right]);
}

template <class TDst, class TSrc>
bool CFreeTextureTransform2<TDst, TSrc>::Blt(TDst* dst, const TSrc* src, const CTexMapVertex* quad,
                                             const CTexmapInfo* info) const {
  if (!dst || !src || !IsConvex(quad)) return false;
  // levels = 6 gives f = 64 cells per side, stride 65 and 4225 grid points; levels <= 0 gives one
  // cell, the quad itself.
  const int f = levels <= 0 ? 1 : (1 << levels);
  const int stride = f + 1;
  std::vector<V2> p(static_cast<size_t>(stride) * stride), t(p.size());
  const TTexMapVertex* q = quad->vertex;
  // Grid indices of the quad's corners in its order: top-left (0,0), top-right (f,0), bottom-right
  // (f,f), bottom-left (0,f).
  const size_t corner[4] = {0, static_cast<size_t>(f), p.size() - 1, static_cast<size_t>(f) * stride};
  for (int k = 0; k < 4; ++k) {
    p[corner[k]] = V2(q[k].x, q[k].y);
    t[corner[k]] = V2(q[k].u, q[k].v);
  }
  // Level s splits 2^s by 2^s cells of size 2h, centred at (h + 2hc, h + 2hr); each level needs
  // the corners set by the one before. With f = 64, s = 0 fills (32,32) and s = 5 uses h = 1. A
  // failed cell returns false before anything is drawn.
  for (int s = 0; s < levels; ++s) {
    const int h = f >> (s + 1);
    const int cells = 1 << s;
    for (int r = 0; r < cells; ++r)
      for (int c = 0; c < cells; ++c)
        if (!Interpolate(p, t, stride, h + 2 * h * c, h + 2 * h * r, h)) return false;
  }
  for (int r = 0; r < f; ++r) {
    for (int c = 0; c < f; ++c) {
      CTexMapVertex cell;
      // Corner indices of cell (c, r) in quad order: top-left, top-right, bottom-right,
      // bottom-left.
      const int idx[4] = {c + r * stride, c + 1 + r * stride, c + 1 + (r + 1) * stride, c + (r + 1) * stride};
      for (int k : idx) cell.Add(p[static_cast<size_t>(k)].x, p[static_cast<size_t>(k)].y,
                                 t[static_cast<size_t>(k)].x, t[static_cast<size_t>(k)].y);
      Texmap(dst, src, &cell, info);
    }
  }
  return true;
}

// Instances for tiled-to-tiled drawing and for flat 32-bit targets with tiled textures; the header
// declares the same set extern.
template class CFreeTextureTransform<CImageTile32, CImageTile32>;
template class CFreeTextureTransform<CImageTile8, CImageTile8>;
template class CFreeTextureTransform<CImageTile1, CImageTile1>;
template class CFreeTextureTransform<CImage32, CImageTile32>;
template class CFreeTextureTransform<CImage32, CImageTile8>;
template class CFreeTextureTransform<CImage32, CImageTile1>;
template class CFreeTextureTransform2<CImageTile32, CImageTile32>;
template class CFreeTextureTransform2<CImageTile8, CImageTile8>;
template class CFreeTextureTransform2<CImageTile1, CImageTile1>;
template class CFreeTextureTransform2<CImage32, CImageTile32>;
template class CFreeTextureTransform2<CImage32, CImageTile8>;
template class CFreeTextureTransform2<CImage32, CImageTile1>;

}  // namespace sarn
