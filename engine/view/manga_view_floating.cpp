#include "engine/view/manga_view_floating.h"

#include <cmath>
#include <type_traits>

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

// Rectangle `from` of src blitted with its corner at (dx, dy) of dst.
template <class TDst, class TSrc>
void Blit(TDst& dst, int dx, int dy, const TSrc& src, const NRECT& from, TBltType type) {
  CBltInfo<typename TDst::PixelType> info;
  info.type = type;
  info.opacity = 255;
  BltTT(&info, dst, dx, dy, src, from.x, from.y, from.width, from.height);
}

template <class TDst, class TSrc>
void Blit(TDst& dst, int dx, int dy, const TSrc& src, TBltType type) {
  Blit(dst, dx, dy, src, NRECT(0, 0, src.Width(), src.Height()), type);
}

template <class T>
void ClearRect(T& img, int x, int y, int w, int h) {
  CFillInfo<typename T::PixelType> fill;
  fill.color = typename T::PixelType{};
  img.Fill(&fill, x, y, w, h);
}

// The codes that erase the selected part of a layer and keep it in a copy.
template <class T>
constexpr TBltType kEraseCode = std::is_same_v<typename T::PixelType, TBpp32> ? kBltErase : kBltSub;
template <class T>
constexpr TBltType kKeepCode = std::is_same_v<typename T::PixelType, TBpp32> ? kBltInvErase : kBltSubInv;

// The part of one depth of a layer lifted from rectangle r (document pixels), whose
// corner is (sx, sy) in the layer's pixels: masked by the selection, or all of it.
template <class T>
bool PartAside(const T& layerImg, int sx, int sy, const NRECT& r, const CImageTile8& mask, bool masked,
               T& part) {
  if (!part.Resize(std::max(r.width, 1), std::max(r.height, 1))) return false;
  part.Clear();
  Blit(part, -sx, -sy, layerImg, kBltOr);
  if (masked) Blit(part, -r.x, -r.y, mask, kKeepCode<T>);
  return true;
}

// The floating image of the layer, with its reduced levels; false when it ran short.
template <class T, class TMip>
bool PartAside(const CMangaViewFloating& f, const T& layerImg, T& floating, TMip& mip, const NRECT& r,
               const CImageTile8& mask, bool masked) {
  if (!PartAside(layerImg, f.srcX, f.srcY, r, mask, masked, floating)) return false;
  mip.SetBase(&floating);
  return mip.Resize() && mip.Update();
}

// Rectangle `from` of a lifted part drawn with its corner at (x, y) onto an image of
// its depth: blended onto 32-bit pixels, added to 8-bit and 1-bit ones.
template <class T>
void DrawPart(T& img, int x, int y, const T& part, const NRECT& from) {
  Blit(img, x, y, part, from, std::is_same_v<typename T::PixelType, TBpp32> ? kBltNormalDA : kBltOr);
}
template <class T>
void DrawPart(T& img, int x, int y, const T& part) {
  DrawPart(img, x, y, part, NRECT(0, 0, part.Width(), part.Height()));
}

// The part of a layer lifted from rect (layer pixels; r in document pixels) kept in
// the layer's own grid: copies of the tiles over rect, masked by the selection over
// rect. Tiles are copied whole, where a part of its own grid would be blitted pixel
// by pixel; only rect of it is ever drawn.
template <class T>
bool PartInLayerAside(const T& layerImg, const NRECT& rect, const NRECT& r, const CImageTile8& mask, bool masked,
                      T& part) {
  if (!TilesAside(layerImg, TilesOver(layerImg, rect), part)) return false;
  if (masked) Blit(part, rect.x, rect.y, mask, r, kKeepCode<T>);
  return true;
}

// The selected part of a layer's image erased, or without a selection rect (layer
// pixels) cleared.
template <class T>
void ErasePart(T& img, const CMangaLayer* layer, const NRECT& rect, const CImageTile8& mask, bool masked) {
  if (masked) Blit(img, -layer->ofsx, -layer->ofsy, mask, kEraseCode<T>);
  else ClearRect(img, rect.x, rect.y, rect.width, rect.height);
}

// The layer's tiles over rect (layer pixels) with the selected part erased, or the
// whole rectangle without a selection, made aside.
bool CutAside(CMangaLayer* layer, const NRECT& rect, const CImageTile8& mask, bool masked, TLayerPatch& out) {
  return LayerPatchAside(layer, rect, out, [&](auto& img) {
    ErasePart(img, layer, rect, mask, masked);
    img.Optimize(&rect);
  });
}

// A whole layer cleared, made aside: a patch of no tiles over all of its grid.
bool ClearedAside(CMangaLayer* layer, TLayerPatch& out) {
  return WithLayerImage(layer, [&](auto& img) {
    using T = std::decay_t<decltype(img)>;
    out.tiles = TilesOver(img, NRECT(0, 0, img.Width(), img.Height()));
    return PatchImage<T>(out).Resize(img.Width(), img.Height());
  });
}

template <class T>
NRECT ExactRect(const T& img) {
  return img.AllocatedRectDetail();
}

template <class T>
const T& FloatOf(const CMangaViewFloating& f) {
  if constexpr (std::is_same_v<T, CImageTile32>) return f.float32;
  else if constexpr (std::is_same_v<T, CImageTile8>) return f.float8;
  else return f.float1;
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

bool CMangaViewFloating::CreateFloating(CMangaLayer* layer, CMangaSelect* select, bool cutPart, bool transform) {
  // Lifting again while the layer holds a cut would take the cut for the layer.
  if (layerCut) return false;
  cut = cutPart;
  transformOfsX = transformOfsY = transformRot = 0.0;
  transformZoomX = transformZoomY = 1.0;
  freeTransform = false;
  moveOfsX = moveOfsY = 0.0;
  if (!layer || !select) return true;
  const int ox = layer->ofsx;
  const int oy = layer->ofsy;
  masked = HasTileOf(select->mask);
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
  if (layer->type == kLayerFolder) {
    if (CMangaEngine* e = Document()) return LiftFolder(e, layer, mask, transform);
    return true;
  }
  if (!layer->TypeBitmap()) return true;
  // Everything the lift needs is made aside; then the layer takes the cut by an
  // exchange of tiles.
  const NRECT inLayer(srcX, srcY, r.width, r.height);
  const CMemoryWatch watch;
  const bool made = ShortageSafe([&] {
    bool part = false;
    switch (layer->type) {
      case kLayer32bpp: part = PartAside(*this, layer->img32, float32, mip32, r, mask, masked); break;
      case kLayer8bpp: part = PartAside(*this, layer->img8, float8, mip8, r, mask, masked); break;
      default: part = PartAside(*this, layer->img1, float1, mip1, r, mask, masked); break;
    }
    return part && (!cut || (CutAside(layer, inLayer, mask, masked, uncut) && LayerPatchReady(layer, uncut)));
  }, false) && !watch.Short();
  if (!made) return LiftRefused(watch);
  if (cut) {
    LayerTakesPatch(layer, uncut);
    layerCut = true;
    AfterChange([&] { layer->OnUpdate(srcX, srcY, r.width, r.height); });
  }
  return true;
}

bool CMangaViewFloating::LiftFolder(CMangaEngine* e, CMangaLayer* folder, const CImageTile8& mask,
                                    bool transform) {
  const NRECT r = floatRect;
  int first = 0, last = -1;
  const bool ranged = e->FolderRange(e->layers.IndexOf(folder), &first, &last);
  // The folder's composite over the rectangle is what the view draws moving; each
  // raster layer of it gets what a lift of that layer alone makes (for a move its own
  // part, for a cut the cut made aside), and the layers then take their cuts by
  // exchanges of tiles.
  const CMemoryWatch watch;
  const bool made = ShortageSafe([&] {
    if (!float32.Resize(std::max(r.width, 1), std::max(r.height, 1))) return false;
    float32.Clear();
    if (!e->raster->RasterizeFolderForTransform(&float32, folder, r, masked ? &mask : nullptr)) return false;
    if (!mip32.Resize() || !mip32.Update()) return false;
    folderLayers.clear();
    for (int i = first; ranged && i <= last; ++i) {
      CMangaLayer* l = e->LayerAt(i);
      if (!l->TypeBitmap()) continue;
      folderLayers.push_back(std::make_unique<TFolderLayer>());
      TFolderLayer& f = *folderLayers.back();
      f.id = l->id;
      const NRECT inLayer(r.x - l->ofsx, r.y - l->ofsy, r.width, r.height);
      const bool part = transform || WithLayerImage(l, [&](auto& img) {
        using T = std::decay_t<decltype(img)>;
        return PartInLayerAside(img, inLayer, r, mask, masked, PatchImage<T>(f.part));
      });
      if (!part) return false;
      if (!cut) continue;
      // Without a selection the whole layer goes.
      const bool aside = masked ? CutAside(l, inLayer, mask, true, f.uncut) : ClearedAside(l, f.uncut);
      if (!aside || !LayerPatchReady(l, f.uncut)) return false;
    }
    return true;
  }, false) && !watch.Short();
  if (!made) return LiftRefused(watch);
  if (!cut) return true;
  for (const auto& f : folderLayers) LayerTakesPatch(e->FindLayerByID(f->id), f->uncut);
  layerCut = !folderLayers.empty();
  for (const auto& f : folderLayers) {
    // Each layer of the folder has its own offset.
    CMangaLayer* l = e->FindLayerByID(f->id);
    AfterChange([&] { l->OnUpdate(r.x - l->ofsx, r.y - l->ofsy, r.width, r.height); });
  }
  return true;
}

bool CMangaViewFloating::LiftRefused(const CMemoryWatch& watch) {
  layerCut = false;
  ClearFloatingData();
  if (!watch.Short()) NoteMemoryShortage();
  return false;
}

bool CMangaViewFloating::ExchangeReady(CMangaLayer* layer) {
  if (!layer) return false;
  if (layer->type != kLayerFolder) return LayerPatchReady(layer, uncut);
  CMangaEngine* e = Document();
  if (!e) return false;
  for (const auto& f : folderLayers) {
    CMangaLayer* l = e->FindLayerByID(f->id);
    if (l && !LayerPatchReady(l, f->uncut)) return false;
  }
  return true;
}

bool CMangaViewFloating::ExchangeCut(CMangaLayer* layer) {
  if (!ExchangeReady(layer)) return false;
  if (layer->type == kLayerFolder) {
    CMangaEngine* e = Document();
    for (const auto& f : folderLayers) {
      if (CMangaLayer* l = e->FindLayerByID(f->id)) LayerTakesPatch(l, f->uncut);
    }
    layerCut = !layerCut;
    for (const auto& f : folderLayers) {
      CMangaLayer* l = e->FindLayerByID(f->id);
      if (!l) continue;
      AfterChange([&] {
        l->OnUpdate(floatRect.x - l->ofsx, floatRect.y - l->ofsy, floatRect.width, floatRect.height);
      });
    }
    return true;
  }
  LayerTakesPatch(layer, uncut);
  layerCut = !layerCut;
  AfterChange([&] {
    layer->OnUpdate(floatRect.x - layer->ofsx, floatRect.y - layer->ofsy, floatRect.width, floatRect.height);
  });
  return true;
}

bool CMangaViewFloating::RestoreFloating(CMangaLayer* layer) { return !layerCut || ExchangeCut(layer); }

bool CMangaViewFloating::CutAgain(CMangaLayer* layer) { return layerCut || !cut || ExchangeCut(layer); }

bool CMangaViewFloating::ClearFloatingData() {
  if (layerCut) return false;
  for (CImageTile32* i : {&uncut.img32, &float32}) i->Resize(1, 1), i->Clear();
  for (CImageTile8* i : {&uncut.img8, &float8}) i->Resize(1, 1), i->Clear();
  for (CImageTile1* i : {&uncut.img1, &float1}) i->Resize(1, 1), i->Clear();
  uncut.tiles = TTileRange();
  mip32.Resize();
  mip8.Resize();
  mip1.Resize();
  folderLayers.clear();
  moveActive = false;
  transformMode = 0;
  return true;
}

void CMangaViewFloating::Committed() {
  layerCut = false;
  ClearFloatingData();
}

void CMangaViewFloating::Abandon() { Committed(); }

bool CMangaViewFloating::DropAside(CMangaLayer* layer, int dx, int dy, TLayerPatch& out) const {
  const NRECT to(srcX + dx, srcY + dy, floatRect.width, floatRect.height);
  return LayerPatchAside(layer, to, out, [&](auto& img) {
    using T = std::decay_t<decltype(img)>;
    DrawPart(img, to.x, to.y, FloatOf<T>(*this));
  });
}

bool CMangaViewFloating::FolderDropAside(CMangaLayer* layer, const TFolderLayer& f, const CImageTile8& mask, int dx,
                                         int dy, const NRECT& range, TLayerPatch& out) const {
  const NRECT from(floatRect.x - layer->ofsx, floatRect.y - layer->ofsy, floatRect.width, floatRect.height);
  return LayerPatchAside(layer, range, out, [&](auto& img) {
    using T = std::decay_t<decltype(img)>;
    if (cut) ErasePart(img, layer, from, mask, masked);
    DrawPart(img, from.x + dx, from.y + dy, PatchImage<T>(f.part), from);
  });
}

bool CMangaViewFloating::BeginMovePart(bool cutPart) {
  // A part still floating (its drop ran short) is moved on: lifting again would lift
  // from the layer it was cut from.
  if (moveActive) return true;
  if (transformMode != 0) return false;
  CMangaEngine* e = Document();
  if (!e) return false;
  if (!CreateFloating(e->ActiveLayer(), e->ActiveSelect(), cutPart, false)) return false;
  moveActive = true;
  return true;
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

bool CMangaViewFloating::EndMovePart() {
  CMangaEngine* e = Document();
  const bool lock = e && e->IsShiftKeyDown();
  const int dx = static_cast<int>(std::floor(MovePartOfsX(lock) + 0.5));
  const int dy = static_cast<int>(std::floor(MovePartOfsY(lock) + 0.5));
  CMangaLayer* layer = e ? e->ActiveLayer() : nullptr;
  if ((dx != 0 || dy != 0) && layer && layer->TypeBitmap()) {
    // The layer holds the cut already: the part goes on top of it where it landed.
    TLayerPatch drop;
    if (!CutAgain(layer) || !DropAside(layer, dx, dy, drop) || !LayerPatchReady(layer, drop)) return false;
    LayerTakesPatch(layer, drop);
    AfterChange([&] { layer->OnUpdate(); });
  } else if (!RestoreFloating(layer)) {
    return false;
  }
  Committed();
  return true;
}

bool CMangaViewFloating::CancelMovePart() {
  CMangaEngine* e = Document();
  if (e && !RestoreFloating(e->ActiveLayer())) return false;
  return ClearFloatingData();
}

bool CMangaViewFloating::BeginTransform() {
  if (Pending()) return false;
  CMangaEngine* e = Document();
  if (!e) return false;
  if (!CreateFloating(e->ActiveLayer(), e->ActiveSelect(), true, true)) return false;
  transformMode = 1;
  return true;
}

bool CMangaViewFloating::BeginTransformFree() {
  if (!BeginTransform()) return false;
  freeTransform = true;
  StoreTransformV();
  return true;
}

bool CMangaViewFloating::EndTransform() { return ClearFloatingData(); }

bool CMangaViewFloating::CancelTransform() {
  CMangaEngine* e = Document();
  if (e && !RestoreFloating(e->ActiveLayer())) return false;
  return EndTransform();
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
