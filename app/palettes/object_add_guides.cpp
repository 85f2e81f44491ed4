// The comic guide and 3D adds of the object palette's Object menu: their dialogs are
// the property dialogs, so the adds live beside them.
#include <QLineEdit>

#include <algorithm>

#include "app/canvas/mdi_child.h"
#include "app/palettes/form_object.h"
#include "app/palettes/form_object_3d.h"
#include "app/palettes/form_object_comic.h"
#include "app/palettes/object_prop_dispatch.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"

namespace sarn {

namespace {

// Where a new 3D guide goes: the selection's bounds, else 640 x 480 around the centre
// of the window (without its rotation), kept on the canvas.
NRECT PlacementOf3D(TMDIChild* c) {
  const CMangaEngine* e = c->Engine();
  if (const CMangaSelect* select = e->ActiveSelect()) {
    const NRECT r = select->mask.AllocatedRectDetail();
    if (!r.IsNull()) return r;
  }
  const CMangaView& view = c->view;
  double ix = 0.0;
  double iy = 0.0;
  view.info->ClientToImage(view.ClientWidth() * 0.5, view.ClientHeight() * 0.5, &ix, &iy);
  const int cx = std::clamp(static_cast<int>(ix), 0, e->width);
  const int cy = std::clamp(static_cast<int>(iy), 0, e->height);
  return NRECT{cx - 320, cy - 240, 640, 480};
}

}  // namespace

void TFormObject::AddComicGuide() {
  TMDIChild* c = AC();
  if (!c) return;
  TFormObjectComic* d = Dialogs().Comic;
  d->EditName->setText(QStringLiteral("Custom"));
  if (!RunObjectDialog(*d)) return;
  CMangaEngine* e = c->Engine();
  CMangaLayer* layer = e->ActiveLayer();
  if (!layer) return;
  const int index = layer->VectorAddIndex();
  CMangaVector* o = e->AddVector(layer, index);
  if (!o) return;
  c->undo.PushUndoVectorAdd(e->ActiveIndex(), index, "Vector (Add Template)");
  o->SetComic(d->EditName->text().toStdU16String());
  o->SetParent(e);
  d->SetStyle(o->prop);
  // The thumbnail follows the template the dialog set.
  o->UpdateThumb();
  e->Edit();
  Refresh(c, layer);
}

void TFormObject::Add3DGuide() {
  TMDIChild* c = AC();
  if (!c) return;
  TFormObject3D* d = Dialogs().Object3D;
  d->Rect = PlacementOf3D(c);
  d->InitScene();
  if (!RunObjectDialog(*d)) return;
  CMangaEngine* e = c->Engine();
  CMangaLayer* layer = e->ActiveLayer();
  if (!layer) return;
  const int index = layer->VectorAddIndex();
  CMangaVector* o = e->AddVector(layer, index);
  if (!o) return;
  c->undo.PushUndoVectorAdd(e->ActiveIndex(), index, "Vector (3D)");
  o->Set3D(S(TMangaString(22)));
  o->SetParent(e);
  o->rect = d->Rect;
  d->SetStyle(o);
  o->ResizeThumb();
  o->UpdateThumb();
  layer->UpdateThumb();
  e->Edit();
  Refresh(c, layer);
}

}  // namespace sarn
