/*
 * Draws effect lines from a generator the dialog has filled, either as a preview into the canvas's
 * work copy or, on OK, into a full-size mask handed to EventFilterLine. Both paths set the
 * generator's mask, offsets, clip and target, seed the random generator with the dialog's seed
 * right before rasterlize, and afterwards null the targets so the shared generator keeps no
 * pointer into the work copy or the mask.
 */
#include "app/filters/filter_line_draw.h"

#include "app/canvas/mdi_child.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/progress_link.h"
#include "engine/filters/filter_line_base.h"
#include "engine/ops/event_filter_line.h"
#include "engine/raster/tile_count.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "engine/view/manga_view_filter.h"
#include "platform/random.h"

namespace sarn {
namespace {

// A full preview slower than this switches the fast ones to 1-pixel lines.
constexpr uint32_t kSlowPreviewMs = 150;

const CImageTile8* SelectionMask(CMangaEngine* doc) {
  const CMangaSelect* sel = doc->ActiveSelect();
  // A selection counts only when its mask has allocated tiles; otherwise no mask is given to the
  // generator.
  return sel && HasAllocatedTile(sel->mask) ? &sel->mask : nullptr;
}

TBpp32 Foreground(TMDIChild* child) {
  // Without a control on the canvas, a fixed colour is used.
  return child->event.control ? child->event.control->color : Bpp32(0xFF000000);
}

}  // namespace

void PreviewLines(TMDIChild* child, const TLineFigure& figure, uint32_t seed, bool fast,
                  uint32_t* lastPreviewMs) {
  if (!child || !child->Engine() || !figure.generator) return;
  CMangaEngine* doc = child->Engine();
  CMangaLayer* layer = doc->ActiveLayer();
  CMangaViewFilter* work = child->view.filter.get();
  if (!layer || !work) return;
  work->WorkUpdate();
  const uint64_t start = NTick();
  // Fast previews neither show the wait cursor nor get timed, so *lastPreviewMs keeps the duration
  // of the last full preview.
  CursorHandle wait = fast ? CursorHandle() : BeginWaitCursor();
  CFilterLineBase* g = figure.generator;
  g->mask = SelectionMask(doc);
  g->offsetX = layer->ofsx;
  g->offsetY = layer->ofsy;
  // The preview clips to the shown client area and shifts by the layer's offset; ApplyLines
  // instead uses zero offsets and clips to the selection.
  g->clipRect = child->view.ShownClient();
  // With *lastPreviewMs at 200 a fast preview draws 1-pixel lines, at 120 it draws full lines; a
  // full preview never does.
  g->lineMode = fast && *lastPreviewMs > kSlowPreviewMs;
  g->target32 = nullptr;
  g->target8 = nullptr;
  g->target1 = nullptr;
  const double scale = work->levelScale;
  const TBpp32 colour = Foreground(child);
  CMangaControl fallback;
  // A default control supplies the 8-bit and 1-bit values when the canvas has none.
  const CMangaControl* control = child->event.control ? child->event.control : &fallback;
  bool draw = true;
  switch (layer->type) {
    case kLayer32bpp:
      g->target32 = &work->work32;
      g->colour32 = colour;
      break;
    case kLayer8bpp:
      g->target8 = &work->work8;
      g->value8 = control->Color8();
      break;
    case kLayer1bpp:
      // A 1-bit layer shown reduced is previewed on its 8-bit work copy.
      if (scale >= 1.0) {
        g->target1 = &work->work1;
        g->value1 = control->Color1();
      } else {
        g->target8 = &work->work8;
        g->value8 = control->Color8();
      }
      break;
    default:
      // Other layer kinds draw nothing but still clear the targets and refresh the view below.
      draw = false;
      break;
  }
  if (draw) {
    // Seeding right before drawing is what makes the preview and ApplyLines draw the same lines
    // for the same seed.
    SRand(seed);
    NRECT rect(0, 0, doc->width, doc->height);
    figure.rasterlize(&rect, scale);
  }
  // Cleared so the generator holds no pointer into the work copy after returning.
  g->target32 = nullptr;
  g->target8 = nullptr;
  g->target1 = nullptr;
  child->UpdateViewDirty();
  if (!fast) {
    EndWaitCursor(wait);
    *lastPreviewMs = static_cast<uint32_t>(NTick() - start);
  }
}

bool ApplyLines(TMDIChild* child, const std::string& label, const TLineFigure& figure, uint32_t seed,
                int halftoneLpi) {
  if (!child || !child->Engine() || !figure.generator) return false;
  CMangaEngine* doc = child->Engine();
  CFilterLineBase* g = figure.generator;
  g->mask = SelectionMask(doc);
  g->offsetX = 0;
  g->offsetY = 0;
  g->progress = ProgressLink().MangaCallback();
  g->clipRect = g->mask ? g->mask->AllocatedRectDetail() : NRECT();
  g->lineMode = false;
  // The mask is drawn at scale 1 with value 255; EventFilterLine paints the foreground colour
  // through it and reports whether anything was painted.
  const bool painted = EventFilterLine(&child->event, label, Foreground(child), halftoneLpi, [&](CImageTile8& mask) {
    g->target32 = nullptr;
    g->target1 = nullptr;
    g->target8 = &mask;
    g->value8 = TBpp8(255);
    SRand(seed);
    NRECT rect(0, 0, doc->width, doc->height);
    figure.rasterlize(&rect, 1.0);
    g->target8 = nullptr;
  });
  // The progress callback is detached so later previews report no progress.
  g->progress = nullptr;
  return painted;
}

}  // namespace sarn
