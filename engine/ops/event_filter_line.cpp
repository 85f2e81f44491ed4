/*
 * Paints lines that a caller's function draws into the active raster layer. The function fills a
 * document-sized 8-bit mask, and the CMangaAfter fill for the layer's depth paints it in the
 * colour under the label's undo step. The rectangle that fill returns goes to LayerEdit.
 */
#include "engine/ops/event_filter_line.h"

#include "engine/document/progress_link.h"
#include "engine/input/manga_event.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/op_target.h"

namespace sarn {

bool EventFilterLine(CMangaEvent* event, const std::string& label, TBpp32 colour, int halftoneLpi,
                     const std::function<void(CImageTile8& mask)>& draw) {
  TOpTarget t;
  if (!ResolveTarget(event, &t) || !t.layer || !t.layer->TypeBitmap() || t.layer->locked) return false;
  CImageTile8 mask;
  if (!mask.Resize(t.engine->width, t.engine->height)) return false;
  // The lines always run to the end: the progress window offers no cancel.
  CProgressBracket bracket(false);
  draw(mask);
  // The colour is made opaque whatever alpha the caller passed.
  colour.a = 255;
  NRECT r;
  switch (t.layer->type) {
    case kLayer32bpp:
      r = CMangaAfter::Fill32_(colour, mask, t.engine, event->undo, label);
      break;
    case kLayer8bpp:
      r = CMangaAfter::Fill8_(colour, mask, t.engine, event->undo, label);
      break;
    // Any other bitmap type takes the 1-bit fills; a halftoneLpi of 0 or below gives a plain fill,
    // without a screen.
    default:
      r = halftoneLpi > 0
              ? CMangaAfter::Fill1HT_(colour, mask, halftoneLpi, t.engine->dpi, t.engine, event->undo, label)
              : CMangaAfter::Fill1_(colour, mask, t.engine, event->undo, label);
      break;
  }
  CMangaAfter::LayerEdit(event, t.layer, r);
  return true;
}

}  // namespace sarn
