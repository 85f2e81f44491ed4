#include "app/filters/filter_preview.h"

#include "app/canvas/mdi_child.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/raster/tile_count.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/system.h"
#include "engine/view/manga_view_filter.h"

namespace sarn {
namespace {

// The work tiles the layer's kind previews on. A 1-bit layer shown at a reduced
// level is copied as 8-bit ink, so a filter that handles both runs its 8-bit pass.
void RunOnWorkTiles(CMangaViewFilter* f, const CMangaLayer* layer, CFilterInfo* info, const TFilterRun& run) {
  switch (layer->type) {
    case kLayer32bpp:
      if (run.run32) run.run32(info, &f->work32);
      break;
    case kLayer8bpp:
      if (run.run8) run.run8(info, &f->work8);
      break;
    case kLayer1bpp:
      if (f->levelScale >= 1.0) {
        if (run.run1) run.run1(info, &f->work1);
      } else if (run.run1 && run.run8) {
        run.run8(info, &f->work8);
      }
      break;
    default:
      break;
  }
}

// A preview changes only the view's work copy: one that runs out of memory shows
// what it got (the shortage is noted), and the filter itself tells at OK.
void RunOnWork(CMangaViewFilter* f, const CMangaLayer* layer, CFilterInfo* info, const TFilterRun& run) {
  ShortageSafe([&] {
    RunOnWorkTiles(f, layer, info, run);
    return true;
  });
}

CMangaViewFilter* Work(TMDIChild* child, CMangaLayer** layer) {
  if (!child || !child->Engine()) return nullptr;
  *layer = child->Engine()->ActiveLayer();
  CMangaViewFilter* f = child->view.filter.get();
  if (!f || !*layer) return nullptr;
  if (!ShortageSafe([f] {
        f->WorkUpdate();
        return true;
      }))
    return nullptr;
  return f;
}

}  // namespace

void PreviewVisible(TMDIChild* child, const TFilterRun& run) {
  CMangaLayer* layer = nullptr;
  CMangaViewFilter* f = Work(child, &layer);
  if (!f) return;
  CFilterInfo info;
  f->SetFilterInfo(&info);
  RunOnWork(f, layer, &info, run);
  child->UpdateViewDirty();
}

void PreviewSelection(TMDIChild* child, const std::function<TFilterRun(double scale)>& make) {
  CMangaLayer* layer = nullptr;
  CMangaViewFilter* f = Work(child, &layer);
  if (!f) return;
  CursorHandle wait = BeginWaitCursor();
  CFilterInfo info;
  info.rect = f->FilterRect();
  const CMangaSelect* sel = child->Engine()->ActiveSelect();
  info.mask = sel && HasAllocatedTile(sel->mask) ? f->maskMip : nullptr;
  const double scale = f->MaskOfs(&info.ofsx, &info.ofsy);
  RunOnWork(f, layer, &info, make(scale));
  EndWaitCursor(wait);
  child->UpdateViewDirty();
}

}  // namespace sarn
