/*
 * Draws small pictures of the document apart from the main canvas pass. DrawPreview composites
 * every layer at one zoom from the layers' prepared reduced levels. Folder members go through
 * their folder's buffer and clipped layers through their base's clip buffer, all in the buffers of
 * slot kSlot. DrawThumbnail and GetViewCache run it on a temporary view, with CNaviKeeper putting
 * the navigator picture back afterwards. DisplayLayerPreview lays one layer's picture, centred and
 * framed, over a copy of the display buffer and pushes that to the window.
 */
#include "engine/view/manga_view_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/document/layer_role.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/mirror.h"
#include "engine/raster/rect.h"
#include "engine/raster/stretch.h"
#include "engine/raster/tile_blt.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

namespace sarn {
namespace {

constexpr int kPreviewLevels = 6;
// The buffers of drawing slot 0, as the user-interface thread uses them.
constexpr int kSlot = -1;

int FloorInt(double v) { return TruncInt(std::floor(v)); }

const CImageTile8* Level8(CMangaLayer* layer, int level) {
  return level == 0 ? &layer->img8 : layer->mip8.Level(level);
}

// Blits a tiled level (or nothing for a missing one) and grows changed.
template <class TTile>
void BltLevel(CBltInfo<TBpp32>* info, CImage32* dst, int x, int y, const TTile* t) {
  if (t) BltP(info, dst, x, y, *t, 0, 0, t->Width(), t->Height());
}

// A one-pixel frame of a w x h rectangle at (x, y).
void Frame(CImage32* image, int x, int y, int w, int h, TBpp32 colour, unsigned char alpha) {
  // Sizes below 2 widen to 2 so the frame keeps two distinct edges; the sides skip the corner rows
  // so no corner pixel is blended twice at the given alpha.
  const int x2 = x + std::max(w - 1, 1);
  const int y2 = y + std::max(h - 1, 1);
  DrawLine(image, x, y, x2, y, colour, alpha);
  DrawLine(image, x, y2, x2, y2, colour, alpha);
  DrawLine(image, x, y + 1, x, y2 - 1, colour, alpha);
  DrawLine(image, x2, y + 1, x2, y2 - 1, colour, alpha);
}

}  // namespace

int PreviewLevel(double zoom, double* residual) {
  double r = 1.0;
  int level = -1;
  if (zoom > 0.5) {
    level = 0;
    r = zoom;
  } else {
    for (int L = 1; L <= kPreviewLevels; ++L) {
      if (zoom > std::ldexp(1.0, -(L + 1))) {
        level = L;
        r = zoom == std::ldexp(1.0, -L) ? 1.0 : zoom * std::ldexp(1.0, L);
        break;
      }
    }
  }
  if (residual) *residual = r;
  return level;
}

void DrawPreview(CMangaView* view, CImage32* image, double zoom, TBpp32 background) {
  if (!view || !view->document || !image) return;
  CMangaEngine* doc = view->document;
  // A local view transform used only to clamp the requested zoom into the zoom table.
  CMangaViewInfo vi(view);
  vi.zoom = 1.0;
  vi.SetView(0.0, 0.0);
  vi.SetZoom(zoom);
  const double z = vi.zoom;
  auto map = [z](int v) { return FloorInt(v * z); };

  // Over a checkerboard the layers composite onto transparency and the background colour is merged
  // in at the end.
  image->Fill(doc->checkerBG ? TBpp32(0u) : background);
  doc->InitFirstFolder(kSlot);
  double residual = 1.0;
  // Zoom 0.25 lands exactly on level 2, so rasters draw; zoom 0.3 leaves residual 0.6, and only
  // vector navigator images, overlays aside, and folder buffers draw.
  const int level = PreviewLevel(z, &residual);
  // Raster levels are copied 1:1, so only a zoom that a level shows exactly draws them.
  const bool exact = level >= 0 && residual == 1.0;
  CMangaEngineAnimation* anim = doc->animation.get();

  CBltInfo<TBpp32> flush;
  flush.opacity = 255;
  flush.cacheIndex = kSlot;
  for (int i = 0; i < doc->layers.Count(); ++i) {
    CMangaLayer* layer = doc->layers.At(i);
    bool visible = layer->visible;
    int alpha = layer->alpha;
    CMangaLayer* base = doc->layers.At(ClipBaseIndex(*doc, i));
    CImage32* clipBuf = base ? base->ClipBuffer(kSlot) : nullptr;
    if (!clipBuf && !layer->Base()) continue;

    CImage32* target = image;
    // FolderIndexThrough may lower visible and alpha through the enclosing folders. Members then
    // draw into the folder's buffer, which the first member to reach it sizes to the image and
    // clears, so later members add to it.
    const int f = doc->FolderIndexThrough(i, &visible, &alpha);
    if (f >= 0) {
      CMangaLayer* folder = doc->layers.At(f);
      if (CImage32* fb = folder ? folder->FolderBuffer(kSlot) : nullptr) {
        target = fb;
        if (folder->FirstFolder(kSlot)) {
          fb->Resize(image->width, image->height);
          fb->Fill(TBpp32(0u));
          folder->SetFirstFolder(false, kSlot);
        }
      }
    }

    TLayerRole role = LayerRole(*doc, i);
    // A group base that has no clip buffer draws as a plain layer.
    if (role == TLayerRole::GroupBase && !clipBuf) role = TLayerRole::Plain;
    // The base starts its group's buffer empty; so does the first member of a group
    // whose base starts none (a pass-through folder that is itself clipped).
    if (clipBuf && role != TLayerRole::Plain && (role == TLayerRole::GroupBase || base->FirstClip(kSlot))) {
      clipBuf->Resize(image->width, image->height);
      clipBuf->Fill(TBpp32(0u));
      base->SetFirstClip(false, kSlot);
    }
    // A layer hidden in the current animation frame draws nothing but still takes part in the clip
    // flush below.
    if (anim && anim->enabled && !anim->LayerVisible(i)) visible = false;

    // Text layers sit at the layer offset plus their text offset, scaled and floored into preview
    // pixels.
    int px = layer->ofsx;
    int py = layer->ofsy;
    if (layer->type == kLayerText) {
      px += layer->tofsx;
      py += layer->tofsy;
    }
    const int x = map(px);
    const int y = map(py);

    CBltInfo<TBpp32> info;
    info.cacheIndex = kSlot;
    info.color = layer->color;
    info.type = RoleCode(*layer, role);
    info.opacity = RoleOpacity(*layer, role, alpha);
    CImage32* dst = role == TLayerRole::Plain ? target : clipBuf;

    if (visible && dst) {
      if (exact) {
        if (layer->Type32()) {
          BltLevel(&info, dst, x, y, layer->Img32View(level));
        } else if (layer->type == kLayer8bpp) {
          // Continuous tone: the halftone screen is not applied to small pictures.
          BltLevel(&info, dst, x, y, Level8(layer, level));
        } else if (layer->type == kLayer1bpp) {
          if (level == 0) {
            BltLevel(&info, dst, x, y, &layer->img1);
          } else {
            BltLevel(&info, dst, x, y, layer->mip1.Level(level));
          }
        }
      }
      // A vector layer draws its navigator image at any zoom, not only on an exact level.
      if (layer->type == kLayerVector) dst->Blt(&info, x, y, &layer->naviImage);
      if (exact && layer->overlay.items.Count() > 0) {
        // The overlay render is placed at the origin, not at the layer's offset.
        const CImageTile32* m = level == 0 ? &layer->overlay.render : layer->overlay.renderMip.Level(level);
        BltLevel(&info, dst, 0, 0, m);
      }
      // A folder composites its buffer only after a member has started it in this pass, clearing
      // its first-folder flag.
      if (layer->type == kLayerFolder && !layer->FirstFolder(kSlot)) {
        if (CImage32* fb = layer->FolderBuffer(kSlot)) dst->Blt(&info, 0, 0, fb);
      }
    }

    // When MergeClipping names a layer, the clip group's buffer goes into the target with that
    // layer's merge operation at full opacity.
    if (const CMangaLayer* merged = doc->layers.At(doc->MergeClipping(layer, i)); merged && clipBuf) {
      flush.type = merged->MergeOp();
      target->Blt(&flush, 0, 0, clipBuf);
    }
  }
  if (doc->checkerBG) image->MergeColor(background);
}

namespace {

// Keeps the document's navigator picture across a preview made at another size.
class CNaviKeeper {
 public:
  // Copies previewImage on construction and back on destruction, so whatever the calls in its
  // scope do to it does not last.
  explicit CNaviKeeper(CMangaEngine* doc) : doc_(doc) { saved_.Copy(doc->previewImage); }
  ~CNaviKeeper() { doc_->previewImage.Copy(saved_); }
  CNaviKeeper(const CNaviKeeper&) = delete;
  CNaviKeeper& operator=(const CNaviKeeper&) = delete;

 private:
  CMangaEngine* doc_;
  CImage32 saved_;
};

}  // namespace

void DrawThumbnail(CMangaEngine* document, CImage32* image) {
  if (!document || !image || image->width <= 0 || image->height <= 0) return;
  CMangaView temp;
  temp.Initialize(document);
  CNaviKeeper keep(document);
  const TBpp32 background = document->checkerBG ? TBpp32(0xFFFFFFFFu) : document->bgColor;
  document->ResizePreview(image->width, image->height);
  // Composites at the navigator scale into naviImage, then averages that down to the image's size;
  // previewImage comes back only after this, when keep is destroyed.
  DrawPreview(&temp, &document->naviImage, document->naviScale, background);
  Stretch32(image, &document->naviImage, 0, 0, image->width, image->height, kStretchAverage, nullptr);
}

void GetViewCache(CMangaView* view, CImage32& image, int boxW, int boxH, double* scale) {
  if (!view || !view->document) return;
  CMangaEngine* doc = view->document;
  double s = 1.0;
  // A box of nothing ends with s = 0 below, never in an endless halving.
  while (s > 0.0 && (doc->width * s > boxW || doc->height * s > boxH)) s *= 0.5;
  if (scale) *scale = s;
  const int w = TruncInt(doc->width * s);
  const int h = TruncInt(doc->height * s);
  // The scale is reported even when the picture is too small to draw and the image is left as it
  // was.
  if (w < 2 || h < 2) return;
  CMangaView temp;
  temp.Initialize(doc);
  {
    CNaviKeeper keep(doc);
    doc->ResizePreview(w, h);
    if (!image.Resize(w, h)) return;
    const TBpp32 background = doc->checkerBG ? TBpp32(0xFFF0F0F0u) : TBpp32(0xFFFFFFFFu);
    DrawPreview(&temp, &image, s, background);
  }
  // Mirrored after the navigator picture is restored, to match a horizontally mirrored view.
  if (view->info->UseMirror()) Mirror(&image, nullptr, nullptr);
}

void DisplayLayerPreview(ViewWindow window, CMangaView* view, int layerIndex) {
  if (!view || !view->document) return;
  CMangaEngine* doc = view->document;
  CImage32* buffer = view->savedViewBuffer.get();
  // The copy is made before the index is checked, so an invalid index leaves the saved buffer a
  // plain copy that is never pushed.
  buffer->Copy(view->displayBuffer.get());
  if (layerIndex < 0 || layerIndex >= doc->layers.Count()) return;
  CMangaLayer* layer = doc->layers.At(layerIndex);
  if (!layer) return;
  const int bw = buffer->width;
  const int bh = buffer->height;

  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.opacity = 255;
  info.color = TBpp32(0xFF000000u);
  info.cacheIndex = kSlot;

  // The first level smaller than the window both ways; a missing level ends the
  // search. A level's picture is the base size halved L times: the raster core rounds
  // odd level sizes up to even ones, and that padding is no part of the picture.
  auto pick = [&](auto levelAt, int baseW, int baseH, int first, int* outW,
                  int* outH) -> decltype(levelAt(0)) {
    // Example: a 2000 x 1500 layer in a 600 x 400 buffer tries 2000, then 1000, then 500 x 375,
    // which fits: level 2.
    for (int L = first; L <= kPreviewLevels; ++L) {
      auto* t = levelAt(L);
      if (!t) return nullptr;
      const int w = std::max(baseW >> L, 1);
      const int h = std::max(baseH >> L, 1);
      if (w < bw && h < bh) {
        *outW = w;
        *outH = h;
        return t;
      }
    }
    return nullptr;
  };

  int pw = 0;
  int ph = 0;
  const CImageTile32* t32 = nullptr;
  const CImageTile8* t8 = nullptr;
  const CImageTile1* t1 = nullptr;
  CImage32 picture;
  bool vector = false;
  switch (layer->type) {
    case kLayer32bpp:
      t32 = pick([&](int L) -> const CImageTile32* { return L == 0 ? &layer->img32 : layer->mip32.Level(L); },
                 layer->img32.Width(), layer->img32.Height(), 0, &pw, &ph);
      break;
    case kLayer8bpp:
      t8 = pick([&](int L) -> const CImageTile8* { return Level8(layer, L); }, layer->img8.Width(),
                layer->img8.Height(), 0, &pw, &ph);
      break;
    case kLayer1bpp:
      // A 1-bit layer that fits whole is shown from its own 1-bit image at level 0.
      if (layer->img1.Width() < bw && layer->img1.Height() < bh) {
        t1 = &layer->img1;
        pw = t1->Width();
        ph = t1->Height();
      } else {
        // Above level 0 a 1-bit layer has 8-bit reductions.
        t8 = pick([&](int L) -> const CImageTile8* { return layer->mip1.Level(L); }, layer->img1.Width(),
                  layer->img1.Height(), 1, &pw, &ph);
      }
      break;
    case kLayerVector: {
      NRECT fit;
      // The objects are rendered fresh into the rectangle FitRect gives for the document within
      // 70% of the buffer.
      FitRect(TruncInt(0.7 * bw), TruncInt(0.7 * bh), doc->width, doc->height, &fit);
      if (fit.width > 0 && fit.height > 0 && picture.Resize(fit.width, fit.height)) {
        picture.Fill(TBpp32(0u));
        layer->RenderObjects(&picture);
        pw = picture.width;
        ph = picture.height;
        vector = true;
      }
      break;
    }
    default:
      break;  // text layers and folders show no picture
  }

  if (pw > 0 && ph > 0) {
    // Centred by integer halves: a buffer 600 wide and a picture 500 wide put x at 50. The white
    // fill at alpha 240 lays a near-opaque card under the picture.
    const int x = bw / 2 - pw / 2;
    const int y = bh / 2 - ph / 2;
    buffer->Fill(x, y, pw, ph, TBpp32(0xFFFFFFFFu), 240);
    if (t32) BltP(&info, buffer, x, y, *t32, 0, 0, pw, ph);
    if (t8) BltP(&info, buffer, x, y, *t8, 0, 0, pw, ph);
    if (t1) BltP(&info, buffer, x, y, *t1, 0, 0, pw, ph);
    if (vector) buffer->Blt(&info, x, y, &picture);
    Frame(buffer, x, y, pw, ph, TBpp32(0xFF000000u), 192);
    // The active layer is marked by two red frames inside the black one.
    if (layerIndex == doc->ActiveIndex()) {
      Frame(buffer, x + 1, y + 1, std::max(pw - 3, 1), std::max(ph - 3, 1), TBpp32(0xFFFF0000u), 96);
      Frame(buffer, x + 2, y + 2, std::max(pw - 5, 1), std::max(ph - 5, 1), TBpp32(0xFFFF0000u), 96);
    }
  }
  // Pushed even when no picture was drawn, showing the plain copy of the display.
  view->PushDisplay(window, view->savedViewBuffer.get());
}

}  // namespace sarn
