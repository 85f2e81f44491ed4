/*
 * Moves pixels between the active document and the clipboard. Copy, copy merged and cut find the
 * selection's bounds with SelectedRect. They cut that rectangle out of the layer, or out of a
 * rasterized composite, through CutOut and CopyMasked, hand the bitmap to SetClipboard, and then
 * store the rectangle's origin in the shared system with RecordCopy. Cut erases the layer only
 * after the clipboard has taken the bitmap. Paste reads whichever depth the clipboard holds and
 * adds it as a new layer: at the stored place for the program's own copies, at the corner
 * otherwise.
 */
#include "engine/ops/event_clipboard.h"

#include <algorithm>

#include "engine/document/event_lock.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_add_image.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/raster/blt_type.h"
#include "engine/raster/clipboard_image.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/clipboard.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/input/mouse_util.h"

namespace sarn {
namespace {

constexpr TFormUpdateFlag kCutFlags = fuLayerView | fuNaviResize | fuCanvasView;                     // 0x121
constexpr TFormUpdateFlag kPasteFlags = fuNaviResize | fuObjectResize | fuCanvasView | fuLayerResize;  // 0x9A0

// Plain copy of src onto dst at (dx, dy), then the mask at (mx, my) with code.
template <class TTile>
void CopyMasked(TTile& dst, const TTile& src, int dx, int dy, const CImageTile8* mask, int mx, int my,
                TBltType code) {
  // The first pass places all of src unchanged. The second pass applies the mask over the result
  // with the caller's blit code, so what survives depends on that code.
  CBltInfo<typename TTile::PixelType> copy;
  copy.type = kBltCopy;
  BltTT(&copy, dst, dx, dy, src, 0, 0, src.Width(), src.Height());
  if (!mask) return;
  CBltInfo<typename TTile::PixelType> keep;
  keep.type = code;
  BltTT(&keep, dst, mx, my, *mask, 0, 0, mask->Width(), mask->Height());
}

// The selected pixels of a layer's tiled image (r in document pixels).
template <class TTile>
bool CutOut(const TTile& layerTiles, const CMangaLayer* layer, const CImageTile8& mask, const NRECT& r,
            TBltType keepCode, TTile* out) {
  if (!out->Resize(r.width, r.height)) return false;
  // The layer and the mask are in different coordinates, so each is shifted by the rectangle's
  // origin. The layer also needs its own offset. Example: ofsx 10 and r.x 30 put the layer at -20,
  // so layer column 20 (document column 30) lands on out column 0. The document-sized mask goes at
  // -30.
  CopyMasked(*out, layerTiles, layer->ofsx - r.x, layer->ofsy - r.y, &mask, -r.x, -r.y, keepCode);
  return true;
}

// The whole layer; a layer moved up or left is cut to its non-empty area.
template <class TTile>
bool WholeLayer(const TTile& layerTiles, const CMangaLayer* layer, TTile* out) {
  // A layer with a negative offset may hold pixels outside the canvas. The copy starts at the
  // allocated area's top-left corner instead.
  if (layer->ofsx < 0 || layer->ofsy < 0) {
    const NRECT a = layerTiles.AllocatedRectDetail();
    // The width runs from the allocated area's left edge to the layer's right edge. Example: Width
    // 100 and a.x 30 give 70, and column 30 lands on column 0. An empty area gives 0 or less, and
    // nothing is copied.
    const int w = layerTiles.Width() - a.x;
    const int h = layerTiles.Height() - a.y;
    if (w <= 0 || h <= 0 || !out->Resize(w, h)) return false;
    CopyMasked(*out, layerTiles, -a.x, -a.y, nullptr, 0, 0, kBltCopy);
    return true;
  }
  if (!out->Resize(layerTiles.Width(), layerTiles.Height())) return false;
  return out->Copy(layerTiles);
}

void RecordCopy(CMangaEngine* e, int x, int y) {
  // Without a system nothing is recorded, and a later paste has no stored position to use.
  if (!e->system) return;
  e->system->copyX = x;
  e->system->copyY = y;
  e->system->copySource = e;
  e->system->SetCopyDpi(e->dpi);
}

// Puts the selected (or whole) pixels of the active layer on the clipboard. False
// when nothing went there.
bool CopyLayer(const TOpTarget& t, bool selected, const NRECT& r) {
  CMangaLayer* layer = t.layer;
  const CImageTile8* mask = selected ? &t.select->mask : nullptr;
  switch (layer->type) {
    case kLayer32bpp: {
      CImageTile32 out;
      // The 32-bit layer takes a different mask code from the 8- and 1-bit ones.
      const bool ok = selected ? CutOut(layer->img32, layer, *mask, r, kBltInvErase, &out)
                               : WholeLayer(layer->img32, layer, &out);
      return ok && SetClipboard(&out);
    }
    case kLayer8bpp: {
      CImageTile8 out;
      const bool ok = selected ? CutOut(layer->img8, layer, *mask, r, kBltSubInv, &out)
                               : WholeLayer(layer->img8, layer, &out);
      return ok && SetClipboard(&out);
    }
    case kLayer1bpp: {
      CImageTile1 out;
      const bool ok = selected ? CutOut(layer->img1, layer, *mask, r, kBltSubInv, &out)
                               : WholeLayer(layer->img1, layer, &out);
      return ok && SetClipboard(&out);
    }
    case kLayerFolder: {
      CImageTile32 composite;
      // A folder has no pixels of its own. It is composited at full document size first, and the
      // selection is cut from that.
      if (!composite.Resize(t.engine->width, t.engine->height) || !t.engine->raster) return false;
      t.engine->raster->RasterizeFolder(&composite, layer);
      if (!selected) return SetClipboard(&composite);
      CImageTile32 out;
      if (!out.Resize(r.width, r.height)) return false;
      CopyMasked(out, composite, -r.x, -r.y, mask, -r.x, -r.y, kBltInvErase);
      return SetClipboard(&out);
    }
    case kLayerText:
      // A text layer always gives its whole image. EventCopy never asks it for a selection.
      return SetClipboard(&layer->img32);
    default:
      return false;
  }
}

}  // namespace

bool SelectedRect(CMangaEvent* event, NRECT* rect) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.HasSelection()) return false;
  // The bounds come from the mask's allocated pixels. A selection whose mask holds no pixel gives
  // a zero size and counts as no selection.
  const NRECT r = t.select->mask.AllocatedRectDetail();
  if (r.width <= 0 || r.height <= 0) return false;
  *rect = r;
  return true;
}

void EventCopy(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || t.layer->type == kLayerVector) return;
  TWaitCursor wait;
  NRECT r;
  // Text layers ignore the selection, so their copy records origin (0, 0).
  const bool selected = t.layer->type != kLayerText && SelectedRect(event, &r);
  CopyLayer(t, selected, r);
  if (selected) RecordCopy(t.engine, r.x, r.y);
  else RecordCopy(t.engine, 0, 0);
}

void EventCopyCombined(CMangaEvent* event) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.engine->raster) return;
  TWaitCursor wait;
  CMangaEngine* e = t.engine;
  CImageTile32 composite;
  if (!composite.Resize(e->width, e->height)) return;
  NRECT r;
  const bool selected = SelectedRect(event, &r);
  const CRasterizeOption option;
  // With a selection, only the rows it covers are composited.
  const int y = selected ? r.y : 0;
  const int h = selected ? r.height : e->height;
  // Under another operation's lock nothing is composited: an empty picture must not
  // replace what the user had on the clipboard.
  if (!e->raster->Rasterize(&composite, &option, y, h, nullptr)) return;
  if (selected) {
    CImageTile32 out;
    if (!out.Resize(r.width, r.height)) return;
    CopyMasked(out, composite, -r.x, -r.y, &t.select->mask, -r.x, -r.y, kBltInvErase);
    SetClipboard(&out);
    RecordCopy(e, r.x, r.y);
  } else {
    SetClipboard(&composite);
    RecordCopy(e, 0, 0);
  }
}

TFormUpdateFlag EventCut(CMangaEvent* event) {
  TOpTarget t;
  NRECT r;
  // A locked layer is not cut, nor is its part put on the clipboard: Copy does that.
  if (!ResolveTarget(event, &t) || !LayerChangeable(t.layer) || !t.layer->TypeBitmap() || !SelectedRect(event, &r))
    return 0;
  TWaitCursor wait;
  CMangaLayer* layer = t.layer;
  // The same rectangle in layer coordinates, used for the undo record and the refresh.
  const NRECT e(r.x - layer->ofsx, r.y - layer->ofsy, r.width, r.height);
  // Erase only what is safely on the clipboard.
  if (!CopyLayer(t, true, r)) return 0;
  // The origin is recorded only after the copy succeeded, so a failed cut leaves the previous
  // paste position.
  RecordCopy(t.engine, r.x, r.y);
  const CImageTile8& mask = t.select->mask;
  // The mask is document-sized, so it is shifted by the layer's negative offset to line up with
  // layer pixels.
  const int mx = -layer->ofsx;
  const int my = -layer->ofsy;
  switch (layer->type) {
    case kLayer32bpp: {
      // The undo rectangle is pushed before the erase, so undo restores exactly the erased area.
      if (event->undo) event->undo->PushUndoRect(layer->img32, &e, t.layerIndex, "Cut");
      CBltInfo<TBpp32> erase;
      erase.type = kBltErase;
      BltTT(&erase, layer->img32, mx, my, mask, 0, 0, mask.Width(), mask.Height());
      break;
    }
    case kLayer8bpp: {
      if (event->undo) event->undo->PushUndoRect(layer->img8, &e, t.layerIndex, "Cut");
      CBltInfo<TBpp8> erase;
      erase.type = kBltSub;
      BltTT(&erase, layer->img8, mx, my, mask, 0, 0, mask.Width(), mask.Height());
      break;
    }
    // The default case works on img1.
    default: {
      if (event->undo) event->undo->PushUndoRect(layer->img1, &e, t.layerIndex, "Cut");
      CBltInfo<TBpp1> erase;
      erase.type = kBltSub;
      BltTT(&erase, layer->img1, mx, my, mask, 0, 0, mask.Width(), mask.Height());
      break;
    }
  }
  CMangaAfter::LayerEdit(event, layer, e);
  return kCutFlags;
}

namespace {

TFormUpdateFlag PasteClipImage(CMangaEvent* event, ViewWindow parent) {
  if (!event || !event->engine) return 0;
  CImage32 image32;
  CImage8 image8;
  CImage1 image1;
  int bpp = 0;
  if (!GetClipImage(&image32, &image8, &image1, &bpp)) return 0;
  // The clipboard image was placed by this program's own copy, so the position stored by
  // RecordCopy applies to it.
  const bool ours = IsLocalClippedBitmap();
  // The copy position belongs to our own copies only; another program's image goes
  // to the corner.
  auto add = [&](const auto* image, const char* label) {
    if (ours) return EventAddImage(event, image, label);
    return EventAddImageAt(event, image, 0, 0, label);
  };
  bool added = false;
  if (bpp == 32) {
    if (!ours) {
      // Only a 32-bit image from another program raises the question. If the answer is anything
      // but Yes, every pixel's alpha is set to 255.
      const int answer = ShowDialog(parent, S(TMangaString(0)), kDialogInformation, kDialogYesNo);
      if (answer != kDialogResultYes) {
        for (int y = 0; y < image32.height; ++y) {
          for (int x = 0; x < image32.width; ++x) image32.PixelAddress(x, y)->a = 255;
        }
      }
    }
    added = add(&image32, "Paste (32bpp)");
  } else if (bpp == 8) {
    added = add(&image8, "Paste (8bpp)");
  } else if (bpp == 1) {
    added = add(&image1, "Paste (1bpp)");
  }
  // A depth other than 32, 8 or 1, or a failed add, gives 0.
  return added ? kPasteFlags : 0;
}

}  // namespace

TFormUpdateFlag EventPaste(CMangaEvent* event, ViewWindow parent) {
  // ShortageSafe gives 0 instead when memory runs out during the paste.
  return ShortageSafe([&] { return PasteClipImage(event, parent); }, TFormUpdateFlag(0));
}

}  // namespace sarn
