// Pixel queries of the document: the colour seen at a point (eyedropper, colour
// caption, bucket fill), the composite rows the bucket fill and the magic wand scan,
// and the layers that have something at a point (picking a layer on the canvas).

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/vector/render_vector_info.h"

namespace sarn {
namespace {

constexpr TBpp32 kOpaqueWhite(0xFFFFFFFFu);

bool InCanvas(const CMangaEngine& e, int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(e.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(e.height);
}

// The colour laid over opaque white at full opacity.
TBpp32 OverWhite(TBpp32 c) {
  TBpp32 out = kOpaqueWhite;
  PixelSet(&out, &c, 255);
  return out;
}

}  // namespace

void CMangaEngine::PixelSet(TLayerMode mode, TBpp32* dst, TBpp32 src, int opacity) {
  if (!dst) return;
  const auto op = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
  switch (mode) {
    case kModeNormal:
      PixelSetDA(dst, &src, op);
      break;
    case kModeMultiply:
      PixelSetMulDA(dst, &src, op);
      break;
    case kModeAdd:
      PixelSetAddDA(dst, &src, op);
      break;
    case kModeInverse:
      PixelSetInvDA(dst, &src, op);
      break;
    case kModeOverlay:
      PixelSetOverlayDA(dst, &src, op);
      break;
    case kModeScreen:
      PixelSetScreenDA(dst, &src, op);
      break;
    case kModeLighten:
      PixelSetLightDA(dst, &src, op);
      break;
    case kModeDarken:
      PixelSetDarkDA(dst, &src, op);
      break;
    case kModeDifference:
      PixelSetDiffDA(dst, &src, op);
      break;
    case kModeDodge:
      PixelSetDodgeDA(dst, &src, op);
      break;
    case kModeBurn:
      PixelSetBurnDA(dst, &src, op);
      break;
    default:
      break;  // pass-through and unknown modes change nothing
  }
}

TBpp32 CMangaEngine::PixelGetB(int x, int y) const {
  TBpp32 c = checkerBG ? TBpp32() : bgColor;
  if (!InCanvas(*this, x, y)) return c;
  for (int i = 0; i < layers.Count(); ++i) {
    const CMangaLayer* layer = layers.At(i);
    if (!LayerVisible(i) || layer->alpha == 0) continue;
    const int lx = x - layer->ofsx;
    const int ly = y - layer->ofsy;
    const int alpha = layer->alpha;
    switch (layer->type) {
      case kLayer32bpp: {
        const TBpp32 p = layer->img32.PixelGet(lx, ly);
        if (p.a * alpha > 254) PixelSet(layer->mode, &c, p, p.a * alpha / 255);
        break;
      }
      case kLayer8bpp: {
        const int v = layer->img8.PixelGet(lx, ly).v;
        if (v * alpha > 254) PixelSet(layer->mode, &c, layer->color, v * alpha / 255);
        break;
      }
      case kLayer1bpp:
        if (layer->img1.PixelGet(lx, ly).Bit()) PixelSet(layer->mode, &c, layer->color, alpha);
        break;
      default:
        break;
    }
  }
  return OverWhite(c);
}

TBpp32 CMangaEngine::PixelGetFromLayer(int x, int y, bool& is32) const {
  const CMangaLayer* layer = ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) {
    is32 = false;
    return TBpp32();
  }
  is32 = true;
  const TBpp32 p = layer->img32.PixelGet(x, y);
  return p.a == 0 ? kOpaqueWhite : p;
}

namespace {

// Whether the layer's own pixels (or objects) hold something at document (x, y).
bool LayerHasPixel(const CMangaEngine& e, CMangaLayer* layer, int x, int y) {
  const int lx = x - layer->ofsx;
  const int ly = y - layer->ofsy;
  switch (layer->type) {
    case kLayer1bpp:
      return layer->img1.PixelGet(lx, ly).Bit() != 0;
    case kLayer8bpp:
      return layer->img8.PixelGet(lx, ly).v != 0;
    case kLayer32bpp:
      return layer->img32.PixelGet(lx, ly).a != 0;
    case kLayerText:
      return layer->img32.PixelGet(lx - layer->tofsx, ly - layer->tofsy).a != 0;
    case kLayerVector: {
      if (lx < 0 || lx >= e.width) return false;
      CImage32 row(e.width, 1);
      row.Fill(TBpp32());
      CRenderVectorInfo info;
      info.scaleX = 1.0;
      info.scaleY = 1.0;
      info.ofsY = -static_cast<double>(y);
      info.renderMode = layer->aa;
      for (int k = 0; k < layer->vectors.Count(); ++k) layer->vectors.At(k)->RenderObject(&row, &info);
      return row.PixelGet(lx, 0).a != 0;
    }
    default:
      return false;
  }
}

}  // namespace

bool CMangaEngine::PixelGetExist(int x, int y, bool skipDraft, std::vector<int>& out) {
  if (!InCanvas(*this, x, y)) return false;
  for (int i = layers.Count() - 1; i >= 0; --i) {
    CMangaLayer* layer = layers.At(i);
    if (!LayerVisible(i)) continue;
    if (skipDraft && layer->draft) continue;
    if (layer->alpha == 0) continue;
    if (layer->clipping) {
      int base = -1;
      for (int j = i - 1; j >= 0; --j) {
        if (layers.At(j)->Base()) {
          base = j;
          break;
        }
      }
      if (base < 0) continue;
      CMangaLayer* b = layers.At(base);
      if (!b->visible) continue;
      if (b->type != kLayerFolder && !LayerHasPixel(*this, b, x, y)) continue;
    }
    if (layer->overlay.items.Count() > 0 && layer->overlay.render.PixelGet(x, y).a > 0) {
      out.push_back(i);
      continue;
    }
    if (layer->type != kLayerFolder && LayerHasPixel(*this, layer, x, y)) out.push_back(i);
  }
  return !out.empty();
}

// Composited queries: built on the compositor.
TBpp32 CMangaEngine::PixelGet(int, int) { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetDetail(int, int, bool, bool) { return TBpp32(0u); }
TBpp32 CMangaEngine::PixelGetBucketProtect(int, int) { return TBpp32(0u); }
TBpp32* CMangaEngine::CacheLine(int, bool) { return nullptr; }

}  // namespace sarn
