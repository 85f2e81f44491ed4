// The object palette's commands on existing objects: duplicate, move, centre, flip,
// stretch, convert, copy as a picture, property, delete and the selection.

#include "app/objects/object_commands.h"

#include "app/canvas/mdi_child.h"
#include "app/l10n/object_str.h"
#include "app/objects/form_object.h"
#include "app/palettes/palette_host.h"
#include "app/palettes/palette_links.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/ops/event_layer_move.h"
#include "engine/ops/event_mirror.h"
#include "engine/ops/object_commands.h"
#include "engine/raster/clipboard_image.h"
#include "engine/util/system.h"
#include "engine/vector/manga_vector.h"

namespace sarn {

namespace {

// The update flags shared by the three convert commands.
constexpr int kConvertFlags = fuLayerResize | fuNaviResize | fuObjectResize;

}  // namespace

void CObjectCommands::ObjectCopyItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  // The palette is refreshed only when a duplicate was made.
  if (ObjectDuplicate(c->Engine(), &c->undo)) form_->Refresh(c, layer);
}

void CObjectCommands::ObjectMoveItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  // A locked layer (or one in a locked folder) stays where it is: no dialog for it.
  if (!VectorCanvas(&c, &layer) || !form_->Host() || c->Engine()->LayerLocked(c->Engine()->ActiveIndex()))
    return;
  double dx = 0, dy = 0;
  // The host asks for the offsets using the document's dpi; a cancel leaves the layer unmoved.
  if (!form_->Host()->AskMove(c->Engine()->dpi, &dx, &dy)) return;
  // A move that runs short leaves the page as it was and says so.
  RunWatched(c, [&] {
    layer->SetMoving(dx, dy);
    form_->Host()->FormUpdate(EventLayerMove(&c->event, false));
  });
  // The canvas and the navigator are resized after the watched move, whether it finished or ran
  // short.
  c->FormResize();
  if (form_->Links()) form_->Links()->NaviFormResize();
}

void CObjectCommands::ObjectCenterItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  // Centring returns the update flags that the host then applies.
  const int flags = EventLayerCenter(&c->event);
  if (form_->Host()) form_->Host()->FormUpdate(flags);
  c->FormResize();
  if (form_->Links()) form_->Links()->NaviFormResize();
}

void CObjectCommands::ObjectMirrorItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  // The flip refuses a locked layer: no step for it either.
  if (!VectorCanvas(&c, &layer) || layer->locked) return;
  // The undo step is pushed before the flip, so it holds the layer as it was before.
  c->undo.PushUndoLayer(layer, c->Engine()->ActiveIndex(), "Vector Mirror");
  const int flags = EventLayerMirror(&c->event);
  if (form_->Host()) form_->Host()->FormUpdate(flags);
  c->FormResize();
  if (form_->Links()) form_->Links()->NaviFormResize();
}

void CObjectCommands::ObjectUpsideItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer) || layer->locked) return;
  // Like the mirror, the undo step comes first and holds the layer before it is turned upside
  // down.
  c->undo.PushUndoLayer(layer, c->Engine()->ActiveIndex(), "Vector UpsideDown");
  const int flags = EventLayerUpsideDown(&c->event);
  if (form_->Host()) form_->Host()->FormUpdate(flags);
  c->FormResize();
  if (form_->Links()) form_->Links()->NaviFormResize();
}

void CObjectCommands::Zoom(bool fixed) {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer) || !form_->Host()) return;
  std::u16string x = u"100";
  std::u16string y = u"100";
  // Both fields start at 100; the fixed and free stretches get different captions.
  if (!form_->Host()->AskStretch(ObjectStr(fixed ? 4 : 3), &x, &y)) return;
  // Anything but a finite percentage above 0 ends the command unchanged.
  double sx = 0, sy = 0;
  if (!ParseStretchPercent(x, &sx) || !ParseStretchPercent(y, &sy)) return;
  // If the stretch fails, no update is sent.
  if (!ObjectStretch(c->Engine(), &c->undo, sx, sy, fixed)) return;
  AfterEdit(c, fuLayerView | fuNaviResize | fuObjectResize);
}

void CObjectCommands::ObjectConvertPolygonItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (VectorCanvas(&c, &layer) && ObjectConvertPolygon(c->Engine(), &c->undo)) AfterEdit(c, kConvertFlags);
}

void CObjectCommands::ObjectConvertFrameItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  const CMangaControl* control = c->event.control;
  // The frame width comes from the event's control, or 10.0 when the event has none.
  if (ObjectConvertFrame(c->Engine(), &c->undo, control ? control->fillWidth : 10.0)) AfterEdit(c, kConvertFlags);
}

void CObjectCommands::ObjectConvertFrameRectItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (VectorCanvas(&c, &layer) && ObjectConvertFrameRect(c->Engine(), &c->undo)) AfterEdit(c, kConvertFlags);
}

void CObjectCommands::ObjectConvertImageItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  // Only a single selected object can be copied, and only if it is an image or a text.
  if (!VectorCanvas(&c, &layer) || layer->vectors.SelectedCount() != 1) return;
  const CMangaVector* o = layer->vectors.Current();
  if (!o || (o->prop.type != kVectorImage && o->prop.type != kVectorText)) return;
  const CursorHandle cursor = BeginWaitCursor();
  // Any bpp other than 32, 8 or 1 copies nothing, but the cursor is still restored.
  if (o->bpp == 32)
    SetClipboard(&o->img32);
  else if (o->bpp == 8)
    SetClipboard(&o->img8);
  else if (o->bpp == 1)
    SetClipboard(&o->img1);
  EndWaitCursor(cursor);
}

void CObjectCommands::ObjectPropertyItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer)) return;
  // An empty list opens the property popup with -1.
  form_->PopupProp(layer->vectors.Empty() ? -1 : layer->vectors.current);
}

void CObjectCommands::ObjectDeleteItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  // Edit > Clear reaches here without the menu's lock rule.
  if (!VectorCanvas(&c, &layer) || layer->locked) return;
  if (!ObjectDelete(c->Engine(), &c->undo)) return;
  // The canvas is marked dirty before the updates.
  c->view.AddDirty();
  // The navigator shows the objects too.
  AfterEdit(c, fuLayerView | fuNaviView | fuObjectResize);
}

void CObjectCommands::SelectAllItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer) || !ObjectSelectAll(c->Engine())) return;
  // After selecting, the canvas is resized and then the palette; nothing changes when
  // ObjectSelectAll returns false.
  c->FormResize();
  form_->FormResize();
}

void CObjectCommands::SelectInverseItemClick() {
  TMDIChild* c = nullptr;
  CMangaLayer* layer = nullptr;
  if (!VectorCanvas(&c, &layer) || !ObjectSelectInverse(c->Engine())) return;
  // Same order as select all, and skipped when the inversion returns false.
  c->FormResize();
  form_->FormResize();
}

}  // namespace sarn
