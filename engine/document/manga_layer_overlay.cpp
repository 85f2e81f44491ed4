/*
 * Places a layer's materials and draws them into one tiled image. There are image materials (a
 * picture with a centre, a scale per axis and a rotation) and frame materials (a rectangle or
 * polygon outline drawn as a band of width fw). Each material works out its own geometry: corners,
 * outline, hit test and the picture pixel under a point. The list owner draws every item into
 * render in list order and marks renderMip stale. After changing items or their properties a
 * caller runs Update; Clear, Copy, Trim and Resolution run it themselves.
 */
#include "engine/document/manga_layer_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/document/tile_bytes.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/draw/tex_map.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/size_constraint.h"
#include "engine/draw/shape2.h"

namespace sarn {
namespace {

using V = CVector2<double>;

// Even-odd test of a closed outline; a point on an edge counts as inside.
bool InsideOutline(const std::vector<V>& pts, double px, double py) {
  // Fewer than three points enclose no area, so nothing is inside.
  const size_t n = pts.size();
  if (n < 3) return false;
  bool inside = false;
  // j trails i, so each vertex is paired with the one before it, and the first edge closes the
  // outline from the last point to the first.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const V& a = pts[j];
    const V& b = pts[i];
    // A zero cross product means the point lies on the edge's line; the bounding-box test then
    // limits it to the segment itself.
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    if (cross == 0.0 && px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x) && py >= std::min(a.y, b.y) &&
        py <= std::max(a.y, b.y)) {
      return true;
    }
    // An edge counts only when its ends lie on opposite sides of the row py, taken half-open. A
    // vertex exactly on the row is counted once, and horizontal edges are skipped, so the division
    // below never divides by zero.
    if ((a.y > py) != (b.y > py)) {
      // This is where the edge crosses row py; crossings right of the point toggle the state,
      // which casts the ray towards +x.
      const double x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
      if (px < x) inside = !inside;
    }
  }
  return inside;
}

// The mip level whose scale is nearest above the zoom m: 0 above one half, else the
// k with 0.5^(k+1) < m <= 0.5^k, at most 7.
int LevelForZoom(double m) {
  if (m > 0.5) return 0;
  int k = 1;
  while (k < 7 && !(m > std::ldexp(1.0, -(k + 1)))) ++k;
  return k;
}

// Halves away from zero, as whole pixels.
double RoundAway(double v) { return std::round(v); }

}  // namespace

// ---------------------------------------------------------------------------
// One material

CMangaLayerOverlayData::CMangaLayerOverlayData() {
  // The chain is tied to this material's own image before it is sized, so its levels follow that
  // picture.
  mip.SetBase(&image);
  mip.Resize();
}

void CMangaLayerOverlayData::SetImagePos(double x, double y, double mulx, double muly, double rot) {
  prop.x = x;
  prop.y = y;
  prop.mulx = mulx;
  prop.muly = muly;
  prop.rot = rot;
}

void CMangaLayerOverlayData::SetFrameRectPos(double x0, double y0, double x1, double y1, int fw) {
  prop.x0 = x0;
  prop.y0 = y0;
  prop.x1 = x1;
  prop.y1 = y1;
  prop.fw = fw;
}

void CMangaLayerOverlayData::SetFramePolyPos(const std::vector<V>& points, int fw) {
  prop.points = points;
  prop.fw = fw;
}

void CMangaLayerOverlayData::GetCoordinate(V* p0, V* p1, V* p2, V* p3) const {
  V c[4];
  if (kind == kMaterialFrameRect) {
    c[0] = {prop.x0, prop.y0};
    c[1] = {prop.x1, prop.y0};
    c[2] = {prop.x1, prop.y1};
    c[3] = {prop.x0, prop.y1};
  } else if (kind == kMaterialImage) {
    const double hw = image.Width() / 2.0;
    const double hh = image.Height() / 2.0;
    // Corners in the picture's own frame, centred on it. Each is scaled by mulx and muly, rotated
    // by rot and moved to (x, y). For example, a 100 by 50 picture at (300, 200) with scale 2 and
    // no rotation has its first corner at (200, 150).
    const V local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double cs = std::cos(prop.rot);
    const double sn = std::sin(prop.rot);
    for (int i = 0; i < 4; ++i) {
      const double u = local[i].x * prop.mulx;
      const double v = local[i].y * prop.muly;
      c[i] = {u * cs - v * sn + prop.x, u * sn + v * cs + prop.y};
    }
  }
  if (p0) *p0 = c[0];
  if (p1) *p1 = c[1];
  if (p2) *p2 = c[2];
  if (p3) *p3 = c[3];
}

std::vector<V> CMangaLayerOverlayData::GetCoordinate8() const {
  // A polygon frame has no four corners, so it gets no handle points.
  if (kind == kMaterialFramePoly) return {};
  V c[4];
  GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
  // The midpoints of the corners are the transformed edge midpoints as well, since
  // the transform is affine.
  std::vector<V> out;
  out.reserve(8);
  // The points alternate corner and edge midpoint, eight in all, with the last edge wrapping from
  // corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i) {
    const V& a = c[i];
    const V& b = c[(i + 1) % 4];
    out.push_back(a);
    out.push_back({(a.x + b.x) * 0.5, (a.y + b.y) * 0.5});
  }
  return out;
}

CVector2<double> CMangaLayerOverlayData::GetCenterCoordinate() const {
  // This is the mean of the outline's vertices, not the centroid of its area; for a rectangle or a
  // transformed picture the two are the same.
  const std::vector<V> pts = Outline();
  if (pts.empty()) return {};
  V sum;
  for (const V& p : pts) sum += p;
  return {sum.x / pts.size(), sum.y / pts.size()};
}

CVector2<double> CMangaLayerOverlayData::GetBottomCoordinate() const {
  const std::vector<V> pts = Outline();
  // Only the first four outline points are compared, so a polygon's later vertices take no part.
  // On a tie the earlier point is kept.
  const size_t n = std::min<size_t>(pts.size(), 4);
  if (n == 0) return {};
  size_t best = 0;
  for (size_t i = 1; i < n; ++i) {
    if (pts[i].y > pts[best].y) best = i;
  }
  return pts[best];
}

void CMangaLayerOverlayData::GetMul(double px, double py, double* mx, double* my) const {
  const double hw = image.Width() * 0.5;
  const double hh = image.Height() * 0.5;
  // This is the scale that would put the picture's edge at the given point: the distance from the
  // centre over half the size, with rotation ignored. For example, 80 pixels from the centre of a
  // 100-wide picture gives 1.6. A zero-size picture keeps its current scale.
  if (mx) *mx = hw > 0 ? std::fabs(px - prop.x) / hw : prop.mulx;
  if (my) *my = hh > 0 ? std::fabs(py - prop.y) / hh : prop.muly;
}

TBpp32 CMangaLayerOverlayData::GetPixel(int px, int py) const {
  // A zero scale has no inverse, so no pixel is found.
  if (kind != kMaterialImage || prop.mulx == 0.0 || prop.muly == 0.0) return TBpp32();
  const double dx = px - prop.x;
  const double dy = py - prop.y;
  const double cs = std::cos(-prop.rot);
  const double sn = std::sin(-prop.rot);
  // This inverts the placement: it moves to the centre, rotates by -rot and divides by the scale.
  // For example, 10 pixels right of the centre at scale 2 and no rotation gives u = 5, which is
  // column width / 2 + 5.
  const double u = (dx * cs - dy * sn) / prop.mulx;
  const double v = (dx * sn + dy * cs) / prop.muly;
  // A tiny scale can overflow to infinity; such points yield an empty pixel rather than a
  // conversion of a non-finite value.
  if (!std::isfinite(u) || !std::isfinite(v)) return TBpp32();
  const int x = image.Width() / 2 + TruncInt(u);
  const int y = image.Height() / 2 + TruncInt(v);
  return image.PixelGet(x, y);
}

std::vector<V> CMangaLayerOverlayData::Outline() const {
  if (kind == kMaterialFramePoly) return prop.points;
  std::vector<V> c(4);
  GetCoordinate(&c[0], &c[1], &c[2], &c[3]);
  return c;
}

bool CMangaLayerOverlayData::IsInside(int px, int py) const { return InsideOutline(Outline(), px, py); }

// This orders a rectangle's corners so x0 <= x1 and y0 <= y1, then snaps frame coordinates to
// whole pixels. Image materials are left as they are.
void CMangaLayerOverlayData::Align() {
  if (kind == kMaterialFrameRect) {
    if (prop.x0 > prop.x1) std::swap(prop.x0, prop.x1);
    if (prop.y0 > prop.y1) std::swap(prop.y0, prop.y1);
    prop.x0 = RoundAway(prop.x0);
    prop.y0 = RoundAway(prop.y0);
    prop.x1 = RoundAway(prop.x1);
    prop.y1 = RoundAway(prop.y1);
  } else if (kind == kMaterialFramePoly) {
    for (V& p : prop.points) p = {RoundAway(p.x), RoundAway(p.y)};
  }
}

int64_t CMangaLayerOverlayData::Size() const { return TileBytes(image) + MipBytes(mip); }

// ---------------------------------------------------------------------------
// The materials of a layer

CMangaLayerOverlay::CMangaLayerOverlay() {
  renderMip.SetBase(&render);
  renderMip.Resize();
}

void CMangaLayerOverlay::Resize(int w, int h) {
  // The chain is sized again after render so its levels match the new size.
  render.Resize(w, h);
  renderMip.Resize();
}

CMangaLayerOverlayData* CMangaLayerOverlay::AddMaterial(int index) {
  // Returns null when no more materials are allowed, and the AddImg callers then drop the picture.
  if (!CanAddMaterial()) return nullptr;
  return index < 0 ? items.add(static_cast<int*>(nullptr)) : items.add(index);
}

void CMangaLayerOverlay::AddImg(int index, const CImage32& picture, const CMangaLayerOverlayProp& prop,
                                bool update) {
  CMangaLayerOverlayData* item = AddMaterial(index);
  if (item == nullptr) return;
  item->kind = kMaterialImage;
  item->prop = prop;
  item->image.Copy(&picture);
  item->mip.Resize();
  item->mip.MarkStaleAll();
  if (update) Update();
}

void CMangaLayerOverlay::AddImg(const CImage32& picture, const CMangaLayerOverlayProp& prop, bool update) {
  AddImg(-1, picture, prop, update);
}

void CMangaLayerOverlay::AddImg(const CImageTile32& picture, const CMangaLayerOverlayProp& prop,
                                bool update) {
  if (!CanAddMaterial()) return;
  // This overload hands a finished material to the list; it does not go through AddMaterial.
  items.adopt(ImageMaterial(&picture, prop));
  if (update) Update();
}

void CMangaLayerOverlay::AddFrame(int index, const CMangaLayerOverlayProp& prop, bool rect, bool update) {
  if (!CanAddMaterial()) return;
  items.adopt(FrameMaterial(prop, rect), index);
  if (update) Update();
}

std::unique_ptr<CMangaLayerOverlayData> CMangaLayerOverlay::ImageMaterial(const CImageTile32* picture,
                                                                           const CMangaLayerOverlayProp& prop) {
  auto item = std::make_unique<CMangaLayerOverlayData>();
  item->kind = kMaterialImage;
  item->prop = prop;
  if (picture) item->image.Copy(*picture);
  item->mip.Resize();
  item->mip.MarkStaleAll();
  return item;
}

std::unique_ptr<CMangaLayerOverlayData> CMangaLayerOverlay::FrameMaterial(const CMangaLayerOverlayProp& prop,
                                                                           bool rect) {
  auto item = std::make_unique<CMangaLayerOverlayData>();
  item->kind = rect ? kMaterialFrameRect : kMaterialFramePoly;
  item->prop = prop;
  return item;
}

void CMangaLayerOverlay::AddFrame(const CMangaLayerOverlayProp& prop, bool rect, bool update) {
  AddFrame(-1, prop, rect, update);
}

void CMangaLayerOverlay::Draw(const CMangaLayerOverlayData& item) {
  const CMangaLayerOverlayProp& p = item.prop;
  if (item.kind == kMaterialImage) {
    const int cx = TruncInt(std::floor(p.x));
    const int cy = TruncInt(std::floor(p.y));
    const int w = item.image.Width();
    const int h = item.image.Height();
    // A material that IsNormal reports is copied without scaling, centred on the floored position.
    if (item.IsNormal()) {
      CBltInfo<TBpp32> blt;
      blt.type = kBltNormalDA;
      blt.opacity = 255;
      BltTT(&blt, render, cx - w / 2, cy - h / 2, item.image, 0, 0, w, h);
      return;
    }
    // Scaled pictures sample from the mip level that suits the mean of their two scales, with the
    // scale divided by that level's scale so the drawn size stays the same. For example, a scale
    // of 0.3 uses level 1 (s = 0.5) at 0.6.
    const int level = LevelForZoom((p.mulx + p.muly) * 0.5);
    const CImageTile32* texture = level == 0 ? &item.image : item.mip.Level(level);
    if (texture == nullptr) return;
    const double s = std::ldexp(1.0, -level);
    CTexmapInfo info;
    info.colour = TBpp32(0xFF000000u);
    info.opacity = 255;
    info.sampling = kTexmapBilinear;
    Texmap(&render, cx, cy, p.rot, p.mulx / s, p.muly / s, texture, 0, 0, texture->Width(), texture->Height(),
           &info);
    return;
  }
  CShape2 band;
  // A frame becomes a band of width fw along its outline, filled in the material's colour.
  band.Frame(item.Outline(), p.fw, true);
  CPolygonInfo info;
  FillPolygon_(&render, band.contours, p.color, 255, &info);
}

void CMangaLayerOverlay::Update() {
  render.Clear();
  // Later items are drawn over earlier ones; IsInside and GetPixel search from the end to agree
  // with this order.
  for (int i = 0; i < items.Count(); ++i) Draw(*items.At(i));
  // The levels follow when something reads them.
  renderMip.MarkStaleAll();
}

// A fast redraw used while dragging. Only image materials are drawn, with nearest sampling,
// straight into the level that suits the zoom, and their positions and scales are multiplied by
// that level's scale. Frames are left out of this redraw.
void CMangaLayerOverlay::UpdateMoving(double zoom) {
  const int level = LevelForZoom(zoom);
  const double scale = std::ldexp(1.0, -level);
  CImageTile32* target = level == 0 ? &render : renderMip.Level(level);
  if (target == nullptr) return;
  target->Clear();
  CTexmapInfo info;
  info.colour = TBpp32(0xFF000000u);
  info.opacity = 255;
  info.sampling = kTexmapNearest;
  for (int i = 0; i < items.Count(); ++i) {
    const CMangaLayerOverlayData& item = *items.At(i);
    if (item.kind != kMaterialImage) continue;
    const CMangaLayerOverlayProp& p = item.prop;
    Texmap(target, TruncInt(std::floor(p.x * scale)), TruncInt(std::floor(p.y * scale)), p.rot,
           p.mulx * scale, p.muly * scale, &item.image, 0, 0, item.image.Width(), item.image.Height(), &info);
  }
  if (level < CMipmapTile32::kLevels) renderMip.Update(level);
}

void CMangaLayerOverlay::Clear() {
  items.clear();
  Update();
}

void CMangaLayerOverlay::Copy(const CMangaLayerOverlay& other) {
  // Without this check, clearing items first would destroy the very list being copied.
  if (&other == this) return;
  items.clear();
  for (int i = 0; i < other.items.Count(); ++i) {
    const CMangaLayerOverlayData& src = *other.items.At(i);
    if (src.kind == kMaterialImage) {
      AddImg(src.image, src.prop, false);
    } else {
      AddFrame(src.prop, src.kind == kMaterialFrameRect, false);
    }
  }
  // Render takes the source's size before the final redraw, so the copy draws onto a canvas as
  // large as the original's.
  Resize(other.render.Width(), other.render.Height());
  Update();
}

void CMangaLayerOverlay::Trim(int dx, int dy, int w, int h) {
  for (int i = 0; i < items.Count(); ++i) {
    CMangaLayerOverlayProp& p = items.At(i)->prop;
    // Every coordinate field is shifted whatever the kind of material, since each kind reads only
    // its own fields.
    p.x += dx;
    p.y += dy;
    p.x0 += dx;
    p.y0 += dy;
    p.x1 += dx;
    p.y1 += dy;
    for (V& q : p.points) q += V(dx, dy);
  }
  Resize(w, h);
  Update();
}

void CMangaLayerOverlay::Resolution(double sx, double sy) {
  for (int i = 0; i < items.Count(); ++i) {
    CMangaLayerOverlayProp& p = items.At(i)->prop;
    p.x *= sx;
    p.y *= sy;
    // Positions and scales follow the resolution change but rotation does not; with unequal sx and
    // sy a rotated picture keeps its angle.
    p.mulx *= sx;
    p.muly *= sy;
    p.x0 *= sx;
    p.y0 *= sy;
    p.x1 *= sx;
    p.y1 *= sy;
    for (V& q : p.points) q = {q.x * sx, q.y * sy};
  }
  // The canvas size is scaled and rounded to whole pixels.
  int w = TruncInt(RoundAway(render.Width() * sx));
  int h = TruncInt(RoundAway(render.Height() * sy));
  ForceResolution(w, h);
  Resize(w, h);
  Update();
}

void CMangaLayerOverlay::Convert1bpp() {
  for (int i = 0; i < items.Count(); ++i) {
    CMangaLayerOverlayData& item = *items.At(i);
    if (item.kind != kMaterialImage) continue;
    for (int r = 0; r < item.image.Rows(); ++r) {
      for (int c = 0; c < item.image.Cols(); ++c) {
        // Only tiles that exist are greyed; empty tiles are skipped. The chain is marked stale
        // afterwards.
        if (CImage32* tile = item.image.TileGet(c, r)) tile->Filter(kFilterGrey, TBpp32());
      }
    }
    item.mip.MarkStaleAll();
  }
}

void CMangaLayerOverlay::Convert8bpp() { Convert1bpp(); }

bool CMangaLayerOverlay::IsInside(int px, int py, int* index) const {
  for (int i = items.Count() - 1; i >= 0; --i) {
    if (items.At(i)->IsInside(px, py)) {
      if (index) *index = i;
      return true;
    }
  }
  if (index) *index = -1;
  return false;
}

TBpp32 CMangaLayerOverlay::GetPixel(int px, int py, int* index) const {
  for (int i = items.Count() - 1; i >= 0; --i) {
    const TBpp32 c = items.At(i)->GetPixel(px, py);
    // The first non-transparent pixel from the top wins. When none is found, index is -1 and an
    // empty pixel is returned.
    if (c.a != 0) {
      if (index) *index = i;
      return c;
    }
  }
  if (index) *index = -1;
  return TBpp32();
}

bool CMangaLayerOverlay::ExistsFrame() const {
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i)->kind != kMaterialImage) return true;
  }
  return false;
}

bool CMangaLayerOverlay::CanResetMul() const {
  // The current material of the list alone decides; with none, neither reset is offered.
  const CMangaLayerOverlayData* item = items.Current();
  return item != nullptr && (item->prop.mulx != 1.0 || item->prop.muly != 1.0);
}

bool CMangaLayerOverlay::CanResetRot() const {
  const CMangaLayerOverlayData* item = items.Current();
  return item != nullptr && item->prop.rot != 0.0;
}

int64_t CMangaLayerOverlay::Size() const {
  int64_t bytes = 0;
  for (int i = 0; i < items.Count(); ++i) bytes += items.At(i)->Size();
  return bytes;
}

}  // namespace sarn
