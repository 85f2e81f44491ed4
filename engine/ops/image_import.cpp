#include "engine/ops/image_import.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/files/vyp_project.h"
#include "engine/input/manga_event.h"
#include "engine/ops/event_add_image.h"
#include "engine/ops/manga_after.h"
#include "engine/ops/save_road.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

constexpr TFormUpdateFlag kAddFlags = fuNaviResize | fuObjectResize | fuCanvasView | fuLayerResize;  // 0x9A0

}  // namespace

TFormUpdateFlag AddImage(CMangaEvent* event, const std::u16string& path) {
  CImage32 image32;
  CImage8 image8;
  CImage1 image1;
  int depth = 0;
  if (!OpenImage(path, image32, image8, image1, &depth)) return 0;
  bool added = false;
  switch (depth) {
    case 1: added = EventAddImage(event, &image1, "Add 1bpp Image"); break;
    case 8: added = EventAddImage(event, &image8, "Add 8bpp Image"); break;
    case 24:
    case 32: added = EventAddImage(event, &image32, "Add 32bpp Image"); break;
    default: break;
  }
  return added ? kAddFlags : 0;
}

TFormUpdateFlag ImportLayers(CMangaEvent* event, const std::u16string& path) {
  if (!event || !event->engine) return 0;
  CMangaEngine* doc = event->engine;
  // Read it once aside: a file that does not open must leave no undo step behind.
  // The trial copy goes before the real read, so the two never take memory at once.
  {
    CMangaEngine trial(doc->align, doc->system);
    if (!OpenVYPProject(&trial, path, nullptr, nullptr, nullptr)) return 0;
  }
  CYRVOpenInfo info;
  info.import = true;
  // Without its step the import would be a change undo cannot give back.
  if (event->undo && !ShortageSafe([&] { return event->undo->PushUndoCore(doc, "Import Layers"); })) return 0;
  // The second read can still run out of memory: it takes its layers out again,
  // and the step recorded for it goes too.
  if (!ShortageSafe([&] { return OpenVYPProject(doc, path, nullptr, &info, nullptr); })) {
    if (event->undo) event->undo->WithdrawLastPush();
    return 0;
  }
  doc->Edit();
  AfterChange([&] { CMangaAfter::LayerEdit(event, doc->ActiveLayer()); });
  return kAddFlags;
}

TFormUpdateFlag AddLayerFile(CMangaEvent* event, const std::u16string& path) {
  return ShortageSafe(
      [&] { return LowerFileExt(path) == u".vyp" ? ImportLayers(event, path) : AddImage(event, path); },
      TFormUpdateFlag(0));
}

}  // namespace sarn
