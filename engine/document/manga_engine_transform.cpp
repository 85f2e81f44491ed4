// Document-wide transforms: the canvas cut or extended at an anchor, cropped to a
// rectangle, resampled, or turned by quarter turns and flipped. Each walks every
// layer and every selection, ends with the engine's own images at the new size, and
// always finishes: the progress callback only reports.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/raster/mirror.h"
#include "engine/raster/rotate.h"
#include "engine/raster/rotate_tile.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/size_constraint.h"

namespace sarn {
namespace {

constexpr int kMaxSide = 32760;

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

int ClampSide(int v) { return std::clamp(v, 1, kMaxSide); }

void TurnFlat(CImage32& image, int t) {
  CImage32 work;
  NRECT whole(0, 0, image.width, image.height);
  switch (t) {
    case 0:
      RotRight(&image, &work, nullptr);
      break;
    case 1:
      RotLeft(&image, &work, nullptr);
      break;
    case 2:
      Mirror(&image, &whole, nullptr);
      break;
    case 3:
      UpsideDown(&image, &whole, nullptr);
      break;
    case 4:
      Rot180(&image, &work, nullptr);
      break;
    default:
      break;
  }
}

// The raster layer's new offset so that its image keeps its place in the turned
// canvas of W x H.
void TurnOffset(CMangaLayer* layer, int t, int W, int H) {
  const int lw = layer->Width();
  const int lh = layer->Height();
  const int ox = layer->ofsx;
  const int oy = layer->ofsy;
  switch (t) {
    case 0:
      layer->ofsx = H - lh - oy;
      layer->ofsy = ox;
      break;
    case 1:
      layer->ofsx = oy;
      layer->ofsy = W - lw - ox;
      break;
    case 2:
      layer->ofsx = W - lw - ox;
      break;
    case 3:
      layer->ofsy = H - lh - oy;
      break;
    case 4:
      layer->ofsx = W - lw - ox;
      layer->ofsy = H - lh - oy;
      break;
    default:
      break;
  }
}

}  // namespace

void CMangaEngine::TrimOffset(int w, int h, int anchor, int* x, int* y) const {
  if (anchor < 0 || anchor > 8 || !x || !y) return;
  const int col = anchor % 3;
  const int row = anchor / 3;
  const int W = width;
  const int H = height;
  *x = col == 0 ? 0 : col == 1 ? W / 2 - w / 2 : W - w;
  *y = row == 0 ? 0 : row == 1 ? H / 2 - h / 2 : H - h;
}

bool CMangaEngine::Resize(int w, int h, int anchor, ProgressCallback progress) {
  // An anchor outside the nine positions gives no place for the content.
  if (anchor < 0 || anchor > 8) return false;
  int x = 0;
  int y = 0;
  TrimOffset(w, h, anchor, &x, &y);
  const NRECT r(x, y, w, h);
  return Trim(&r, progress);
}

bool CMangaEngine::Trim(const NRECT* rect, ProgressCallback progress) {
  if (!rect) return false;
  CBusyScope scope(busy);
  // The layers and masks take the size the canvas really gets.
  const NRECT r(rect->x, rect->y, ClampSide(rect->width), ClampSide(rect->height));
  // Every picture and mask is cut aside first; the page changes only once all of
  // them are whole, so that a shortage leaves it as it was.
  const int layerCount = layers.Count();
  std::vector<CMangaLayer::TAsidePixels> pixels(static_cast<size_t>(layerCount));
  std::vector<CImageTile8> masks(static_cast<size_t>(selects.Count()));
  for (int i = 0; i < layerCount; ++i) {
    if (!layers.At(i)->TrimmedAside(r, pixels[static_cast<size_t>(i)])) return false;
  }
  for (int j = 0; j < selects.Count(); ++j) {
    if (!selects.At(j)->TrimmedMask(r, masks[static_cast<size_t>(j)])) return false;
  }
  const int oldW = width;
  const int oldH = height;
  OnResize(r.width, r.height);
  const int total = layerCount + selects.Count();
  for (int i = 0; i < layerCount; ++i) {
    layers.At(i)->TrimWith(r, pixels[static_cast<size_t>(i)]);
    CallbackStep(progress, i, total);
  }
  // A canvas grown past the page leaves "everything" short of the new margin.
  const bool reachesOut = r.x < 0 || r.y < 0 || r.x + r.width > oldW || r.y + r.height > oldH;
  for (int j = 0; j < selects.Count(); ++j) {
    CMangaSelect* select = selects.At(j);
    select->TakeMask(masks[static_cast<size_t>(j)]);
    if (reachesOut && select->kind == kSelectAll) select->kind = kSelectShape;
    CallbackStep(progress, layerCount + j, total);
  }
  SetActive(ActiveIndex());
  return true;
}

bool CMangaEngine::Resample(int w, int h, ProgressCallback progress) {
  CBusyScope scope(busy);
  const int W = std::max(width, 1);
  const int H = std::max(height, 1);
  // Scaled to the size the canvas really gets, so that layers and masks fit it.
  int newW = w;
  int newH = h;
  ForceResolution(newW, newH);
  const double sx = static_cast<double>(newW) / W;
  const double sy = static_cast<double>(newH) / H;
  // Every picture and mask is scaled aside first, as for Trim.
  const int layerCount = layers.Count();
  std::vector<CMangaLayer::TAsidePixels> pixels(static_cast<size_t>(layerCount));
  std::vector<CImageTile8> masks(static_cast<size_t>(selects.Count()));
  for (int i = 0; i < layerCount; ++i) {
    if (!layers.At(i)->ResampledAside(sx, sy, pixels[static_cast<size_t>(i)], progress)) return false;
  }
  for (int j = 0; j < selects.Count(); ++j) {
    if (!selects.At(j)->ResampledMask(newW, newH, masks[static_cast<size_t>(j)], progress)) return false;
  }
  OnResize(newW, newH);
  for (int i = 0; i < layerCount; ++i) layers.At(i)->ResampleWith(sx, sy, pixels[static_cast<size_t>(i)]);
  for (int j = 0; j < selects.Count(); ++j) selects.At(j)->TakeMask(masks[static_cast<size_t>(j)]);
  SetActive(ActiveIndex());
  return true;
}

bool CMangaEngine::Rotate(int type, ProgressCallback progress) {
  // An unknown type turns nothing; the layers and masks are refreshed all the same.
  const bool known = type >= 0 && type <= 4;
  CBusyScope scope(busy);
  const int W = width;
  const int H = height;
  const bool quarter = type == 0 || type == 1;
  const int layerCount = layers.Count();
  const int total = layerCount + selects.Count();
  // Every picture and mask is turned aside first; the page changes only once all of
  // them are whole, so that a shortage leaves it as it was (its undo record holds
  // only the kind of turn).
  std::vector<CImageTile32> turned32;
  std::vector<CImageTile8> turned8;
  std::vector<CImageTile1> turned1;
  std::vector<CImageTile8> turnedMasks;
  // The placed pictures of the vector layers' objects, by layer and object.
  std::vector<std::vector<CMangaVector::TTurnedImages>> pictures;
  const bool aside = ShortageSafe([&] {
    // Tiled images do not move: each list is made at its size.
    turned32 = std::vector<CImageTile32>(static_cast<size_t>(layerCount));
    turned8 = std::vector<CImageTile8>(static_cast<size_t>(layerCount));
    turned1 = std::vector<CImageTile1>(static_cast<size_t>(layerCount));
    turnedMasks = std::vector<CImageTile8>(static_cast<size_t>(selects.Count()));
    pictures.resize(static_cast<size_t>(layerCount));
    if (!known) return true;
    for (int i = 0; i < layerCount; ++i) {
      const CMangaLayer* layer = layers.At(i);
      const size_t k = static_cast<size_t>(i);
      bool ok = true;
      if (layer->type == kLayer1bpp) ok = TurnedTile(layer->img1, type, turned1[k]);
      if (layer->type == kLayer8bpp) ok = TurnedTile(layer->img8, type, turned8[k]);
      if (layer->type == kLayer32bpp) ok = TurnedTile(layer->img32, type, turned32[k]);
      if (layer->type == kLayerVector) {
        pictures[k] = std::vector<CMangaVector::TTurnedImages>(static_cast<size_t>(layer->vectors.Count()));
        for (int v = 0; v < layer->vectors.Count() && ok; ++v)
          ok = layer->vectors.At(v)->TurnedImagesAside(type, pictures[k][static_cast<size_t>(v)]);
      }
      if (!ok) return false;
    }
    for (int j = 0; j < selects.Count(); ++j) {
      if (!TurnedTile(selects.At(j)->mask, type, turnedMasks[static_cast<size_t>(j)])) return false;
    }
    return true;
  }, false);
  if (!aside) return false;
  // The turn itself: offsets, swaps and object points, nothing that allocates
  // pixels, so that the page turns whole.
  for (int i = 0; i < layerCount; ++i) {
    CMangaLayer* layer = layers.At(i);
    const size_t k = static_cast<size_t>(i);
    switch (layer->type) {
      case kLayer1bpp:
        TurnOffset(layer, type, W, H);
        if (known) layer->img1.Swap(turned1[k]);
        break;
      case kLayer8bpp:
        TurnOffset(layer, type, W, H);
        if (known) layer->img8.Swap(turned8[k]);
        break;
      case kLayer32bpp:
        TurnOffset(layer, type, W, H);
        if (known) layer->img32.Swap(turned32[k]);
        break;
      case kLayerVector:
        if (known) {
          for (int v = 0; v < layer->vectors.Count(); ++v)
            layer->vectors.At(v)->TurnWith(type, pictures[k][static_cast<size_t>(v)]);
        }
        if (quarter) layer->SwapWidthHeight();
        break;
      default:
        break;  // text and folders stay as they are
    }
  }
  for (int j = 0; j < selects.Count(); ++j) {
    if (known) selects.At(j)->mask.Swap(turnedMasks[static_cast<size_t>(j)]);
  }
  if (quarter) {
    std::swap(width, height);
    if (comicGuide.enabled && !comicGuide.spread) {
      std::swap(comicGuide.innerWidth, comicGuide.innerHeight);
      std::swap(comicGuide.outerWidth, comicGuide.outerHeight);
    }
  }
  // Then what is remade from the turned pixels: a shortage here leaves the turn
  // made, with levels, outlines and work images to remake when next needed.
  AfterChange([&] {
    for (int i = 0; i < layerCount; ++i) {
      CMangaLayer* layer = layers.At(i);
      if (layer->type == kLayerVector) {
        TurnFlat(layer->naviImage, type);
        for (int v = 0; v < layer->vectors.Count(); ++v) {
          CMangaVector* object = layer->vectors.At(v);
          AfterChange([&] { object->AfterTurn(type); });
        }
      }
      layer->overlay.Resize(layer->Width(), layer->Height());
      layer->overlay.Update();
      layer->AfterResize(layer->Width(), layer->Height());
      CallbackStep(progress, i, total);
    }
  });
  AfterChange([&] {
    for (int j = 0; j < selects.Count(); ++j) {
      CMangaSelect* s = selects.At(j);
      s->mask.Optimize();
      s->ants.GetRegion(&s->mask);
      s->mipmap.Resize();
      s->mipmap.Clear();
      s->OnUpdate();
      CallbackStep(progress, layerCount + j, total);
    }
  });
  AfterChange([&] {
    OnResize(width, height);
    if (quarter) {
      // Folders were sized to the canvas before it turned.
      for (int i = 0; i < layerCount; ++i) {
        CMangaLayer* layer = layers.At(i);
        if (layer->type == kLayerFolder) layer->AfterResize(width, height);
      }
    }
  });
  AfterChange([&] { SetActive(ActiveIndex()); });
  return true;
}

}  // namespace sarn
