/*
 * Carries out the whole-document commands (flattening, merging, resampling, resizing, cropping,
 * layer turns and dialog-free filters) from values a dialog has already produced. Most commands
 * follow one order: build new pixels aside under ShortageSafe or a CMemoryWatch, push one undo
 * record through PushedWhole, then change the engine, withdrawing the record with WithdrawLastPush
 * if the change fails. RenderDocument feeds CombineLayers through RenderInto, which can cut the
 * result to the active selection and fit it into a box. The two filters share FilterRect and
 * FilterContext to bound their work, and FilteredAside to run it on a copy.
 */
#include "engine/ops/document_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/brush/manga_control.h"
#include "engine/document/event_lock.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_undo.h"
#include "engine/document/memory_rollback.h"
#include "engine/document/rasterize_option.h"
#include "engine/filters/filter_info.h"
#include "engine/filters/filter_mono.h"
#include "engine/filters/value_noise.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_canvas.h"
#include "engine/ops/event_select.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"
#include "engine/raster/rect.h"
#include "engine/raster/rotate.h"
#include "engine/raster/rotate_tile.h"
#include "engine/raster/image_malloc.h"
#include "engine/raster/stretch.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/size_constraint.h"
#include "engine/util/units.h"

namespace sarn {

namespace {

// The selection a command limits itself to: the active one when it holds a tile.
const CImageTile8* ActiveMask(CMangaEngine* engine) {
  // A null engine and no active selection both give null. So does a selection whose mask has no
  // allocated tile, and callers then work on the whole layer or page.
  CMangaSelect* s = engine ? engine->ActiveSelect() : nullptr;
  if (!s || s->mask.AllocatedRect().IsNull()) return nullptr;
  return &s->mask;
}

// Intersects r with the box (0, 0, w, h), summing in int64_t so a rectangle near INT_MAX cannot
// overflow. Example: r = (-10, 5, 30, 100) with w = 50, h = 60 gives (0, 5, 20, 55); a rectangle
// wholly outside gives the null NRECT.
NRECT Clip(NRECT r, int w, int h) {
  const int x0 = std::max(r.x, 0);
  const int y0 = std::max(r.y, 0);
  const int x1 = std::min<int64_t>(int64_t(r.x) + r.width, w);
  const int y1 = std::min<int64_t>(int64_t(r.y) + r.height, h);
  if (x1 <= x0 || y1 <= y0) return NRECT();
  return NRECT(x0, y0, x1 - x0, y1 - y0);
}

// Copies rectangle r of src to (0, 0) of dst, then takes away what the mask does not
// select: alpha (or density) drops by 255 - m, not below 0.
template <class TTile>
void CutToSelection(const TTile& src, const NRECT& r, const CImageTile8& mask, TTile& dst) {
  // dst takes r's size, so dst pixel (x, y) stands for (r.x + x, r.y + y) in both src and mask;
  // pixels that come out zero are skipped rather than written.
  dst.Resize(r.width, r.height);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      auto p = src.PixelGet(r.x + x, r.y + y);
      const int drop = 255 - mask.PixelGet(r.x + x, r.y + y).v;
      // 32-bit pixels lose alpha and 8-bit pixels lose their value. Example: alpha 200 under mask
      // value 100 drops by 155 to 45, and under mask 0 it drops to 0.
      if constexpr (TTile::kIs32) {
        p.a = static_cast<uint8_t>(std::max(0, p.a - drop));
      } else {
        p.v = static_cast<uint8_t>(std::max(0, p.v - drop));
      }
      if (!TTile::IsZero(p)) dst.PixelSet(x, y, p);
    }
  }
}

template <class TTile>
int RenderInto(CMangaEngine* engine, const CRasterizeOption& option, const TRenderRequest& request, TTile& out,
               ProgressCallback progress) {
  const CImageTile8* mask = ActiveMask(engine);
  const NRECT r = mask ? ExactBounds(*mask) : NRECT();
  if (mask && !r.IsNull()) {
    TTile work;
    if (!work.Resize(engine->width, engine->height)) return -1;
    if (!engine->raster->Rasterize(&work, &option, r.y, r.height, progress)) return -1;
    CutToSelection(work, r, *mask, out);
  } else {
    if (!out.Resize(engine->width, engine->height)) return -1;
    if (!engine->raster->Rasterize(&out, &option, 0, engine->height, progress)) return -1;
  }
  // FitRect gives the size out takes inside the w × h box once ForceResolution has adjusted it.
  // Each side is held to at least 1, so a very thin image still yields a pixel.
  if (request.resize) {
    int w = request.width;
    int h = request.height;
    ForceResolution(w, h);
    NRECT fit;
    FitRect(w, h, out.Width(), out.Height(), &fit);
    fit.width = std::max(fit.width, 1);
    fit.height = std::max(fit.height, 1);
    TTile scaled;
    if (!scaled.Resize(fit.width, fit.height)) return -1;
    if constexpr (TTile::kIs32) {
      Stretch32(&scaled, &out, 0, 0, fit.width, fit.height, kStretchAverage, nullptr);
    } else {
      Stretch8(&scaled, &out, 0, 0, fit.width, fit.height, kStretchAverage, nullptr);
    }
    // Swap hands the averaged pixels to out; the unscaled ones leave with scaled at the end of the
    // scope.
    out.Swap(scaled);
  }
  // The caller uses this value to tell which of RenderDocument's two outputs was filled.
  return TTile::kIs32 ? 32 : 8;
}

// n follows RotateLayerQuarter: 0 turns right, 1 turns left, and any other value gives a half
// turn. work is scratch space for the rotate routines.
template <class TImage>
void TurnFlat(TImage& image, int n) {
  TImage work;
  if (n == 0) RotRight(&image, &work, nullptr);
  else if (n == 1) RotLeft(&image, &work, nullptr);
  else Rot180(&image, &work, nullptr);
}

// The mip chain sized anew from its base and rebuilt level by level.
template <class TChain>
void RebuildChain(TChain& chain) {
  // Resize runs before Update so that the levels Update fills already have the base's new shape.
  chain.Resize();
  chain.Update();
}

// The filter bracket's area: the layer, or the selection's tiles moved into the
// layer's own pixels; clipped to the layer.
NRECT FilterRect(const CMangaLayer* layer, int w, int h, const CImageTile8* mask) {
  NRECT r(0, 0, w, h);
  if (mask) {
    // The mask is in page coordinates, so its allocated rectangle is moved by the layer offset.
    // Example: a mask rectangle at (300, 200) over a layer at offset (100, 50) becomes (200, 150)
    // before clipping.
    r = mask->AllocatedRect();
    r.x -= layer->ofsx;
    r.y -= layer->ofsy;
  }
  return Clip(r, w, h);
}

// Packs what each filter call here needs: the progress callback, rect in layer coordinates, the
// page-coordinate mask and the layer offset that relates the two.
CFilterInfo FilterContext(const CMangaLayer* layer, const CImageTile8* mask, const NRECT& rect,
                          ProgressCallback progress) {
  CFilterInfo info;
  info.callback = progress;
  info.rect = rect;
  info.mask = mask;
  info.ofsx = layer->ofsx;
  info.ofsy = layer->ofsy;
  return info;
}

}  // namespace

// A missing engine or rasterizer, or a depth other than 0 or 1, is refused before out32 or out8 is
// touched.
int RenderDocument(CMangaEngine* engine, const TRenderRequest& request, CImageTile32& out32, CImageTile8& out8,
                   ProgressCallback progress) {
  if (!engine || !engine->raster || (request.depth != 0 && request.depth != 1)) return -1;
  CRasterizeOption option;
  // When the checkerboard is shown, the page flattens over a default-constructed TBpp32 instead of
  // bgColor.
  option.background = engine->checkerBG ? TBpp32() : engine->bgColor;
  option.forceMono = request.forceMono;
  option.ignoreHalftone = request.ignoreHalftone;
  option.folderId = -1;
  return request.depth == 0 ? RenderInto(engine, option, request, out32, progress)
                            : RenderInto(engine, option, request, out8, progress);
}

bool CombineLayers(CMangaEngine* engine, CMangaUndo* undo, const TRenderRequest& request,
                   ProgressCallback progress) {
  // The flattened image is whole before anything is recorded; the page changes
  // only when the new layer is whole too.
  const CMemoryWatch watch;
  // Both outputs exist because RenderDocument fills only the one the depth picks; the other stays
  // empty.
  CImageTile32 out32;
  CImageTile8 out8;
  const bool done = [&] {
    // ShortageSafe turns a shortage during rendering into -1. The watch also catches a shortage
    // the renderer absorbed without failing. Either way, nothing has been recorded yet.
    const int depth = ShortageSafe([&] { return RenderDocument(engine, request, out32, out8, progress); }, -1);
    if (depth < 0 || watch.Short()) return false;
    if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoCore(engine, "Combine Layers"); })) return false;
    // SetImage replaces the document, so the resolution is saved here and put back once the new
    // image is in.
    const int dpi = engine->dpi;
    // A failed SetImage withdraws the "Combine Layers" record, so the undo stack holds nothing for
    // a merge that did not happen.
    if (!(depth == 8 ? engine->SetImage(out8) : engine->SetImage(out32))) {
      if (undo) undo->WithdrawLastPush();
      return false;
    }
    engine->SetDpi(dpi);
    engine->UpdateCopy();
    engine->Edit();
    return true;
  }();
  // The merge runs short on one small tile, row or record block at a time; what the
  // artist can act on is what the flattened page needs.
  if (!done && watch.Short())
    NoteMemoryShortage(ImageByteCount(int64_t{engine->width} * (request.depth == 1 ? 1 : 4), engine->height));
  return done;
}

// There are three outcomes. An accepted size change rescales every layer and reports
// kResampleSize. Otherwise a dpi change alone reports kResampleDpi. Otherwise nothing changes.
TResampleResult ResampleDocument(CMangaEngine* engine, CMangaUndo* undo, int width, int height, int dpi,
                                 bool sizeAccepted, bool lackFont, ProgressCallback progress) {
  if (!engine) return kResampleNothing;
  ForceResolution(width, height);
  // A non-positive dpi falls back to the core's default, so a dialog's 0 means the default
  // resolution.
  if (dpi <= 0) dpi = CMangaCore::kDefaultDpi;
  TResampleResult result = kResampleNothing;
  // The comparison follows ForceResolution, so a request it bounds back to the current size counts
  // as unchanged.
  const bool sized = width != engine->width || height != engine->height;
  if (sized && sizeAccepted) {
    // The layers are scaled aside; the page changes only once all are whole.
    if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoCore(engine, "Resolution"); })) return kResampleNothing;
    // The new dpi is set before Resample and restored together with the record's withdrawal on
    // failure, so a failed resample leaves both size and dpi as they were.
    const int oldDpi = engine->dpi;
    engine->SetDpi(dpi);
    if (!ShortageSafe([&] { return engine->Resample(width, height, progress); })) {
      engine->SetDpi(oldDpi);
      if (undo) undo->WithdrawLastPush();
      return kResampleNothing;
    }
    result = kResampleSize;
  } else if (dpi != engine->dpi) {
    const int oldDpi = engine->dpi;
    // The first lambda records and the second applies. With a missing font the whole document is
    // recorded as "dpi*" instead of the dpi-only record.
    if (!StepWhole(engine, nullptr, undo,
                   [&](CMangaUndo& u) {
                     if (lackFont) u.PushUndoCore(engine, "dpi*");
                     else u.PushUndoDpi(oldDpi, dpi, "dpi");
                   },
                   [&] {
                     engine->SetDpi(dpi);
                     engine->AfterDpiChanged();
                   }))
      return kResampleNothing;
    result = kResampleDpi;
  }
  // Edit runs on every path that reaches here, including the one that leaves result at
  // kResampleNothing.
  engine->Edit();
  return result;
}

// An anchor outside 0-8 is refused before any work. The size test follows ForceResolution, so an
// adjusted size equal to the current one records nothing.
bool ResizeDocument(CMangaEngine* engine, CMangaUndo* undo, int width, int height, int anchor,
                    ProgressCallback progress) {
  if (!engine || anchor < 0 || anchor > 8) return false;
  ForceResolution(width, height);
  if (width == engine->width && height == engine->height) return false;
  // The layers are cut aside; the page changes only once all are whole.
  if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoCore(engine, "Resize"); })) return false;
  // Either a false result from the engine's Resize or a shortage withdraws the "Resize" record.
  if (!ShortageSafe([&] { return engine->Resize(width, height, anchor, progress); })) {
    if (undo) undo->WithdrawLastPush();
    return false;
  }
  engine->Edit();
  return true;
}

bool TrimDocument(CMangaEvent* hub, ProgressCallback progress) {
  // Cropping to nothing would leave no canvas: refused before anything is recorded.
  if (!hub || !hub->engine || EventLocked() || !CanTrim(hub)) return false;
  if (!PushedWhole(hub->undo, [&](CMangaUndo& u) { u.PushUndoCore(hub->engine, "Trimming"); })) return false;
  // EventTrim returns update flags, with 0 meaning nothing was cut. A zero or a shortage withdraws
  // the "Trimming" record.
  if (!ShortageSafe([&] { return EventTrim(hub, progress) != 0; })) {
    if (hub->undo) hub->undo->WithdrawLastPush();
    return false;
  }
  hub->engine->Edit();
  return true;
}

// Level k halves each side k times and truncates, then rounds an odd side up to even, keeping at
// least 1. Examples: base 1001 with k = 2 gives 250.25, so 250. Base 7 with k = 1 gives 3.5, so 3,
// then 4. Base 1 with k = 1 gives 0, so 1.
void RotatedMipSize(int baseWidth, int baseHeight, int k, int* width, int* height) {
  auto side = [k](int base) {
    int s = static_cast<int>(base * std::pow(0.5, k));
    if (s & 1) ++s;
    return std::max(s, 1);
  };
  *width = side(baseWidth);
  *height = side(baseHeight);
}

namespace {

// The turn of RotateLayerQuarter, with its mip levels and thumbnails. The turned
// pixels are made aside and fitted to the page; when either runs short the layer
// keeps its own pixels (false).
template <class TTile>
bool TurnLayerImage(CMangaEngine* engine, CMangaLayer* layer, int n, TTile& image) {
  TTile turned;
  const CMemoryWatch watch;
  // A false result and a shortage seen by the watch both leave image untouched, because turned is
  // swapped in only afterwards.
  if (!ShortageSafe([&] { return TurnedTile(image, n == 2 ? 4 : n, turned); }) || watch.Short()) return false;
  // The offsets are saved because Move(0, 0) may change them, and the rollback below writes them
  // back.
  const int ofsx = layer->ofsx;
  const int ofsy = layer->ofsy;
  image.Swap(turned);
  ShortageSafe([&] {
    layer->Move(0, 0);
    return true;
  });
  if (watch.Short()) {
    // The move made nothing of its own: the old pixels go back as they were.
    image.Swap(turned);
    layer->ofsx = ofsx;
    layer->ofsy = ofsy;
    return false;
  }
  // Only the thumbnail matching the layer's kind is turned, in the direction n gives TurnFlat.
  if (layer->type == kLayer32bpp) TurnFlat(layer->thumb32, n);
  else TurnFlat(layer->thumb8, n);
  // OnLayerResize runs after the pixels and thumbnail have turned and before the mip chains are
  // rebuilt from the new base.
  engine->OnLayerResize(layer);
  // All three mip chains are rebuilt whatever the layer's kind.
  RebuildChain(layer->mip32);
  RebuildChain(layer->mip8);
  RebuildChain(layer->mip1);
  // 8-bit layers also redo their halftone from the turned pixels.
  if (layer->type == kLayer8bpp) {
    layer->SetHalftone();
    layer->UpdateHalftone();
  }
  return true;
}

// Dispatches to the image the layer's kind uses; only the three raster kinds have pixels to turn.
bool TurnLayer(CMangaEngine* engine, CMangaLayer* layer, int n) {
  switch (layer->type) {
    case kLayer32bpp:
      return TurnLayerImage(engine, layer, n, layer->img32);
    case kLayer8bpp:
      return TurnLayerImage(engine, layer, n, layer->img8);
    case kLayer1bpp:
      return TurnLayerImage(engine, layer, n, layer->img1);
    default:
      return true;  // recorded, nothing to turn
  }
}

// Runs filter on a copy of the layer's image and records rect under label; the
// layer takes the result only when both are whole. Taking half-filtered pixels back
// from the record would need memory again, which a lasting shortage does not give.
template <class T, class Filter>
bool FilteredAside(CMangaEvent* hub, int layerIndex, T& image, const NRECT& rect, const char* label,
                   Filter&& filter) {
  // made is the scratch copy ChangedAside fills. The record and the Optimize both cover rect, the
  // only area the filter is given.
  T made;
  return ChangedAside(hub->undo, image, made,
                      [&](T& work) {
                        filter(work);
                        work.Optimize(&rect);
                      },
                      [&](CMangaUndo& u) { u.PushUndoRect(image, &rect, layerIndex, label); });
}

}  // namespace

// n outside 0-2 is refused. The record is pushed before the turn because TurnLayer changes the
// layer in place, and a failed turn withdraws it.
bool RotateLayerQuarter(CMangaEngine* engine, CMangaUndo* undo, int n) {
  if (!engine || n < 0 || n > 2) return false;
  CMangaLayer* layer = engine->ActiveLayer();
  if (!LayerChangeable(layer) || layer->type == kLayerVector) return false;
  if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoLayer(layer, engine->ActiveIndex(), "Layer (Rotate)"); }))
    return false;
  if (!TurnLayer(engine, layer, n)) {
    if (undo) undo->WithdrawLastPush();
    return false;
  }
  engine->UpdateCopy();
  engine->Edit();
  return true;
}

// No layer kind is refused here beyond what LayerChangeable refuses. The order is: pixels turned
// aside, then the record pushed, then the layer changed. A failure in either of the first two
// steps leaves the layer as it was.
bool RotateLayerAngle(CMangaEngine* engine, CMangaUndo* undo, double angle, bool smooth,
                      ProgressCallback progress) {
  if (!engine || angle == 0.0) return false;
  CMangaLayer* layer = engine->ActiveLayer();
  if (!LayerChangeable(layer)) return false;
  // The turned pixels are made aside; the layer changes only once they are whole.
  CMangaLayer::TAsidePixels made;
  if (!layer->RotatedAside(angle, smooth, made, progress)) return false;
  if (!PushedWhole(undo, [&](CMangaUndo& u) { u.PushUndoLayer(layer, engine->ActiveIndex(), "Layer (Rotate)"); }))
    return false;
  layer->RotateWith(angle, made);
  engine->UpdateCopy();
  engine->Edit();
  return true;
}

// Only an editable 32-bit layer is filtered. kind 0 picks FilterMonoY and any other kind
// FilterMonoRGB, and the undo label follows the same test.
bool MonoLayer(CMangaEvent* hub, int kind, ProgressCallback progress) {
  TOpTarget t;
  if (!ResolveTarget(hub, &t) || !LayerChangeable(t.layer) || t.layer->type != kLayer32bpp) return false;
  CMangaLayer* layer = t.layer;
  const CImageTile8* mask = ActiveMask(t.engine);
  const NRECT rect = FilterRect(layer, layer->img32.Width(), layer->img32.Height(), mask);
  // An empty rect, such as a selection lying wholly outside the layer, does nothing and records
  // nothing.
  if (rect.IsNull()) return false;
  const char* label = kind == 0 ? "Filter (Mono/Y)" : "Filter (Mono/RGB)";
  if (!FilteredAside(hub, t.layerIndex, layer->img32, rect, label, [&](CImageTile32& work) {
        CFilterInfo info = FilterContext(layer, mask, rect, progress);
        if (kind == 0) FilterMonoY(&info, &work);
        else FilterMonoRGB(&info, &work);
      }))
    return false;
  // LayerEdit gets rect in layer coordinates, the same area the undo record holds.
  CMangaAfter::LayerEdit(hub, layer, rect);
  return true;
}

// With a selection this uses the exact bounds, whereas FilterRect uses the allocated tile
// rectangle. So the reported size can be smaller than the area the filter walks.
void CloudArea(CMangaEngine* engine, int* width, int* height) {
  *width = *height = 0;
  CMangaLayer* layer = engine ? engine->ActiveLayer() : nullptr;
  if (!layer) return;
  if (const CImageTile8* mask = ActiveMask(engine)) {
    const NRECT r = ExactBounds(*mask);
    *width = r.width;
    *height = r.height;
    return;
  }
  *width = layer->Width();
  *height = layer->Height();
}

// The product is taken in int64_t so large sides cannot overflow; an area exactly equal to
// kLargeFilterArea passes without asking.
bool CloudNeedsAsk(int width, int height) { return int64_t(width) * height > kLargeFilterArea; }

// Refused while another operation holds the event lock. The lock is then held only for the
// filtering, so LayerEdit runs after it is released.
bool CloudLayer(CMangaEvent* hub, int kind, uint64_t seed, ProgressCallback progress) {
  TOpTarget t;
  if (!ResolveTarget(hub, &t) || !LayerChangeable(t.layer) || EventLocked()) return false;
  CMangaLayer* layer = t.layer;
  if (layer->type != kLayer32bpp && layer->type != kLayer8bpp) return false;
  const CImageTile8* mask = ActiveMask(t.engine);
  CValueNoiseInfo noise;
  noise.seed = seed;
  // kind 1 gives sand and any other value gives cloud; the seed is copied into the noise settings
  // before either preset is applied.
  if (kind == 1) noise.SetSand();
  else noise.SetCloud();
  // Without a control the colours come from a default CMangaControl, so the fill still runs.
  CMangaControl fallback;
  const CMangaControl& control = hub->control ? *hub->control : fallback;
  NRECT rect;
  {
    // The scope holds the lock until the closing brace, early returns included.
    CEventLockScope lock;
    // 32-bit layers use the control's full colours, while 8-bit layers use the 8-bit forms of the
    // same two colours.
    if (layer->type == kLayer32bpp) {
      rect = FilterRect(layer, layer->img32.Width(), layer->img32.Height(), mask);
      if (rect.IsNull()) return false;
      if (!FilteredAside(hub, t.layerIndex, layer->img32, rect, "Filter (Cloud)", [&](CImageTile32& work) {
            CFilterInfo info = FilterContext(layer, mask, rect, progress);
            ValueNoise32(&info, work, control.Color(), control.ColorBG(), &noise);
          }))
        return false;
    } else {
      rect = FilterRect(layer, layer->img8.Width(), layer->img8.Height(), mask);
      if (rect.IsNull()) return false;
      if (!FilteredAside(hub, t.layerIndex, layer->img8, rect, "Filter (Cloud)", [&](CImageTile8& work) {
            CFilterInfo info = FilterContext(layer, mask, rect, progress);
            ValueNoise8(&info, work, control.Color8(), control.ColorBG8(), &noise);
          }))
        return false;
    }
  }
  CMangaAfter::LayerEdit(hub, layer, rect);
  return true;
}

// Scans tiles row by row and stops at the first allocated one, reporting its centre as 64 pixels
// into a 128-pixel tile. Example: column 2, row 1 gives (320, 192).
void GetTopLeftPos(const CMangaLayer* layer, int* x, int* y) {
  *x = *y = 0;
  if (!layer) return;
  auto scan = [&](const auto& image) {
    for (int r = 0; r < image.Rows(); ++r)
      for (int c = 0; c < image.Cols(); ++c)
        if (image.TileGet(c, r)) {
          *x = 128 * c + 64;
          *y = 128 * r + 64;
          // This return leaves only the lambda; the switch then breaks, so no later tile overrides
          // the first.
          return;
        }
  };
  switch (layer->type) {
    case kLayer32bpp:
      scan(layer->img32);
      break;
    case kLayer8bpp:
      scan(layer->img8);
      break;
    case kLayer1bpp:
      scan(layer->img1);
      break;
    default:
      break;
  }
}

}  // namespace sarn
