#include "engine/ops/filter_road.h"

#include "engine/document/manga_layer.h"
#include "engine/document/memory_rollback.h"
#include "engine/document/progress_link.h"
#include "engine/ops/event_material.h"
#include "engine/ops/op_target.h"

namespace sarn {

bool TFilterRun::Processes(int layerType) const {
  switch (layerType) {
    case kLayer32bpp:
      return static_cast<bool>(run32);
    case kLayer8bpp:
      return static_cast<bool>(run8);
    case kLayer1bpp:
      return static_cast<bool>(run1);
    default:
      return false;
  }
}

bool FilterTargetRect(const TOpTarget& t, NRECT* out) {
  CMangaLayer* layer = t.layer;
  if (!layer || !layer->TypeBitmap()) return false;
  if (t.HasSelection()) {
    NRECT r = t.select->mask.AllocatedRect();
    r.x -= layer->ofsx;
    r.y -= layer->ofsy;
    *out = r;
    return true;
  }
  int w = layer->img32.Width(), h = layer->img32.Height();
  if (layer->type == kLayer8bpp) w = layer->img8.Width(), h = layer->img8.Height();
  if (layer->type == kLayer1bpp) w = layer->img1.Width(), h = layer->img1.Height();
  *out = NRECT(0, 0, w, h);
  return true;
}

namespace {

// Runs the filter on a copy of the layer's tiles and pushes the record; the layer
// takes the result only when both are whole. Taking a half-filtered layer back
// from its record would need memory again (the tiles the filter dropped, the
// unpacking), which a lasting shortage does not give: made aside, a shortage
// anywhere leaves the layer untouched.
template <class T, class Run>
bool FilterAside(CMangaEvent* event, const std::string& label, CFilterInfo& info, T& image, const Run& run) {
  T made;
  return ChangedAside(event->undo, image, made, [&](T& work) { run(&info, &work); },
                      [&](CMangaUndo&) { EventFilterBefore(event, label); });
}

}  // namespace

bool EventFilterRun(CMangaEvent* event, const std::string& label, const TFilterRun& run) {
  TOpTarget t;
  NRECT rect;
  if (!ResolveTarget(event, &t) || !t.layer || !FilterTargetRect(t, &rect)) return false;
  CMangaLayer* layer = t.layer;
  // A locked layer refuses every edit, whichever road reaches it (the menu is
  // disabled then, but a shortcut or Last Filter is not).
  if (layer->locked || !run.Processes(layer->type)) return false;
  CProgressBracket bracket(false);
  CFilterInfo info;
  info.callback = bracket.Callback();
  info.rect = rect;
  info.mask = t.HasSelection() ? &t.select->mask : nullptr;
  info.ofsx = layer->ofsx;
  info.ofsy = layer->ofsy;
  bool whole = false;
  if (layer->type == kLayer32bpp) whole = FilterAside(event, label, info, layer->img32, run.run32);
  else if (layer->type == kLayer8bpp) whole = FilterAside(event, label, info, layer->img8, run.run8);
  else whole = FilterAside(event, label, info, layer->img1, run.run1);
  if (!whole) return false;
  EventFilterAfter(event);
  return true;
}

}  // namespace sarn
