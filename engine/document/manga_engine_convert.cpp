// Layer kind conversions: a layer turned into 1-, 8- or 32-bit pixels, and the
// in-place rewrites of the active layer (flattened onto white, brightness into
// transparency, the halftone screen baked into the pixels).
//
// Every conversion runs to the end: the progress callback only reports. The target
// image is empty when the walk starts, so only non-zero values are written and a
// tile is made only where something lands. The new pixels are made aside and the
// layer takes them only once they are whole, so that a shortage leaves it as it was.

#include <algorithm>

#include "engine/document/manga_engine.h"
#include "engine/raster/filter_type.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

constexpr TBpp32 kOpaqueWhite(0xFFFFFFFFu);
constexpr TBpp32 kOpaqueBlack(0xFF000000u);
constexpr int kGrayHalftoneLines = 60;

// Calls f(x, y, pixel) for every pixel of the stored tiles of src, row by row, and
// reports each row.
template <class TTile, class F>
void WalkRows(const TTile& src, ProgressCallback progress, F f) {
  const int W = src.Width();
  const int H = src.Height();
  for (int y = 0; y < H; ++y) {
    for (int c = 0; c < src.Cols(); ++c) {
      const unsigned char* bits = src.TileBits(c, y >> 7);
      if (!bits) continue;
      const int x0 = c * 128;
      const int x1 = std::min(x0 + 128, W);
      for (int x = x0; x < x1; ++x) f(x, y, TTile::ReadPixel(bits, x & 127, y & 127));
    }
    CallbackPercent(progress, y, H);
  }
}

// Holds the engine's busy flag for a scope.
class CBusyScope {
 public:
  explicit CBusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~CBusyScope() { flag_ = false; }
  CBusyScope(const CBusyScope&) = delete;
  CBusyScope& operator=(const CBusyScope&) = delete;

 private:
  bool& flag_;
};

bool IsPixelKind(TLayerType t) { return t == kLayer1bpp || t == kLayer8bpp || t == kLayer32bpp; }

}  // namespace

void CMangaEngine::ConvertLayerTo1bpp(CMangaLayer* layer, ProgressCallback progress) {
  ConvertLayer(layer, kLayer1bpp, false, progress);
}

void CMangaEngine::ConvertLayerTo8bpp(CMangaLayer* layer, bool toGray, ProgressCallback progress) {
  ConvertLayer(layer, kLayer8bpp, toGray, progress);
}

void CMangaEngine::ConvertLayerTo32bpp(CMangaLayer* layer, ProgressCallback progress) {
  ConvertLayer(layer, kLayer32bpp, false, progress);
}

bool CMangaEngine::ConvertLayer(CMangaLayer* layer, TLayerType to, bool toGray, ProgressCallback progress) {
  CMangaLayer::TAsidePixels made;
  if (!ConvertedAside(layer, to, toGray, made, progress)) return false;
  ConvertLayerWith(layer, to, toGray, made);
  return true;
}

bool CMangaEngine::ConvertedAside(CMangaLayer* layer, TLayerType to, bool toGray,
                                  CMangaLayer::TAsidePixels& out, ProgressCallback progress) {
  if (!layer || layer->type == to) return true;
  CBusyScope scope(busy);
  const CMemoryWatch watch;
  ShortageSafe([&] {
    TLayerType from = layer->type;
    const CImageTile32* src32 = &layer->img32;
    CImageTile32 placed;
    if (from == kLayerText) {
      // Rendered text sits at its own offset inside the layer; it is placed on the
      // page first, so that the pixels land where the text is shown.
      CImageTile32& page = to == kLayer32bpp ? out.img32 : placed;
      page.Resize(width, height);
      CBltInfo<TBpp32> info;
      info.type = kBltNormalDA;
      info.opacity = 255;
      page.Blt(&info, layer->tofsx, layer->tofsy, layer->img32, 0, 0, layer->img32.Width(),
               layer->img32.Height());
      src32 = &page;
      from = kLayer32bpp;
    }
    if (to == kLayer1bpp && from == kLayer32bpp) {
      out.img1.Resize(src32->Width(), src32->Height());
      WalkRows(*src32, progress, [&](int x, int y, TBpp32 p) {
        if (p.a == 0) return;
        TBpp32 over = kOpaqueWhite;
        PixelSetDA(&over, &p, 255);
        if (ARGB2Y(over) < 128) out.img1.PixelSet(x, y, TBpp1(1));
      });
    } else if (to == kLayer1bpp && from == kLayer8bpp) {
      // With a screen the bits are the halftone's dots.
      const bool screened = layer->halftoneType != kHalftoneNone;
      out.img1.Resize(layer->img8.Width(), layer->img8.Height());
      WalkRows(layer->img8, progress, [&](int x, int y, TBpp8 p) {
        if (p.v == 0) return;
        const bool ink = screened ? layer->halftone.DitherPixel(x, y, p.v).Bit() != 0 : p.v >= 128;
        if (ink) out.img1.PixelSet(x, y, TBpp1(1));
      });
    } else if (to == kLayer8bpp && from == kLayer32bpp) {
      out.img8.Resize(src32->Width(), src32->Height());
      WalkRows(*src32, progress, [&](int x, int y, TBpp32 p) {
        if (p.a == 0) return;
        const int luma = ARGB2Y(p);
        if (luma >= 255) return;
        const int v = 255 - luma;
        // The value at the pixel's alpha onto an empty pixel.
        const int value = p.a == 255 ? v : v * p.a / 255;
        if (value != 0) out.img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(value)));
      });
    } else if (to == kLayer8bpp && from == kLayer1bpp) {
      out.img8.Resize(layer->img1.Width(), layer->img1.Height());
      const auto value = static_cast<uint8_t>(toGray ? 255 - ARGB2Y(layer->color) : 255);
      WalkRows(layer->img1, progress, [&](int x, int y, TBpp1 p) {
        if (p.Bit() && value != 0) out.img8.PixelSet(x, y, TBpp8(value));
      });
    } else if (to == kLayer32bpp && from == kLayer8bpp) {
      out.img32.Resize(layer->img8.Width(), layer->img8.Height());
      const TBpp32 c = layer->color;
      WalkRows(layer->img8, progress, [&](int x, int y, TBpp8 p) {
        if (p.v == 0) return;
        // The colour laid at opacity v onto an empty pixel.
        TBpp32 pixel = c;
        pixel.a = static_cast<uint8_t>((p.v + 1) * c.a / 256);
        if (pixel.a != 0) out.img32.PixelSet(x, y, pixel);
      });
    } else if (to == kLayer32bpp && from == kLayer1bpp) {
      out.img32.Resize(layer->img1.Width(), layer->img1.Height());
      const TBpp32 c = layer->color;
      WalkRows(layer->img1, progress, [&](int x, int y, TBpp1 p) {
        if (p.Bit()) out.img32.PixelSet(x, y, c);
      });
    }
    return true;
  });
  return !watch.Short();
}

void CMangaEngine::ConvertLayerWith(CMangaLayer* layer, TLayerType to, bool toGray,
                                    CMangaLayer::TAsidePixels& made) {
  if (!layer || layer->type == to) return;
  CBusyScope scope(busy);
  TLayerType from = layer->type;
  if (from == kLayerText) {
    // The text was placed on the page aside; the layer takes the page's size.
    layer->type = kLayer32bpp;
    layer->Initialize(width, height);
    layer->ResizeThumb();
    from = kLayer32bpp;
    if (to == kLayer32bpp) layer->img32.Swap(made.img32);
  }
  layer->type = to;
  if (from == kLayer32bpp && to != kLayer32bpp) {
    if (to == kLayer1bpp)
      layer->img1.Swap(made.img1);
    else
      layer->img8.Swap(made.img8);
    layer->img32.Clear();
    layer->mip32.Clear();
  } else if (from == kLayer8bpp && to == kLayer1bpp) {
    layer->img1.Swap(made.img1);
    layer->img8.Clear();
    layer->mip8.Clear();
  } else if (from == kLayer1bpp && to == kLayer8bpp) {
    layer->img8.Swap(made.img8);
    if (toGray) layer->color = kOpaqueBlack;
    layer->img1.Clear();
    layer->mip1.Clear();
  } else if (from == kLayer8bpp && to == kLayer32bpp) {
    layer->img32.Swap(made.img32);
    layer->img8.Clear();
    layer->mip8.Clear();
    // A screen computed into the 1-bit image is of no use any more.
    layer->img1.Clear();
    layer->mip1.Clear();
  } else if (from == kLayer1bpp && to == kLayer32bpp) {
    layer->img32.Swap(made.img32);
    layer->img1.Clear();
    layer->mip1.Clear();
  }
  UpdateCopy();
  if (to == kLayer1bpp) layer->mip1.Resize();
  if (to == kLayer8bpp) layer->mip8.Resize();
  if (to == kLayer32bpp) layer->mip32.Resize();
  layer->OnUpdate();
  if (IsPixelKind(from) && to != kLayer32bpp) {
    if (to == kLayer1bpp)
      layer->overlay.Convert1bpp();
    else
      layer->overlay.Convert8bpp();
    layer->overlay.Update();
  }
}

namespace {

// Every tile position of the 32-bit image made to exist and run through the filter.
void FilterWholeLayer(CMangaLayer* layer, TFilterType filter, TBpp32 value, ProgressCallback progress) {
  CImageTile32& img = layer->img32;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      if (CImage32* tile = img.TileAlloc(c, r)) tile->Filter(filter, value);
    }
    CallbackStep(progress, r, img.Rows());
  }
}

}  // namespace

void CMangaEngine::ConvertLayerDisableAlpha(ProgressCallback progress) {
  CMangaLayer* layer = ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  CBusyScope scope(busy);
  FilterWholeLayer(layer, kFilterOverColor, kOpaqueWhite, progress);
  UpdateCopy();
  layer->mip32.Resize();
  layer->OnUpdate();
}

void CMangaEngine::ConvertLayerBright(TBpp32 color, ProgressCallback progress) {
  CMangaLayer* layer = ActiveLayer();
  if (!layer || layer->type != kLayer32bpp) return;
  CBusyScope scope(busy);
  FilterWholeLayer(layer, kFilterInk, color, progress);
  UpdateCopy();
  layer->mip32.Resize();
  layer->OnUpdate();
}

void CMangaEngine::ConvertFixHalftone(ProgressCallback progress) {
  CMangaLayer* layer = ActiveLayer();
  // Without a screen there are no dots to bake; the pixels would only be lost.
  if (!layer || layer->type != kLayer8bpp || layer->halftoneType == kHalftoneNone) return;
  CBusyScope scope(busy);
  CImageTile8& img = layer->img8;
  WalkRows(img, progress, [&](int x, int y, TBpp8 p) {
    if (p.v == 0) return;
    const bool ink = layer->halftone.DitherPixel(x, y, p.v).Bit() != 0;
    img.PixelSet(x, y, TBpp8(ink ? 255 : 0));
  });
  UpdateCopy();
  layer->SetHalftone(kHalftoneNone, layer->halftoneLine, false);
  layer->OnUpdate();
}

void CMangaEngine::ForceColorLayer() {
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* layer = layers.At(i);
    if (layer && layer->type != kLayerFolder) ConvertLayerTo32bpp(layer, nullptr);
  }
}

void CMangaEngine::ForceGrayLayer() {
  for (int i = 0; i < layers.Count(); ++i) {
    CMangaLayer* layer = layers.At(i);
    if (!layer) continue;
    switch (layer->type) {
      case kLayer8bpp:
        layer->SetHalftone(kHalftoneNone, kGrayHalftoneLines, false);
        layer->UpdateHalftone();
        break;
      case kLayer1bpp:
        ConvertLayerTo8bpp(layer, false, nullptr);
        break;
      case kLayerVector:
        ConvertLayerTo32bpp(layer, nullptr);
        break;
      default:
        break;
    }
  }
}

}  // namespace sarn
