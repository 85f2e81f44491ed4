#include "engine/view/manga_view_floating.h"

#include <cmath>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/draw/free_texture_transform.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"

namespace sarn {
namespace {

bool HasTileOf(const CImageTile8& mask) {
  for (int r = 0; r < mask.Rows(); ++r)
    for (int c = 0; c < mask.Cols(); ++c)
      if (mask.TileBits(c, r)) return true;
  return false;
}

template <class TDst, class TSrc>
void Blit(TDst& dst, int dx, int dy, const TSrc& src, TBltType type) {
  CBltInfo<typename TDst::PixelType> info;
  info.type = type;
  info.opacity = 255;
  BltTT(&info, dst, dx, dy, src, 0, 0, src.Width(), src.Height());
}

template <class T>
void ClearRect(T& img, int x, int y, int w, int h) {
  CFillInfo<typename T::PixelType> fill;
  fill.color = typename T::PixelType{};
  img.Fill(&fill, x, y, w, h);
  img.Optimize();
}

// The codes that erase the selected part of a layer and keep it in a copy.
template <class T>
constexpr TBltType kEraseCode = std::is_same_v<typename T::PixelType, TBpp32> ? kBltErase : kBltSub;
template <class T>
constexpr TBltType kKeepCode = std::is_same_v<typename T::PixelType, TBpp32> ? kBltInvErase : kBltSubInv;

// Lifts rectangle r (document pixels) of one depth of the layer.
template <class T, class TMip>
void Lift(CMangaViewFloating& f, T& layerImg, T& floating, T& backup, TMip& mip, const NRECT& r, int ox, int oy,
          const CImageTile8& mask, bool masked, bool cut) {
  floating.Resize(std::max(r.width, 1), std::max(r.height, 1));
  floating.Clear();
  Blit(floating, -f.srcX, -f.srcY, layerImg, kBltOr);
  backup.Copy(floating);
  if (masked) Blit(floating, -r.x, -r.y, mask, kKeepCode<T>);
  mip.SetBase(&floating);
  mip.Resize();
  mip.Update();
  if (cut) {
    if (masked) Blit(layerImg, -ox, -oy, mask, kEraseCode<T>);
    else ClearRect(layerImg, f.srcX, f.srcY, r.width, r.height);
  }
}

template <class T>
NRECT ExactRect(const T& img) {
  return img.AllocatedRectDetail();
}

}  // namespace

CMangaViewFloating::CMangaViewFloating(CMangaView* view) : owner(view) {
  mip32.SetBase(&float32);
  mip8.SetBase(&float8);
  mip1.SetBase(&float1);
}

CMangaViewFloating::~CMangaViewFloating() = default;

CMangaEngine* CMangaViewFloating::Document() const {
  if (document) return document;
  return owner ? owner->document : nullptr;
}

void CMangaViewFloating::CreateFloating(CMangaLayer* layer, CMangaSelect* select, bool cutPart, bool transform) {
  cut = cutPart;
  transformOfsX = transformOfsY = transformRot = 0.0;
  transformZoomX = transformZoomY = 1.0;
  freeTransform = false;
  moveOfsX = moveOfsY = 0.0;
  if (!layer || !select) return;
  const int ox = layer->ofsx;
  const int oy = layer->ofsy;
  const bool masked = HasTileOf(select->mask);
  NRECT r;
  if (masked) {
    r = select->mask.AllocatedRectDetail();
  } else {
    switch (layer->type) {
      case kLayer32bpp: r = ExactRect(layer->img32); break;
      case kLayer8bpp: r = ExactRect(layer->img8); break;
      case kLayer1bpp: r = ExactRect(layer->img1); break;
      case kLayerFolder:
        if (CMangaEngine* e = Document()) r = e->FolderRect();
        break;
      default: break;
    }
    if (layer->type != kLayerFolder && !r.IsNull()) {
      r.x += ox;
      r.y += oy;
    }
  }
  if (transform) {
    r.Extend(1, 1);
    r.Align(2, 2);
  }
  floatRect = r;
  srcX = r.x - ox;
  srcY = r.y - oy;
  const CImageTile8& mask = select->mask;
  switch (layer->type) {
    case kLayer32bpp:
      Lift(*this, layer->img32, float32, backup32, mip32, r, ox, oy, mask, masked, cut);
      break;
    case kLayer8bpp:
      Lift(*this, layer->img8, float8, backup8, mip8, r, ox, oy, mask, masked, cut);
      break;
    case kLayer1bpp:
      Lift(*this, layer->img1, float1, backup1, mip1, r, ox, oy, mask, masked, cut);
      break;
    case kLayerFolder: {
      CMangaEngine* e = Document();
      if (!e) return;
      CImageTile32 render;
      render.Resize(e->width, e->height);
      e->raster->RasterizeFolderForTransform(&render, layer);
      float32.Resize(std::max(r.width, 1), std::max(r.height, 1));
      float32.Clear();
      Blit(float32, -r.x, -r.y, render, kBltOr);
      if (masked) Blit(float32, -r.x, -r.y, mask, kBltInvErase);
      mip32.Resize();
      mip32.Update();
      layerCopies.clear();
      int first = 0, last = -1;
      if (cut && e->FolderRange(e->layers.IndexOf(layer), &first, &last)) {
        for (int i = first; i <= last; ++i) {
          CMangaLayer* l = e->LayerAt(i);
          auto copy = std::make_unique<CMangaLayer>();
          copy->type = l->type;
          copy->id = l->id;
          copy->img32.Copy(l->img32);
          copy->img8.Copy(l->img8);
          copy->img1.Copy(l->img1);
          layerCopies.push_back(std::move(copy));
          if (l->type == kLayer32bpp) masked ? Blit(l->img32, -l->ofsx, -l->ofsy, mask, kBltErase) : l->img32.Clear();
          else if (l->type == kLayer8bpp) masked ? Blit(l->img8, -l->ofsx, -l->ofsy, mask, kBltSub) : l->img8.Clear();
          else if (l->type == kLayer1bpp) masked ? Blit(l->img1, -l->ofsx, -l->ofsy, mask, kBltSub) : l->img1.Clear();
          else continue;
          // Each layer of the folder has its own offset.
          l->OnUpdate(r.x - l->ofsx, r.y - l->ofsy, r.width, r.height);
        }
      }
      return;
    }
    default:
      return;
  }
  if (cut) layer->OnUpdate(srcX, srcY, r.width, r.height);
}

void CMangaViewFloating::RestoreFloating(CMangaLayer* layer) {
  if (!layer) return;
  const int x = floatRect.x - layer->ofsx;
  const int y = floatRect.y - layer->ofsy;
  switch (layer->type) {
    case kLayer32bpp: Blit(layer->img32, x, y, backup32, kBltCopy); break;
    case kLayer8bpp: Blit(layer->img8, x, y, backup8, kBltCopy); break;
    case kLayer1bpp: Blit(layer->img1, x, y, backup1, kBltCopy); break;
    case kLayerFolder: {
      CMangaEngine* e = Document();
      if (!e) return;
      for (const auto& copy : layerCopies) {
        CMangaLayer* l = e->FindLayerByID(copy->id);
        if (!l) continue;
        if (l->type == kLayer32bpp) l->img32.Copy(copy->img32);
        else if (l->type == kLayer8bpp) l->img8.Copy(copy->img8);
        else if (l->type == kLayer1bpp) l->img1.Copy(copy->img1);
        l->OnUpdate();
      }
      return;
    }
    default:
      return;
  }
  layer->OnUpdate(x, y, floatRect.width, floatRect.height);
}

void CMangaViewFloating::ClearFloatingData() {
  for (CImageTile32* i : {&backup32, &float32}) i->Resize(1, 1), i->Clear();
  for (CImageTile8* i : {&backup8, &float8}) i->Resize(1, 1), i->Clear();
  for (CImageTile1* i : {&backup1, &float1}) i->Resize(1, 1), i->Clear();
  mip32.Resize();
  mip8.Resize();
  mip1.Resize();
  layerCopies.clear();
  moveActive = false;
  transformMode = 0;
}

void CMangaViewFloating::BeginMovePart(bool cutPart) {
  CMangaEngine* e = Document();
  if (!e) return;
  CreateFloating(e->ActiveLayer(), e->ActiveSelect(), cutPart, false);
  moveActive = true;
}

void CMangaViewFloating::AddMovePartOfs(double dx, double dy) {
  moveOfsX += dx;
  moveOfsY += dy;
}

double CMangaViewFloating::MovePartOfsX(bool lock) const {
  return (lock && std::fabs(moveOfsY) > std::fabs(moveOfsX)) ? 0.0 : moveOfsX;
}

double CMangaViewFloating::MovePartOfsY(bool lock) const {
  return (lock && std::fabs(moveOfsX) > std::fabs(moveOfsY)) ? 0.0 : moveOfsY;
}

NRECT CMangaViewFloating::RangeMovePart(const CMangaLayer* layer, bool lock) const {
  NRECT r = floatRect;
  r.x -= layer->ofsx;
  r.y -= layer->ofsy;
  const double dx = MovePartOfsX(lock);
  const double dy = MovePartOfsY(lock);
  if (cut) {
    r.Extend(static_cast<int>(std::fabs(dx)), static_cast<int>(std::fabs(dy)));
  } else {
    r.x += static_cast<int>(dx);
    r.y += static_cast<int>(dy);
  }
  r.Extend(2, 2);
  return r;
}

void CMangaViewFloating::EndMovePart() {
  CMangaEngine* e = Document();
  const bool lock = e && e->IsShiftKeyDown();
  const int dx = (lock && std::fabs(moveOfsY) > std::fabs(moveOfsX)) ? 0 : static_cast<int>(std::floor(moveOfsX + 0.5));
  const int dy = (lock && std::fabs(moveOfsX) > std::fabs(moveOfsY)) ? 0 : static_cast<int>(std::floor(moveOfsY + 0.5));
  CMangaLayer* layer = e ? e->ActiveLayer() : nullptr;
  CMangaSelect* select = e ? e->ActiveSelect() : nullptr;
  if ((dx != 0 || dy != 0) && layer && select) {
    const int px = srcX + dx;
    const int py = srcY + dy;
    const int ox = layer->ofsx, oy = layer->ofsy;
    switch (layer->type) {
      case kLayer32bpp:
        if (cut) Blit(layer->img32, -ox, -oy, select->mask, kBltErase);
        Blit(layer->img32, px, py, float32, kBltNormalDA);
        break;
      case kLayer8bpp:
        if (cut) Blit(layer->img8, -ox, -oy, select->mask, kBltSub);
        Blit(layer->img8, px, py, float8, kBltOr);
        break;
      case kLayer1bpp:
        if (cut) Blit(layer->img1, -ox, -oy, select->mask, kBltSub);
        Blit(layer->img1, px, py, float1, kBltOr);
        break;
      default:
        break;
    }
  }
  ClearFloatingData();
}

void CMangaViewFloating::CancelMovePart() {
  if (CMangaEngine* e = Document()) RestoreFloating(e->ActiveLayer());
  ClearFloatingData();
}

void CMangaViewFloating::BeginTransform() {
  CMangaEngine* e = Document();
  if (!e) return;
  CreateFloating(e->ActiveLayer(), e->ActiveSelect(), true, true);
  transformMode = 1;
}

void CMangaViewFloating::BeginTransformFree() {
  BeginTransform();
  freeTransform = true;
  StoreTransformV();
}

void CMangaViewFloating::EndTransform() { ClearFloatingData(); }

void CMangaViewFloating::CancelTransform() {
  if (CMangaEngine* e = Document()) RestoreFloating(e->ActiveLayer());
  EndTransform();
}

void CMangaViewFloating::SetTransformRot(double a) { transformRot = TransformRotOnce(a); }

bool CMangaViewFloating::TransformEnabled() const {
  return transformOfsX != 0.0 || transformOfsY != 0.0 || transformRot != 0.0 || transformZoomX != 1.0 ||
         transformZoomY != 1.0 || freeTransform;
}

double CMangaViewFloating::TransformFreeZoom() const {
  const double a = std::hypot(static_cast<double>(floatRect.width), static_cast<double>(floatRect.height));
  const auto& v = transformV;
  const double m = (std::hypot(v[0].x - v[2].x, v[0].y - v[2].y) + std::hypot(v[1].x - v[3].x, v[1].y - v[3].y)) / 2;
  if (a == 0.0 || m == 0.0) return 1.0;
  return m / a;
}

void CMangaViewFloating::StoreTransformV() { transformV = AffineCorners(); }

std::array<CVector2<double>, 4> CMangaViewFloating::AffineCorners() const { return sarn::AffineCorners(transform); }

void CMangaViewFloating::TransformVCenter(double* x, double* y) const {
  double sx = 0.0, sy = 0.0;
  for (const auto& v : transformV) {
    sx += v.x;
    sy += v.y;
  }
  *x = sx / 4;
  *y = sy / 4;
}

void CMangaViewFloating::TransformVRotate(double cx, double cy, double a) {
  const double c = std::cos(a), s = std::sin(a);
  for (auto& v : transformV) {
    const double x = v.x - cx, y = v.y - cy;
    v = CVector2<double>(cx + x * c - y * s, cy + x * s + y * c);
  }
}

void CMangaViewFloating::GetTransformAnchor8(std::vector<CVector2<double>>& out) const {
  out.clear();
  const double cx = floatRect.x + floatRect.width * 0.5 + std::floor(transformOfsX + 0.5);
  const double cy = floatRect.y + floatRect.height * 0.5 + std::floor(transformOfsY + 0.5);
  const double hw = floatRect.width * transformZoomX * 0.5;
  const double hh = floatRect.height * transformZoomY * 0.5;
  const double c = std::cos(transformRot), s = std::sin(transformRot);
  static const double kAt[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (const auto& p : kAt) {
    const double x = p[0] * hw, y = p[1] * hh;
    out.emplace_back(cx + x * c - y * s, cy + x * s + y * c);
  }
}

void CMangaViewFloating::GetTransformAnchor4(std::vector<CVector2<double>>& out) const {
  out.assign(transformV.begin(), transformV.end());
}

namespace {

// Maps a level image of the floating part onto the four corners (document pixels)
// of work, whose pixel (0, 0) is document point (rect.x, rect.y + yOffset / scale).
template <class TSrc>
bool DrawQuad(CImage32* work, const TSrc* src, const std::array<CVector2<double>, 4>& corners, const NRECT& rect,
              double scale, int yOffset, TBpp32 colour, bool freeMesh, bool perspective) {
  if (!src || src->Width() <= 0 || src->Height() <= 0) return false;
  CTexMapVertex quad;
  const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    const auto& c = corners[static_cast<size_t>(i)];
    quad.Add((c.x - rect.x) * scale, (c.y - rect.y) * scale + yOffset, uv[i][0] * src->Width(),
             uv[i][1] * src->Height());
  }
  CTexmapInfo info;
  info.colour = colour;
  info.opacity = 255;
  info.sampling = kTexmapBilinear;
  if (!freeMesh) return Texmap(work, src, &quad, &info);
  if (perspective) {
    CFreeTextureTransform2<CImage32, TSrc> p;
    p.levels = 3;
    if (p.Blt(work, src, &quad, &info)) return true;
  }
  CFreeTextureTransform<CImage32, TSrc> b;
  b.n = 10;
  b.Blt(work, src, &quad, &info);
  return true;
}

}  // namespace

bool CMangaViewFloating::DrawMovePart(CImage32* work, CMangaLayer* layer, const NRECT& rect, int level, double scale,
                                      int yOffset, int /*slot*/) {
  if (!work || !layer || !moveActive) return false;
  const double x = floatRect.x + std::floor(moveOfsX + 0.5);
  const double y = floatRect.y + std::floor(moveOfsY + 0.5);
  const std::array<CVector2<double>, 4> c = {CVector2<double>(x, y), CVector2<double>(x + floatRect.width, y),
                                             CVector2<double>(x + floatRect.width, y + floatRect.height),
                                             CVector2<double>(x, y + floatRect.height)};
  const TBpp32 ink(0xFF000000u);
  switch (layer->type) {
    case kLayer32bpp:
    case kLayerFolder:
      return DrawQuad(work, level == 0 ? &float32 : mip32.Level(level), c, rect, scale, yOffset, ink, false, false);
    case kLayer8bpp:
      return DrawQuad(work, level == 0 ? &float8 : mip8.Level(level), c, rect, scale, yOffset, ink, false, false);
    case kLayer1bpp:
      if (level == 0) return DrawQuad(work, &float1, c, rect, scale, yOffset, ink, false, false);
      return DrawQuad(work, mip1.Level(level), c, rect, scale, yOffset, ink, false, false);
    default:
      return false;
  }
}

bool CMangaViewFloating::DrawTransform(CImage32* work, CMangaLayer* layer, const NRECT& rect, int level,
                                       double scale, int yOffset, int /*slot*/) {
  if (!work || !layer || transformMode == 0) return false;
  // Drawing threads share this object: the affine corners are computed, not stored.
  const std::array<CVector2<double>, 4> corners = freeTransform ? transformV : AffineCorners();
  const TBpp32 ink(0xFF000000u);
  const bool mesh = freeTransform;
  switch (layer->type) {
    case kLayer32bpp:
    case kLayerFolder:
      return DrawQuad(work, level == 0 ? &float32 : mip32.Level(level), corners, rect, scale, yOffset, ink, mesh,
                      perspective);
    case kLayer8bpp:
      return DrawQuad(work, level == 0 ? &float8 : mip8.Level(level), corners, rect, scale, yOffset, ink, mesh,
                      perspective);
    case kLayer1bpp:
      if (level == 0) return DrawQuad(work, &float1, corners, rect, scale, yOffset, ink, mesh, perspective);
      return DrawQuad(work, mip1.Level(level), corners, rect, scale, yOffset, ink, mesh, perspective);
    default:
      return false;
  }
}

}  // namespace sarn
